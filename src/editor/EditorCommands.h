// SPDX-License-Identifier: MIT
// The command ids and captions of the editor's right-hand button column: the
// twenty effect buttons, 添加文字, 撤销 and 重做.
//
// The command handler matches a clicked button of the range by its caption,
// not by its id (a button relabelled in the template does what its caption
// says), so the ids only name the buttons and place them in the template.
#pragma once

#include <array>

#include "image/TranslationMark.h"
#include "image/effects/EffectRegistry.h"

constexpr int kFirstEffectCommandId = 1201;
constexpr int kLastEffectCommandId = 1232;
constexpr int kAddTextCommandId = 1221;
constexpr int kUndoCommandId = 1231;
constexpr int kRedoCommandId = 1232;
constexpr const char* kAddTextCaption = VEXLOR_TR_NOOP("Vexlor", "添加文字");
constexpr const char* kUndoCaption = VEXLOR_TR_NOOP("Vexlor", "撤销");
constexpr const char* kRedoCaption = VEXLOR_TR_NOOP("Vexlor", "重做");

// The button of each effect, by the effect's command-line name.
struct EffectButton {
    int id;            // 1201..1220
    const char* name;  // the registry's name
};
const std::array<EffectButton, kEffectCount>& EffectButtons();

// The id of an effect's button, or 0; the effect of a button id, or null.
int EffectButtonId(const EffectEntry& effect);
const EffectEntry* EffectOfButton(int id);
