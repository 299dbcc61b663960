// SPDX-License-Identifier: MIT
// The text dialog's two colour lists, in list order, with the words the
// command line takes for each entry. The dialog fills its combo boxes from
// these tables and the command line parses against them, so both always
// offer the same colours. Plain C++, usable without the text library.
#pragma once

#include <cstdint>
#include <string_view>

#include "image/TranslationMark.h"

struct TextColourEntry {
    const char* caption;  // the list's own text (the window shows it translated)
    const char* word;     // the command line's English word
    const char* typed;    // the caption as typed on a command line (no padding)
    uint32_t colorRef;    // 0x00BBGGRR
};

// 文字颜色: the text colour list.
inline constexpr TextColourEntry kTextColourList[] = {
    {VEXLOR_TR_NOOP("Vexlor", "红色"), "red", "红色", 0x0000FF},
    {VEXLOR_TR_NOOP("Vexlor", "蓝色"), "blue", "蓝色", 0xFF0000},
    {VEXLOR_TR_NOOP("Vexlor", "绿色"), "green", "绿色", 0x00FF00},
};

// The fill list of hollow text; position 0 leaves the letters unfilled.
inline constexpr uint32_t kNoFillColour = 0xFFFFFFFFu;
inline constexpr TextColourEntry kFillColourList[] = {
    {VEXLOR_TR_NOOP("Vexlor", " 透 明 "), "none", "透明", kNoFillColour},
    {VEXLOR_TR_NOOP("Vexlor", "蓝色"), "blue", "蓝色", 0xFF0000},
    {VEXLOR_TR_NOOP("Vexlor", "红色"), "red", "红色", 0x0000FF},
    {VEXLOR_TR_NOOP("Vexlor", "绿色"), "green", "绿色", 0x00FF00},
};

// The position in `list` of the entry named `word` (English or Chinese), or
// -1 for a word the list does not hold.
template <size_t N>
constexpr int FindColourEntry(const TextColourEntry (&list)[N], std::string_view word) {
    for (size_t i = 0; i < N; ++i)
        if (word == list[i].word || word == list[i].typed) return static_cast<int>(i);
    return -1;
}
