// SPDX-License-Identifier: MIT
// The editor's command ids for the effect buttons and the three others.
#include "editor/EditorCommands.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(EditorCommands, EveryEffectHasOneButtonInTheRangeAndBack) {
    const struct {
        int id;
        const char* name;
    } cases[] = {{1201, "emboss"}, {1206, "pseudocolor"}, {1210, "rotate-left"}, {1214, "contrast-down"},
                 {1215, "pinch"},  {1219, "glass"},       {1220, "grayscale"}};
    for (const auto& c : cases) EXPECT_STREQ(EffectOfButton(c.id)->name, c.name) << c.id;

    std::set<int> ids;
    for (const EffectEntry& e : AllEffects()) {
        const int id = EffectButtonId(e);
        EXPECT_TRUE(ids.insert(id).second) << e.name;
        EXPECT_GE(id, kFirstEffectCommandId) << e.name;
        EXPECT_LE(id, kLastEffectCommandId) << e.name;
        EXPECT_EQ(EffectOfButton(id), &e);
    }
    // The buttons of the range that are not effects.
    for (int id : {kAddTextCommandId, kUndoCommandId, kRedoCommandId, 1200, 0}) EXPECT_EQ(EffectOfButton(id), nullptr);
}

}  // namespace
