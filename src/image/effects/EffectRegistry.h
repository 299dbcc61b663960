// SPDX-License-Identifier: MIT
// The editor's twenty effects, written down once.
//
// Each entry ties the command-line name of an effect to the caption of its
// button in the editor and the call it makes with the editor's fixed
// arguments. The effect buttons, the `vexlor apply`
// command and the tests all read this table, so the mapping exists in one
// place only.
//
// Captions are UTF-8 (the editor's widgets and the Linux command line both
// speak it; the GBK code page of the original captions plays no part here).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

class CPicture;

struct EffectEntry {
    const char* name;     // command-line name, e.g. "emboss"
    const char* caption;  // button caption, e.g. "浮雕"
    const char* summary;  // one line for `vexlor --help`
    const char* hint;     // the button's tooltip: what it does, in a short Chinese phrase
    // Applies the effect to the picture in place and returns the operation's
    // success flag. The editor calls it on a full copy of its current
    // picture and ignores the flag; `vexlor apply` keeps the copy only on
    // success.
    bool (*apply)(CPicture& picture);
};

constexpr std::size_t kEffectCount = 20;

// All effects, in the order the editor's command handler compares captions.
const std::array<EffectEntry, kEffectCount>& AllEffects();

// Null when nothing matches. Names and captions match exactly (byte for byte).
const EffectEntry* FindEffectByName(std::string_view name);
const EffectEntry* FindEffectByCaption(std::string_view caption);
