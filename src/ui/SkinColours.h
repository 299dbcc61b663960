// Colours of the dark skin, shared by the frame painter and the widgets.
#pragma once

#include <QColor>
#include <cstdint>

namespace skin {

// The platform's 32-bit colour value 0x00BBGGRR (red in the low byte).
using ColorRef = std::uint32_t;

constexpr ColorRef MakeColorRef(int r, int g, int b)
{
    return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
           (static_cast<ColorRef>(b & 0xFF) << 16);
}
inline QColor ToQColor(ColorRef c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline ColorRef FromQColor(const QColor& c) { return MakeColorRef(c.red(), c.green(), c.blue()); }

inline QColor FrameColour() { return QColor(65, 65, 65); }        // bands and caption
inline QColor ClientColour() { return QColor(80, 80, 80); }       // dialog client area
inline QColor ControlTextColour() { return QColor(210, 210, 210); }
inline QColor TitleTextColour() { return QColor(255, 255, 255); }
inline QColor SponsorLinkColour() { return QColor(255, 0, 0); }

}  // namespace skin
