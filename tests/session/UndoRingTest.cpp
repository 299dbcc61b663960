// SPDX-License-Identifier: MIT
// The undo ring on its own: which slots hold which states after a run of
// pushes, undos and redos, and where the two indexes stand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session/UndoRing.h"

namespace {

// Each state carries its number as its JPEG quality, so a slot's picture can
// be named without pixels: the first state is 0, the n-th push n.
std::unique_ptr<CPicture> State(int number) {
    auto p = std::make_unique<CPicture>();
    p->SetJpegQuality(static_cast<uint8_t>(number));
    return p;
}

std::string Slots(const UndoRing& ring) {
    std::string out;
    for (int i = 0; i < UndoRing::kSize; ++i) {
        const CPicture* p = ring.Slot(i);
        if (i > 0) out += ",";
        out += p ? std::to_string(p->GetJpegQuality()) : "-";
    }
    return out;
}

// Starts a ring and plays `steps`: p pushes the next state, u undoes, r redoes.
void Play(UndoRing& ring, const std::string& steps) {
    ring.Restart(State(0));
    int pushed = 0;
    for (char step : steps) {
        if (step == 'p') ring.Push(State(++pushed));
        if (step == 'u') ring.Undo();
        if (step == 'r') ring.Redo();
    }
}

TEST(UndoRing, StepsTable) {
    struct Case {
        const char* steps;
        const char* slots;
        int current, top;
        bool canUndo, canRedo;
    } cases[] = {
        {"", "0,-,-,-,-,-", 0, 0, false, false},
        {"ppppp", "0,1,2,3,4,5", 5, 5, true, false},
        // The sixth push takes the first state's slot.
        {"pppppp", "6,1,2,3,4,5", 0, 0, true, false},
        {"pppppppppppp", "12,7,8,9,10,11", 0, 0, true, false},
        // Five undos reach the oldest state kept; a sixth is refused.
        {"ppppppuuuuu", "6,1,2,3,4,5", 1, 0, false, true},
        {"ppppppuuuuuu", "6,1,2,3,4,5", 1, 0, false, true},
        {"ppppppuuuuurrrrrr", "6,1,2,3,4,5", 0, 0, true, false},
        // A push with redo pending drops the redo steps and the oldest step.
        {"ppppppuup", "-,-,2,3,4,7", 5, 5, true, false},
        // From the oldest state of a full ring, a push leaves itself alone.
        {"ppppppuuuuup", "-,-,7,-,-,-", 2, 2, false, false},
        {"pup", "0,2,-,-,-,-", 1, 1, true, false},
        {"puu", "0,1,-,-,-,-", 0, 1, false, true},
        {"prr", "0,1,-,-,-,-", 1, 1, true, false},
        {"ppuurr", "0,1,2,-,-,-", 2, 2, true, false},
    };
    for (const Case& c : cases) {
        UndoRing ring;
        Play(ring, c.steps);
        EXPECT_EQ(Slots(ring), c.slots) << c.steps;
        EXPECT_EQ(ring.CurrentIndex(), c.current) << c.steps;
        EXPECT_EQ(ring.TopIndex(), c.top) << c.steps;
        EXPECT_EQ(ring.CanUndo(), c.canUndo) << c.steps;
        EXPECT_EQ(ring.CanRedo(), c.canRedo) << c.steps;
        ASSERT_NE(ring.Current(), nullptr) << c.steps;
        EXPECT_EQ(ring.Current(), ring.Slot(ring.CurrentIndex())) << c.steps;
    }
}

TEST(UndoRing, UndoAndRedoSayWhetherTheyMoved) {
    UndoRing ring;
    Play(ring, "p");
    EXPECT_FALSE(ring.Redo());
    EXPECT_TRUE(ring.Undo());
    EXPECT_FALSE(ring.Undo());
    EXPECT_EQ(ring.Current()->GetJpegQuality(), 0);
    EXPECT_TRUE(ring.Redo());
    EXPECT_EQ(ring.Current()->GetJpegQuality(), 1);
}

TEST(UndoRing, ClearLeavesNothingToShowUndoOrRedo) {
    UndoRing empty;
    EXPECT_EQ(empty.Current(), nullptr);
    EXPECT_FALSE(empty.CanUndo());
    EXPECT_FALSE(empty.CanRedo());

    UndoRing ring;
    Play(ring, "pppu");
    ring.Clear();
    EXPECT_EQ(Slots(ring), "-,-,-,-,-,-");
    EXPECT_EQ(ring.Current(), nullptr);
    EXPECT_FALSE(ring.CanUndo());
    EXPECT_FALSE(ring.CanRedo());
    EXPECT_FALSE(ring.Undo());

    ring.Restart(State(9));
    EXPECT_EQ(Slots(ring), "9,-,-,-,-,-");
    EXPECT_EQ(ring.CurrentIndex(), 0);
    EXPECT_EQ(ring.Current()->GetJpegQuality(), 9);
}

}  // namespace
