// SPDX-License-Identifier: MIT
#include "ui/SkinButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/FocusRing.h"

// Shows a QAbstractButton in the skin's look: each paint reads the enabled and down state afresh
// through VisualState, passes it to PaintButton and puts the focus ring on top.
SkinButton::SkinButton(skin::ButtonLook look, QWidget* parent) : QAbstractButton(parent), m_look(look) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

skin::ButtonState SkinButton::VisualState() const {
    if (!isEnabled()) return skin::ButtonState::Disabled;
    return isDown() ? skin::ButtonState::Pressed : skin::ButtonState::Normal;
}

QSize SkinButton::sizeHint() const {
    QFontMetrics fm(font());
    // Prefix marks are left out of the width; the padding is 8 pixels at each side.
    return QSize(fm.horizontalAdvance(skin::StripPrefix(text())) + 16, fm.height() + 8);
}

void SkinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    skin::PaintButton(p, m_look, VisualState(), size(), text(), font());
    if (hasFocus()) skin::PaintFocusRing(p, skin::ButtonFocusArea(size()));
}
