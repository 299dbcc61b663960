// SPDX-License-Identifier: MIT
// The undo ring through the session: the worked sequence slot by slot.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "session/EditingSession.h"

namespace {

// Each effect tags its copy with a distinct JPEG quality, so a slot's
// picture can be named without comparing pixels.
void Tag(EditingSession& s, int tag) {
    s.ApplyEffect([tag](CPicture& p) { p.SetJpegQuality(static_cast<uint8_t>(tag)); });
}

// Lists the slots by index, not by age: "-" for an empty one, "L" for quality 90, the mark of a
// picture as loaded, and "E" plus the tag otherwise. Tags must therefore avoid 90.
std::string Slots(const EditingSession& s) {
    std::string out;
    for (int i = 0; i < EditingSession::kHistorySize; ++i) {
        const CPicture* p = s.History().Slot(i);
        if (!out.empty()) out += ",";
        out += p ? (p->GetJpegQuality() == 90 ? "L" : "E" + std::to_string(p->GetJpegQuality())) : "-";
    }
    return out;
}

std::unique_ptr<CPicture> Small() {
    auto p = std::make_unique<CPicture>();
    p->Create(200, 200, 24);
    p->Clear(0);
    return p;
}

}  // namespace

TEST(History, WorkedSequence) {
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    s.BeginEditing(Small());
    EXPECT_EQ(Slots(s), "L,-,-,-,-,-");
    EXPECT_FALSE(s.CanUndo());
    EXPECT_FALSE(s.CanRedo());

    for (int e = 1; e <= 5; ++e) Tag(s, e);
    EXPECT_EQ(Slots(s), "L,E1,E2,E3,E4,E5");
    EXPECT_EQ(s.History().CurrentIndex(), 5);
    EXPECT_TRUE(s.CanUndo());

    // The ring's six slots are full, so the sixth effect wraps from index 5 to 0 and overwrites
    // the loaded picture. E1 is now the oldest state, five undos away.
    Tag(s, 6);
    EXPECT_EQ(Slots(s), "E6,E1,E2,E3,E4,E5");
    EXPECT_EQ(s.History().CurrentIndex(), 0);
    int undos = 0;
    {
        // Count the undos possible without disturbing the sequence below.
        const int cur = s.History().CurrentIndex();
        while (s.CanUndo()) {
            s.Undo();
            ++undos;
        }
        EXPECT_EQ(s.Current()->GetJpegQuality(), 1);
        while (s.History().CurrentIndex() != cur) s.Redo();
    }
    EXPECT_EQ(undos, 5);

    // Undo wraps as well: from index 0 back to 5, then to 4.
    s.Undo();
    s.Undo();
    EXPECT_EQ(s.History().CurrentIndex(), 4);
    EXPECT_EQ(s.Current()->GetJpegQuality(), 4);
    EXPECT_TRUE(s.CanRedo());

    Tag(s, 7);  // Q: loses E5, E6 and E1
    EXPECT_EQ(Slots(s), "-,-,E2,E3,E4,E7");
    EXPECT_EQ(s.History().CurrentIndex(), 5);
    EXPECT_EQ(s.History().TopIndex(), 5);
    undos = 0;
    while (s.CanUndo()) {
        s.Undo();
        ++undos;
    }
    // From E7 back through E4 and E3 to E2; the emptied slots 0 and 1 end the walk.
    EXPECT_EQ(undos, 3);
    EXPECT_EQ(s.Current()->GetJpegQuality(), 2);
}

TEST(History, NegativeTwiceUndoRedo) {
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    s.BeginEditing(Small());
    // One byte is enough: the picture is cleared to a single value, which Negative turns into 255
    // minus itself and a second Negative restores.
    const uint8_t before = s.Current()->GetRow(0)[0];
    s.ApplyEffect([](CPicture& p) { p.Negative(); });
    s.ApplyEffect([](CPicture& p) { p.Negative(); });
    s.Undo();
    s.Undo();
    EXPECT_EQ(s.Current()->GetRow(0)[0], before);
    EXPECT_FALSE(s.CanUndo());
    s.Redo();
    s.Redo();
    EXPECT_EQ(s.Current()->GetRow(0)[0], before);
    // The byte is the same after two negatives as after none, so only the index shows that both
    // redos took place.
    EXPECT_EQ(s.History().CurrentIndex(), 2);
    EXPECT_FALSE(s.CanRedo());
}

TEST(History, NothingLoadedIgnoresEffects) {
    EditingSession s;
    // Without a picture the effect is refused with false and no history entry is made.
    EXPECT_FALSE(s.ApplyEffect([](CPicture& p) { p.Negative(); }));
    EXPECT_EQ(s.Current(), nullptr);
    EXPECT_FALSE(s.CanUndo());
    EXPECT_FALSE(s.CanRedo());
}

TEST(History, LoadDiscardsPreviousSession) {
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    s.BeginEditing(Small());
    Tag(s, 1);
    Tag(s, 2);
    // A second picture empties the whole ring, so undo cannot lead back into the earlier one.
    s.BeginEditing(Small());
    EXPECT_EQ(Slots(s), "L,-,-,-,-,-");
    EXPECT_FALSE(s.CanUndo());
}
