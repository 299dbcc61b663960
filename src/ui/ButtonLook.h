// SPDX-License-Identifier: MIT
// The painting shared by the two owner-drawn button looks: a flat fill, a
// three-row bevel on top, two rows at the bottom, a one-pixel left edge, and
// the caption centred as prefix text.
#pragma once

#include "platform/PrefixText.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

namespace skin {

enum class ButtonState { Normal, Pressed, Disabled };
enum class ButtonLook { Grey, Blue };

using ::StripPrefix;  // the platform's prefix-text rule

// Draws the button `look` in `state` over (0, 0) - (size) on `painter`, with
// the caption `text` in `font`. Pixel-exact for the fill and bevel.
void PaintButton(QPainter& painter, ButtonLook look, ButtonState state, QSize size, const QString& text,
                 const QFont& font);

// Same, into a fresh RGB32 image of `size`.
QImage RenderButton(ButtonLook look, ButtonState state, QSize size, const QString& text, const QFont& font);

// The state's text colour (210 grey look, 240 blue look, 77 disabled).
QColor ButtonTextColour(ButtonLook look, ButtonState state);

}  // namespace skin
