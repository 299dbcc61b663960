// SPDX-License-Identifier: MIT
// CMyButton: the grey push button of the dark skin.
#pragma once

#include "ui/SkinButton.h"

class CMyButton : public SkinButton {
    Q_OBJECT
public:
    explicit CMyButton(QWidget* parent = nullptr);
    CMyButton(const QString& text, QWidget* parent = nullptr);
};
