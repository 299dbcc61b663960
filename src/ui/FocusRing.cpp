// SPDX-License-Identifier: MIT
#include "ui/FocusRing.h"

#include <QPainter>

#include "ui/SkinColours.h"

namespace skin {

void PaintFocusRing(QPainter& p, const QRect& area) {
    if (area.width() < 2 || area.height() < 2) return;
    const QColor c = FocusColour();
    p.fillRect(QRect(area.left(), area.top(), area.width(), 1), c);
    p.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), c);
    p.fillRect(QRect(area.left(), area.top(), 1, area.height()), c);
    p.fillRect(QRect(area.right(), area.top(), 1, area.height()), c);
}

QRect ButtonFocusArea(const QSize& size) {
    // The bevel takes the top three rows, the bottom two and the left column.
    return QRect(2, 4, size.width() - 4, size.height() - 7);
}

}  // namespace skin
