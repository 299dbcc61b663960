// CMyButtonBlue: the blue push button of the dark skin (undo, redo, export).
// Not derived from CMyButton: the two looks share only their painter.
// Disabled, it looks exactly like a disabled CMyButton.
#pragma once

#include <QAbstractButton>

#include "ui/ButtonLook.h"

class CMyButtonBlue : public QAbstractButton {
    Q_OBJECT
public:
    explicit CMyButtonBlue(QWidget* parent = nullptr);
    CMyButtonBlue(const QString& text, QWidget* parent = nullptr);

    skin::ButtonState VisualState() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
