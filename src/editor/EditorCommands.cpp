// SPDX-License-Identifier: MIT
#include "editor/EditorCommands.h"

#include <string_view>

namespace {

// Ties effects to buttons by name: one fixed table of ids and registry names is scanned by id or
// by name, so the registry's own order does not matter here.
const std::array<EffectButton, kEffectCount> kButtons = {{
    {1201, "emboss"},       {1202, "noise"},  {1203, "negative"},    {1204, "soften"},        {1205, "sharpen"},
    {1206, "pseudocolor"},  {1207, "mirror"}, {1208, "flip"},        {1209, "brighten"},      {1210, "rotate-left"},
    {1211, "rotate-right"}, {1212, "darken"}, {1213, "contrast-up"}, {1214, "contrast-down"}, {1215, "pinch"},
    {1216, "bulge"},        {1217, "polar"},  {1218, "swirl"},       {1219, "glass"},         {1220, "grayscale"},
}};

}  // namespace

const std::array<EffectButton, kEffectCount>& EffectButtons() { return kButtons; }

int EffectButtonId(const EffectEntry& effect) {
    // Compares the characters of the names, not their addresses.
    for (const EffectButton& b : kButtons)
        if (std::string_view(b.name) == effect.name) return b.id;
    return 0;
}

// 1218 gives the entry named "swirl"; 1221, the add-text button, has no row and gives null.
const EffectEntry* EffectOfButton(int id) {
    for (const EffectButton& b : kButtons)
        if (b.id == id) return FindEffectByName(b.name);
    return nullptr;
}
