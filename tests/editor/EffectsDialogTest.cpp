// SPDX-License-Identifier: MIT
// The effect column through the dialog: dispatch by caption text, the undo
// ring's limits, the enabling of "撤销" and "重做", and nothing before a load.
#include <algorithm>

#include "editor/EditorCommands.h"
#include "image/ops/Random.h"
#include "support/EditorDriver.h"
#include "text/DlgTextTemplate.h"

using namespace editortest;

namespace {

bool SamePicture(const CPicture& a, const CPicture& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp()) return false;
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x)
            if (a.GetPixelColor(x, y, false) != b.GetPixelColor(x, y, false)) return false;
    return true;
}

std::unique_ptr<CPicture> Snapshot(const CPicture& source) {
    auto copy = std::make_unique<CPicture>();
    copy->Copy(source, true, true);
    return copy;
}

// `source` with the effect of `caption` applied to a full copy.
std::unique_ptr<CPicture> Expected(const CPicture& source, const char* caption) {
    auto copy = Snapshot(source);
    const EffectEntry* effect = FindEffectByCaption(caption);
    EXPECT_NE(effect, nullptr) << caption;
    if (effect) effect->apply(*copy);
    return copy;
}

class EffectsDialogTest : public EditorDialogTest {
protected:
    // 160 x 140 covers the 128 x 128 frame, so it is loaded unscaled.
    std::unique_ptr<CVexlorDlg> StartWithPicture() {
        if (pictures.path.empty()) return nullptr;
        if (!FileExists(pictures.path + "photo.bmp")) pictures.WritePicture("photo.bmp", 160, 140, kFormatBmp);
        auto dlg = Start();
        OpenFolder(*dlg, pictures.path);
        ClickSlot(*dlg, 0);
        EXPECT_TRUE(dlg->m_session.IsLoaded());
        return dlg;
    }
    void Click(CVexlorDlg& dlg, int id) { dlg.ClickDlgButton(id); }
    std::pair<bool, bool> UndoRedo(CVexlorDlg& dlg) { return {Enabled(dlg, 1231), Enabled(dlg, 1232)}; }

    ScratchFolder pictures;
};

using State = std::pair<bool, bool>;  // undo enabled, redo enabled

TEST_F(EffectsDialogTest, NothingHappensBeforeAPictureIsLoaded) {
    auto dlg = Start();
    EXPECT_EQ(UndoRedo(*dlg), State(false, false));  // grey: nothing to take back
    for (int id = 1201; id <= 1221; ++id) Click(*dlg, id);
    Click(*dlg, 1231);
    Click(*dlg, 1232);
    EditingSession& s = dlg->m_session;
    EXPECT_EQ(s.Current(), nullptr);
    for (int i = 0; i < EditingSession::kHistorySize; ++i) EXPECT_EQ(s.History().Slot(i), nullptr);
    EXPECT_EQ(UndoRedo(*dlg), State(false, false));
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(modalRuns.empty());
}

TEST_F(EffectsDialogTest, EveryButtonRunsTheEffectOfItsCaption) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    for (const EffectEntry& effect : AllEffects()) {
        ASSERT_EQ(dlg->GetDlgItemText(EffectButtonId(effect)).toStdString(), effect.caption) << effect.name;
        // The noise effect draws from the pictures' generator: the same seed for both runs.
        PictureSrand(7);
        const auto expected = Expected(*s.Current(), effect.caption);
        PictureSrand(7);
        const CPicture* before = s.Current();
        Click(*dlg, EffectButtonId(effect));
        ASSERT_NE(s.Current(), before) << effect.caption;
        EXPECT_TRUE(SamePicture(*s.Current(), *expected)) << effect.caption;
    }
}

TEST_F(EffectsDialogTest, DispatchFollowsTheCaptionWhateverTheId) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    const struct {
        int id;
        const char* caption;
    } cases[] = {
        {1201, "黑白"},      // normally "浮雕"
        {1217, "反片"},      // normally "扭转"
        {1214, "向左旋转"},  // normally "降低对比度"
    };
    for (const auto& c : cases) {
        dlg->SetDlgItemText(c.id, QString::fromUtf8(c.caption));
        const auto expected = Expected(*s.Current(), c.caption);
        Click(*dlg, c.id);
        EXPECT_TRUE(SamePicture(*s.Current(), *expected)) << c.id << " " << c.caption;
    }
    // A caption of no command does nothing.
    dlg->SetDlgItemText(1202, QStringLiteral("无此命令"));
    const CPicture* before = s.Current();
    const int cur = s.History().CurrentIndex();
    Click(*dlg, 1202);
    EXPECT_EQ(s.Current(), before);
    EXPECT_EQ(s.History().CurrentIndex(), cur);
    // "撤销" on another button undoes.
    dlg->SetDlgItemText(1203, QStringLiteral("撤销"));
    Click(*dlg, 1203);
    EXPECT_NE(s.Current(), before);
    EXPECT_EQ(s.History().CurrentIndex(), (cur + 5) % 6);
}

TEST_F(EffectsDialogTest, SixEffectsAllowFiveUndos) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    const auto e1 = Expected(*s.Current(), "反片");
    for (int id : {1203, 1207, 1208, 1220, 1209, 1210}) {  // 反片 镜像 翻转 黑白 增加亮度 向左旋转
        Click(*dlg, id);
        EXPECT_EQ(UndoRedo(*dlg), State(true, false)) << id;
    }
    for (int undo = 1; undo <= 5; ++undo) {
        ASSERT_TRUE(Enabled(*dlg, 1231)) << "undo " << undo;
        Click(*dlg, 1231);
        EXPECT_EQ(UndoRedo(*dlg), State(undo < 5, true)) << "after undo " << undo;
    }
    // Back at the first effect: the loaded picture's own slot was reused.
    EXPECT_TRUE(SamePicture(*s.Current(), *e1));
    Click(*dlg, 1231);  // disabled: nothing
    EXPECT_TRUE(SamePicture(*s.Current(), *e1));
    for (int redo = 1; redo <= 5; ++redo) Click(*dlg, 1232);
    EXPECT_EQ(UndoRedo(*dlg), State(true, false));
    EXPECT_EQ(s.Current()->GetWidth(), 140u);  // the last effect turned it
}

TEST_F(EffectsDialogTest, UndoAndRedoButtonsFollowEveryCommandAndLoad) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    EXPECT_EQ(UndoRedo(*dlg), State(false, false));
    const auto loaded = Snapshot(*s.Current());

    const struct {
        int id;
        State after;
        const char* what;
    } steps[] = {
        {1203, {true, false}, "反片"}, {1203, {true, false}, "反片 again"},
        {1231, {true, true}, "undo"},  {1231, {false, true}, "undo to the loaded picture"},
        {1232, {true, true}, "redo"},  {1232, {true, false}, "redo to the newest"},
        {1231, {true, true}, "undo"},  {1209, {true, false}, "an effect drops the redo step"},
    };
    for (const auto& step : steps) {
        Click(*dlg, step.id);
        EXPECT_EQ(UndoRedo(*dlg), step.after) << step.what;
    }
    // Negative twice, undone twice: the loaded picture again.
    Click(*dlg, 1231);
    Click(*dlg, 1231);
    EXPECT_TRUE(SamePicture(*s.Current(), *loaded));

    // A new load, once the user lets the changes go, empties the ring and
    // disables both.
    Click(*dlg, 1232);
    shell.QueueAnswer(true);
    ClickSlot(*dlg, 0);
    EXPECT_EQ(UndoRedo(*dlg), State(false, false));
    EXPECT_EQ(s.History().Slot(0), s.Current());
    for (int i = 1; i < 6; ++i) EXPECT_EQ(s.History().Slot(i), nullptr) << i;
}

TEST_F(EffectsDialogTest, AddTextCancelledChangesNothing) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    Click(*dlg, 1203);
    const CPicture* current = s.Current();
    const CPicture* ring[EditingSession::kHistorySize];
    for (int i = 0; i < EditingSession::kHistorySize; ++i) ring[i] = s.History().Slot(i);
    Click(*dlg, 1221);  // "添加文字"
    EXPECT_EQ(s.Current(), current);
    for (int i = 0; i < EditingSession::kHistorySize; ++i) EXPECT_EQ(s.History().Slot(i), ring[i]);
    EXPECT_EQ(UndoRedo(*dlg), State(true, false));
    EXPECT_EQ(modalRuns, std::vector<int>{IDD_DIALOG_TEXT});  // the fixture cancels it
    EXPECT_TRUE(shell.messages.empty());
}

}  // namespace
