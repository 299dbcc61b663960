// SPDX-License-Identifier: MIT
#include "platform/RaisedEdge.h"

#include <QPainter>

// Draws four one-pixel strips just inside the rectangle, and nothing for an empty one.
void PaintRaisedInnerEdge(QPainter& painter, const QRect& r) {
    if (r.isEmpty()) return;
    const QColor white(255, 255, 255), grey(128, 128, 128);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), white);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), white);
    // QRect's bottom() is inclusive: top 0 and height 10 give row 9.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), grey);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), grey);
}
