// CMyButton: the grey push button of the dark skin. It paints itself in one
// of three states: disabled, pressed (held down by mouse or Space), normal.
// Hover, focus and "default" change nothing; no focus rectangle is drawn.
// Click, keyboard and mnemonic behaviour are QAbstractButton's.
#pragma once

#include <QAbstractButton>

#include "ui/ButtonLook.h"

class CMyButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CMyButton(QWidget* parent = nullptr);
    CMyButton(const QString& text, QWidget* parent = nullptr);

    // The state the next paint draws.
    skin::ButtonState VisualState() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
