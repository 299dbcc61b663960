// SPDX-License-Identifier: MIT
// Colours of the dark skin, shared by the frame painter and the widgets.
#pragma once

#include <QColor>

#include "platform/ColorRef.h"

namespace skin {

using ::ColorRef;
using ::MakeColorRef;

inline QColor FrameColour() { return QColor(65, 65, 65); }   // bands and caption
inline QColor ClientColour() { return QColor(80, 80, 80); }  // dialog client area
inline QColor ControlTextColour() { return QColor(210, 210, 210); }
inline QColor TitleTextColour() { return QColor(255, 255, 255); }
inline QColor SponsorLinkColour() { return QColor(255, 0, 0); }

}  // namespace skin
