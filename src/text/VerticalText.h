// SPDX-License-Identifier: MIT
// Vertical writing: one character per line.
#pragma once

#include <QString>

// Each character as a reader sees it (a CJK character, a letter with its
// combining marks, an emoji with its modifiers) followed by a line feed, so
// that the multi-line layout stacks them from the top down. An empty text
// stays empty.
QString MakeVerticalText(const QString& text);
