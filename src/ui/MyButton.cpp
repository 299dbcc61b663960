// SPDX-License-Identifier: MIT
#include "ui/MyButton.h"

// Fixes the look to Grey; painting and focus come from SkinButton.
CMyButton::CMyButton(QWidget* parent) : SkinButton(skin::ButtonLook::Grey, parent) {}

CMyButton::CMyButton(const QString& text, QWidget* parent) : CMyButton(parent) { setText(text); }
