// SPDX-License-Identifier: MIT
// A message for the user, kept as a pattern and its values until it is shown,
// so that the window can translate the pattern before the values go in (a
// file name is never looked up as text to translate). The pattern is the
// program's own Chinese, marked with VEXLOR_TR_NOOP; %1, %2 ... take the
// values in order, and a value may be a message of its own (a reason inside
// "导出壁纸失败: %1") or plain text, shown as it is.
#pragma once

#include <string>
#include <vector>

#include "image/TranslationMark.h"

struct UiMessage {
    // A marked pattern (translated when shown), or plain text when
    // `translatable` is false (a file name, a codec's own words).
    std::string text;
    bool translatable = false;
    std::vector<UiMessage> values;

    UiMessage() = default;
    // A marked pattern with its values. A text that only may be a marked one
    // (a load's refusal, which is ours or a codec's) is a pattern too: one
    // the translation does not hold is shown as it is.
    static UiMessage Pattern(std::string pattern, std::vector<UiMessage> values = {});
    static UiMessage Plain(std::string text);

    bool empty() const { return text.empty() && values.empty(); }
    // The message as it reads untranslated: each %n replaced by its value's
    // Text() (the command line and the tests see exactly this).
    std::string Text() const;
};
