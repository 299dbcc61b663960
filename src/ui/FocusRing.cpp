// SPDX-License-Identifier: MIT
#include "ui/FocusRing.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include "platform/Controls.h"
#include "ui/SkinColours.h"

namespace skin {
namespace {

class FocusRingStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect) {
            // Around the caption, with room for the ring's own pixel, but
            // whole: a caption may fill its control to the edges.
            QRect ring = option->rect.adjusted(-1, -1, 1, 1);
            if (widget) ring &= widget->rect();
            PaintFocusRing(*painter, ring);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameLineEdit && (option->state & State_HasFocus))
            PaintFocusRing(*painter, option->rect.adjusted(1, 1, -1, -1));
    }
};

}  // namespace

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

void UseFocusRing(QWidget* client) {
    if (!client) return;
    auto* style = new FocusRingStyle;
    style->setParent(client);
    for (QWidget* w : client->findChildren<QWidget*>()) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        auto* edit = qobject_cast<QLineEdit*>(w);
        // The skin's own buttons and boxes draw the ring themselves.
        auto* link = qobject_cast<TemplateLabel*>(w);
        const bool styled = (button && button->isCheckable()) || (edit && edit->hasFrame()) || (link && link->IsLink());
        if (styled && w->style() == client->style()) w->setStyle(style);
    }
}

}  // namespace skin
