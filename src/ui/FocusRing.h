// SPDX-License-Identifier: MIT
// Where the keyboard focus is, as the dark skin shows it: a one-pixel
// outline in the focus green (SkinColours.h) just inside the control's own
// edges, the same on a button as on a combo box, so that a keyboard user sees
// which control Enter and Space act on.
#pragma once

#include <QRect>

class QPainter;
class QWidget;

namespace skin {

// The outline on the inner edge of `area`: its top and bottom rows, its
// left and right columns.
void PaintFocusRing(QPainter& painter, const QRect& area);

// Where a button of `size` draws it: one pixel inside the bevel.
QRect ButtonFocusArea(const QSize& size);

// The controls of `client` that the platform's style draws (check boxes,
// radios, edits, link labels) show their focus by the same ring instead of
// the style's faint highlight: around a check box's or radio's caption (its
// circle, when it has none shown), inside an edit's frame, around a link.
void UseFocusRing(QWidget* client);

}  // namespace skin
