// SPDX-License-Identifier: MIT
// Which picture the window holds, and that no other replaces unsaved edits
// unasked: the question on a click, a drop and an open-with; one name order
// through every way of opening a folder; the loaded slot's mark and the
// caption; the hints; the export dialog's folder and name.
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <functional>

#include "editor/EditorCommands.h"
#include "editor/EditorControls.h"
#include "support/EditorDriver.h"

using namespace editortest;

namespace {

// Compared character for character with the question the window asks, so a change to its wording
// there has to be made here as well.
const QString kReplaceQuestion = QStringLiteral("当前图像已修改且尚未导出，确定要打开另一张图片吗？");

class LoadedPictureTest : public EditorDialogTest {
protected:
    // Looks the file up by full path among the slots of the current page, so tests need not assume
    // the sort order. A missing name is a non-fatal failure, and the test goes on with slot 0.
    int SlotOf(CVexlorDlg& dlg, const std::string& name) {
        for (int i = 0; i < EditingSession::kThumbCount; ++i)
            if (dlg.m_session.SlotPath(i) == folder.path + name) return i;
        ADD_FAILURE() << name << " is not on the page";
        return 0;
    }
    ScratchFolder folder;
};

TEST_F(LoadedPictureTest, AnotherPictureReplacesChangesOnlyWhenTheUserSaysSo) {
    enum Way { Click, DropIt, OpenWith };
    // The last column is `!edited || answer`. The unedited rows queue a "no" and still expect the
    // replacement, so they would fail if the answer were consulted without edits.
    const struct {
        Way way;
        bool edited;
        bool answer;
        bool replaced;
    } cases[] = {
        {Click, false, false, true},    {Click, true, false, false},    {Click, true, true, true},
        {DropIt, false, false, true},   {DropIt, true, false, false},   {DropIt, true, true, true},
        {OpenWith, false, false, true}, {OpenWith, true, false, false}, {OpenWith, true, true, true},
    };
    folder.WritePicture("a.bmp", 300, 200, kFormatBmp);
    folder.WritePicture("b.bmp", 150, 150, kFormatBmp);
    // It is listed by its extension although its content cannot be decoded, so it gets a slot that
    // can be clicked.
    folder.WriteText("broken.bmp", "not a picture");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << c.way << " edited " << c.edited << " answer " << c.answer);
        shell.questions.clear();
        auto dlg = Start();
        OpenFolder(*dlg, folder.path);
        ClickSlot(*dlg, SlotOf(*dlg, "a.bmp"));
        if (c.edited) dlg->ClickDlgButton(EffectButtonId(*FindEffectByName("negative")));
        // Kept only to compare addresses later; nothing is read through it once another picture
        // may have taken its place.
        const CPicture* before = dlg->m_session.Loaded();
        // An unedited case asks nothing and leaves its answer queued. Dropping leftovers here
        // keeps one case's answer from being given to the next case's question.
        shell.ClearAnswers();
        shell.QueueAnswer(c.answer);
        switch (c.way) {
            case Click: ClickSlot(*dlg, SlotOf(*dlg, "b.bmp")); break;
            case DropIt: Drop(*dlg, {QUrl::fromLocalFile(QString::fromStdString(folder.path + "b.bmp"))}); break;
            case OpenWith: dlg->OpenPath(QString::fromStdString(folder.path + "b.bmp")); break;
        }
        // Fatal on a mismatch, because the next check reads the first question and there may be
        // none.
        ASSERT_EQ(shell.questions.size(), c.edited ? 1u : 0u);
        if (c.edited) {
            EXPECT_EQ(shell.questions[0].text, kReplaceQuestion);
        }
        EXPECT_EQ(dlg->m_session.Loaded() != before, c.replaced);
        EXPECT_EQ(dlg->m_session.LoadedPath(), folder.path + (c.replaced ? "b.bmp" : "a.bmp"));
        // The undo step belongs to the edited picture. With "no" a.bmp stays and its negative can
        // still be undone; with "yes" b.bmp arrives with no history.
        EXPECT_EQ(dlg->m_session.CanUndo(), c.edited && !c.replaced);

        // A file that cannot be read replaces nothing and asks nothing.
        shell.questions.clear();
        // In the rows edited but answered "no", the edits are still pending at this point, so the
        // silence there shows that an unreadable file is turned down before the question comes up.
        ClickSlot(*dlg, SlotOf(*dlg, "broken.bmp"));
        EXPECT_TRUE(shell.questions.empty());
    }
}

TEST_F(LoadedPictureTest, EveryWayOfOpeningAFolderListsItInOneOrder) {
    // Names chosen so that plain byte order would go wrong: it puts "Zebra" before "apple",
    // "img10" before "img2" and "É" before "é".
    for (const char* name :
         {"上海.bmp", "北京.bmp", "apple.bmp", "Zebra.bmp", "Émile.bmp", "éclair.bmp", "img10.bmp", "img2.bmp"})
        folder.WritePicture(name, 40, 30, kFormatBmp);
    auto picked = Start();
    OpenFolder(*picked, folder.path);
    // The picker's listing is the reference. The other ways must match it whole, so the place of
    // the Chinese names is held equal without being spelled out here.
    const std::vector<std::string> order = picked->m_session.PathList();

    auto openedFolder = Start();
    openedFolder->OpenPath(QString::fromStdString(folder.path));
    EXPECT_EQ(openedFolder->m_session.PathList(), order);
    auto openedFile = Start();
    // One file handed over still lists its whole folder, so all eight paths are compared.
    openedFile->OpenPath(QString::fromStdString(folder.path + "上海.bmp"));
    EXPECT_EQ(openedFile->m_session.PathList(), order);
    auto dropped = Start();
    Drop(*dropped, {QUrl::fromLocalFile(QString::fromStdString(folder.path + "apple.bmp"))});
    EXPECT_EQ(dropped->m_session.PathList(), order);
    // The file manager's order: img2 before img10, case and accents aside.
    const auto at = [&](const std::string& n) { return std::find(order.begin(), order.end(), folder.path + n); };
    EXPECT_LT(at("img2.bmp"), at("img10.bmp"));
    EXPECT_LT(at("apple.bmp"), at("Zebra.bmp"));
    EXPECT_LT(at("éclair.bmp"), at("Émile.bmp"));
}

TEST_F(LoadedPictureTest, TheLoadedSlotIsMarkedAndTheCaptionNamesItsFile) {
    // A page holds six slots, so p0 to p5 fill the first and p6 and p7 the second. p7, at index 7,
    // is therefore slot 1 of page two.
    for (int i = 0; i < 8; ++i) folder.WritePicture("p" + std::to_string(i) + ".bmp", 120 + i, 90, kFormatBmp);
    auto dlg = Start();
    // Read before anything is loaded, while the caption is still the bare product name.
    const QString product = dlg->GetWindowText();
    dlg->OpenPath(QString::fromStdString(folder.path + "p7.bmp"));
    dlg->m_session.WaitForThumbnails();
    EditingSession& s = dlg->m_session;
    EXPECT_EQ(s.LoadedSlot(), 1);
    EXPECT_EQ(dlg->GetWindowText(), product + QStringLiteral(" - p7.bmp"));
    // The mark is below the slot, where the hover outline never is.
    dlg->ClientWidget()->repaint();
    const QImage shown = dlg->ClientWidget()->grab().toImage();
    const Rect slot = s.ThumbRect(1);
    EXPECT_EQ(shown.pixelColor(slot.left + 50, slot.bottom + 3), QColor(210, 210, 210));
    // The neighbour is sampled at the same height, so a bar drawn under the whole row would fail
    // here.
    EXPECT_NE(shown.pixelColor(s.ThumbRect(0).left + 50, slot.bottom + 3), QColor(210, 210, 210));

    dlg->ClickDlgButton(1005);
    s.WaitForThumbnails();
    // Paging back leaves p7 loaded but off the page, which is reported as -1. Paging forward finds
    // it in slot 1 again without another load.
    EXPECT_EQ(s.LoadedSlot(), -1);
    dlg->ClickDlgButton(1009);
    s.WaitForThumbnails();
    EXPECT_EQ(s.LoadedSlot(), 1);
    ClickSlot(*dlg, 0);
    EXPECT_EQ(s.LoadedSlot(), 0);
    EXPECT_EQ(dlg->GetWindowText(), product + QStringLiteral(" - p6.bmp"));
}

// The bars under the slots as the screen shows them: what the window's
// repaints left in its backing store, not a fresh drawing of the whole.
std::vector<int> MarkedSlotsOnScreen(CVexlorDlg& dlg) {
    // Pending repaints have to be delivered first, or the grab would show the state before the
    // last action.
    QApplication::processEvents();
    const QImage screen = dlg.screen()->grabWindow(dlg.winId()).toImage();
    // All marked slots are collected, not just the first, so a bar left behind shows: {2, 4} if
    // slot 2 were not repainted after p4 is dropped.
    std::vector<int> marked;
    for (int i = 0; i < EditingSession::kThumbCount; ++i) {
        const Rect slot = dlg.m_session.ThumbRect(i);
        // The grab covers the whole window while slot rectangles are in client coordinates, hence
        // the mapping. The result is used directly as a pixel position, which takes a display
        // scale of 1.
        const QPoint at = dlg.ClientWidget()->mapTo(&dlg, QPoint(slot.left + 50, slot.bottom + 3));
        if (screen.pixelColor(at) == QColor(210, 210, 210)) marked.push_back(i);
    }
    return marked;
}

// After every way of loading, turning the page or reloading, exactly the
// loaded file's slot is marked on screen, or none when it is on another page.
TEST_F(LoadedPictureTest, TheMarkOnScreenFollowsEveryLoadAndPage) {
    for (int i = 0; i < 8; ++i) folder.WritePicture("p" + std::to_string(i) + ".bmp", 120 + i, 90, kFormatBmp);
    const auto url = [&](int i) {
        return QUrl::fromLocalFile(QString::fromStdString(folder.path + "p" + std::to_string(i) + ".bmp"));
    };
    auto dlg = Start();  // started without a file
    dlg->show();
    QApplication::processEvents();
    // The steps run in order on one window, each starting from what the one before left, so they
    // cannot be reordered freely. Dropping p4, for instance, has to move the mark from slot 2.
    const struct {
        const char* way;
        std::function<void()> act;
        std::vector<int> marked;
    } steps[] = {
        {"打开图片", [&] { OpenFolder(*dlg, folder.path); }, {}},
        {"click on slot 2", [&] { ClickSlot(*dlg, 2); }, {2}},
        {"drop p4", [&] { Drop(*dlg, {url(4)}); }, {4}},
        {"下一页", [&] { TurnPage(*dlg, 1009); }, {}},
        {"click on slot 1 (p7)", [&] { ClickSlot(*dlg, 1); }, {1}},
        {"上一页", [&] { TurnPage(*dlg, 1005); }, {}},
        {"open-with p0", [&] { dlg->OpenPath(url(0).toLocalFile()); }, {0}},
        {"a new screen size reloads it", [&] { dlg->ClickDlgButton(editor_ids::kCustomSizeRadio); }, {0}},
        {"open-with p7, on the second page", [&] { dlg->OpenPath(url(7).toLocalFile()); }, {1}},
        {"打开图片 again", [&] { OpenFolder(*dlg, folder.path); }, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.way);
        step.act();
        // Thumbnails may still be arriving after the action; waiting makes sure their repaints are
        // part of what is sampled.
        dlg->m_session.WaitForThumbnails();
        EXPECT_EQ(MarkedSlotsOnScreen(*dlg), step.marked);
    }
}

TEST_F(LoadedPictureTest, SlotsAndButtonsExplainThemselves) {
    folder.WritePicture("wide.bmp", 321, 123, kFormatBmp);
    // The "zz" sorts it after wide.bmp, which puts it in slot 1.
    folder.WriteText("zz-broken.jpg", "not a picture");
    auto dlg = Start();
    OpenFolder(*dlg, folder.path);
    Rect area;
    // The probe points lie 105 pixels apart: x = 68, 173 and 278 fall in slots 0, 1 and 2.
    const QString tip = dlg->ClientToolTip(Point(68, 68), &area);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("wide.bmp\n321 × 123 像素，"))) << tip.toStdString();
    EXPECT_EQ(area, dlg->m_session.ThumbRect(0));
    EXPECT_EQ(dlg->ClientToolTip(Point(173, 68), &area), QStringLiteral("zz-broken.jpg\n无法读取这个文件"));
    EXPECT_TRUE(dlg->m_session.SlotUnreadable(1));
    EXPECT_TRUE(dlg->ClientToolTip(Point(278, 68), &area).isEmpty());  // an empty slot

    // Every visible button says what it does, an effect in its registry's words.
    for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>()) {
        // The window is never shown in this test, so `isVisible` would be false for every button
        // and the loop would check nothing. `isVisibleTo` asks whether a button would appear once
        // the window does.
        if (!b->isVisibleTo(dlg.get()) || qobject_cast<QRadioButton*>(b)) continue;
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->text().toStdString();
    }
    const EffectEntry* swirl = FindEffectByName("swirl");
    EXPECT_EQ(dlg->GetDlgItem(EffectButtonId(*swirl))->toolTip(), QString::fromUtf8(swirl->hint));
    // A button with a key names it.
    const struct {
        int id;
        const char* key;
    } keys[] = {{kUndoCommandId, "Ctrl+Z"},
                {kRedoCommandId, "Ctrl+Y"},
                {1008, "Ctrl+O"},
                {1009, "Page Down"},
                {1002, "Alt+F4"}};
    for (const auto& k : keys)
        EXPECT_TRUE(dlg->GetDlgItem(k.id)->toolTip().contains(QString::fromUtf8(k.key))) << k.key;
}

TEST_F(LoadedPictureTest, ExportStartsBesideThePhotoThenWhereTheLastExportWent) {
    folder.WritePicture("img2.bmp", 300, 400, kFormatBmp);
    auto dlg = Start();
    OpenFolder(*dlg, folder.path);
    ClickSlot(*dlg, 0);
    // Taken from the session because the offered name carries the chosen screen size; at the
    // starting size of 128 by 128 it is "img2-128x128.jpg".
    const std::string size =
        std::to_string(dlg->m_session.ScreenWidth()) + "x" + std::to_string(dlg->m_session.ScreenHeight());
    // No file is queued, so the dialog ends without one, but where it started is still recorded.
    dlg->ClickDlgButton(1001);  // cancelled
    ASSERT_FALSE(shell.dialogs.empty());
    EXPECT_EQ(shell.dialogs.back().startPath, QString::fromStdString(folder.path + "img2-" + size + ".jpg"));
    EXPECT_EQ(shell.dialogs.back().offeredFilter, QStringLiteral("手机壁纸 (*.jpg)"));

    ScratchFolder out;
    shell.QueueSaveFile(QString::fromStdString(out.path + "first.png"), QStringLiteral("手机壁纸 (*.png)"));
    dlg->ClickDlgButton(1001);
    ASSERT_TRUE(FileExists(out.path + "first.png"));
    // The one queued reply is used up, so this dialog is cancelled too and only its starting point
    // counts. Folder and format follow the last export, while the name is built from the picture
    // again rather than from "first".
    dlg->ClickDlgButton(1001);
    EXPECT_EQ(shell.dialogs.back().startPath, QString::fromStdString(out.path + "img2-" + size + ".png"));
    EXPECT_EQ(shell.dialogs.back().offeredFilter, QStringLiteral("手机壁纸 (*.png)"));
}

}  // namespace
