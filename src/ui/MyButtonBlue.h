// SPDX-License-Identifier: MIT
// CMyButtonBlue: the blue push button of the dark skin (undo, redo, export).
// Not a CMyButton: the two looks share only SkinButton. Disabled, it looks
// exactly like a disabled CMyButton.
#pragma once

#include "ui/SkinButton.h"

class CMyButtonBlue : public SkinButton {
    Q_OBJECT
public:
    explicit CMyButtonBlue(QWidget* parent = nullptr);
    CMyButtonBlue(const QString& text, QWidget* parent = nullptr);
};
