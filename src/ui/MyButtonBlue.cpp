#include "ui/MyButtonBlue.h"

#include <QFontMetrics>
#include <QPainter>

CMyButtonBlue::CMyButtonBlue(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CMyButtonBlue::CMyButtonBlue(const QString& text, QWidget* parent) : CMyButtonBlue(parent)
{
    setText(text);
}

skin::ButtonState CMyButtonBlue::VisualState() const
{
    if (!isEnabled()) return skin::ButtonState::Disabled;
    return isDown() ? skin::ButtonState::Pressed : skin::ButtonState::Normal;
}

QSize CMyButtonBlue::sizeHint() const
{
    QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(skin::StripPrefix(text())) + 16, fm.height() + 8);
}

void CMyButtonBlue::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    skin::PaintButton(p, skin::ButtonLook::Blue, VisualState(), size(), text(), font());
}
