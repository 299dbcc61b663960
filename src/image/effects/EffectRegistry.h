// The editor's twenty effects, written down once.
//
// Each entry ties the command-line name of an effect to the caption of its
// button in the editor, the button's command id and the call it makes with
// the editor's fixed arguments. The effect buttons, the `vexlor apply`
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
    int id;               // button command id, 1201..1220
    const char* summary;  // one line for `vexlor --help`
    // Applies the effect to the picture in place and returns the operation's
    // success flag. The editor calls it on a full copy of its current
    // picture and ignores the flag; `vexlor apply` keeps the copy only on
    // success.
    bool (*apply)(CPicture& picture);
};

constexpr std::size_t kEffectCount = 20;

// The command range of the effect column and its three buttons that are not
// effects. The handler matches the clicked button by its caption, not by its
// id, so the captions are what counts; the ids name the buttons.
constexpr int kFirstEffectCommandId = 1201;
constexpr int kLastEffectCommandId = 1232;
constexpr int kAddTextCommandId = 1221;
constexpr int kUndoCommandId = 1231;
constexpr int kRedoCommandId = 1232;
constexpr const char* kAddTextCaption = "添加文字";
constexpr const char* kUndoCaption = "撤销";
constexpr const char* kRedoCaption = "重做";

// All effects, in the order the editor's command handler compares captions.
const std::array<EffectEntry, kEffectCount>& AllEffects();

// Null when nothing matches. Names and captions match exactly (byte for byte).
const EffectEntry* FindEffectByName(std::string_view name);
const EffectEntry* FindEffectByCaption(std::string_view caption);
const EffectEntry* FindEffectById(int id);
