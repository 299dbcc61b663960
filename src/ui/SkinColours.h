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
// The outline of the control with the keyboard focus: the green of a combo
// box's arrow, which stands out from every fill of the skin.
inline QColor FocusColour() { return QColor(108, 204, 106); }

}  // namespace skin
