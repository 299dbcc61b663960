// SPDX-License-Identifier: MIT
// The platform's 32-bit colour value, 0x00BBGGRR (red in the low byte), and
// its conversions to and from QColor. Pictures store blue, green, red; the
// text tool and the combo boxes hand colours over in this form.
#pragma once

#include <QColor>
#include <cstdint>

using ColorRef = uint32_t;

constexpr ColorRef MakeColorRef(int r, int g, int b) {
    return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
           (static_cast<ColorRef>(b & 0xFF) << 16);
}
inline QColor ColorRefToQColor(ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline ColorRef QColorToColorRef(const QColor& c) { return MakeColorRef(c.red(), c.green(), c.blue()); }
