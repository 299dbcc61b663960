// SPDX-License-Identifier: MIT
// Prefix text as the platform's captions write it: "&x" shows x underlined
// (the keyboard mnemonic), "&&" shows "&", and a lone "&" at the end is
// dropped.
#pragma once

#include <QString>
#include <vector>

// The text as shown; `underlined`, when given, receives the positions (in the
// shown text) of the underlined characters.
QString StripPrefix(const QString& text, std::vector<int>* underlined = nullptr);

// The name a menu entry goes by, as a screen reader should say it: its shown
// text without the key after a tab, the bracketed mnemonic of a Chinese
// caption ("(&A)") and a closing ellipsis: "关于 Vexlor(&A)..." is
// "关于 Vexlor", "关闭(&C)\tAlt+F4" is "关闭".
QString MenuEntryName(const QString& text);
