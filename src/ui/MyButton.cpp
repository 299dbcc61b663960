#include "ui/MyButton.h"

#include <QFontMetrics>
#include <QPainter>

CMyButton::CMyButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CMyButton::CMyButton(const QString& text, QWidget* parent) : CMyButton(parent)
{
    setText(text);
}

skin::ButtonState CMyButton::VisualState() const
{
    if (!isEnabled()) return skin::ButtonState::Disabled;
    return isDown() ? skin::ButtonState::Pressed : skin::ButtonState::Normal;
}

QSize CMyButton::sizeHint() const
{
    QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(skin::StripPrefix(text())) + 16, fm.height() + 8);
}

void CMyButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    skin::PaintButton(p, skin::ButtonLook::Grey, VisualState(), size(), text(), font());
}
