// SPDX-License-Identifier: MIT
// The owner-drawn push button of the dark skin, in one of its two looks. It
// paints itself in one of three states: disabled, pressed (held down by
// mouse or Space), normal. Hover and "default" change nothing; the focus
// adds the skin's focus ring (FocusRing.h), so that a keyboard user sees
// which button Enter and Space press. Click, keyboard and mnemonic
// behaviour are QAbstractButton's. CMyButton and CMyButtonBlue are its two
// looks.
#pragma once

#include <QAbstractButton>

#include "ui/ButtonLook.h"

class SkinButton : public QAbstractButton {
    Q_OBJECT
public:
    // The state the next paint draws.
    skin::ButtonState VisualState() const;

    QSize sizeHint() const override;

protected:
    SkinButton(skin::ButtonLook look, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    skin::ButtonLook m_look;
};
