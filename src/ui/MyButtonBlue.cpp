// SPDX-License-Identifier: MIT
#include "ui/MyButtonBlue.h"

// Fixes the look to Blue; painting and focus come from SkinButton.
CMyButtonBlue::CMyButtonBlue(QWidget* parent) : SkinButton(skin::ButtonLook::Blue, parent) {}

CMyButtonBlue::CMyButtonBlue(const QString& text, QWidget* parent) : CMyButtonBlue(parent) { setText(text); }
