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
