// SPDX-License-Identifier: MIT
// The editor's keys do exactly what their button or mouse action does: the
// same session state after either, key for key; typed into the zoom or search
// box, keys keep the edit's meaning. Double-click and Home centre the
// picture, Ctrl+0 fits it.
#include <QKeyEvent>
#include <QLineEdit>
#include <sstream>

#include "cli/WallpaperCommand.h"
#include "editor/EditorCommands.h"
#include "image/support/GeometryFixtures.h"
#include "support/EditorDriver.h"

using namespace editortest;

namespace {

// Drives a live editor dialog with synthetic key and mouse events and compares what the session
// holds afterwards. The fixture prepares identical dialogs from the same pictures, so one can take
// the key and another the equivalent click or drag, and a small value snapshot of each session is
// compared. Events are sent synchronously, so the result can be read as soon as the call returns.
// The last test holds the Home key against the command line by comparing two exported files.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
}

// Everything a key or a click may change.
struct State {
    Rect picture;
    int zoom;
    int page;
    bool canUndo, canRedo, modified;
    int historyIndex;
    // Fields are compared by hand: a new one must be added here and in Of, or a difference in it
    // goes unnoticed.
    bool operator==(const State& o) const {
        return picture == o.picture && zoom == o.zoom && page == o.page && canUndo == o.canUndo &&
               canRedo == o.canRedo && modified == o.modified && historyIndex == o.historyIndex;
    }
};

// Copies values, so the snapshot outlives its session. The initialisers follow the order of the
// fields, and swapping two of the bools would still compile.
State Of(const EditingSession& s) {
    return State{s.PictureRect(),           s.Zoom(), s.Page(), s.CanUndo(), s.CanRedo(), s.IsModified(),
                 s.History().CurrentIndex()};
}

// Lets GoogleTest print both states when a comparison of whole snapshots fails.
std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << "picture " << s.picture.left << "," << s.picture.top << "-" << s.picture.right << ","
               << s.picture.bottom << " zoom " << s.zoom << " page " << s.page << " undo " << s.canUndo << " redo "
               << s.canRedo << " modified " << s.modified;
}

class EditorKeysTest : public EditorDialogTest {
protected:
    // Fourteen pictures (three pages); the first loaded, then two effects
    // and one undo, so that undo and redo both have something to do.
    std::unique_ptr<CVexlorDlg> Prepared() {
        // Widths run from 301 to 314, so no two pictures have the same size. A second call writes
        // the same files again, which gives every dialog of a test the same input.
        for (int i = 0; i < 14; ++i) folder.WritePicture("p" + std::to_string(i) + ".bmp", 301 + i, 401, kFormatBmp);
        auto dlg = Start();
        OpenFolder(*dlg, folder.path);
        dlg->ClickDlgButton(1109);  // a small frame leaves room to move
        ClickSlot(*dlg, 0);
        dlg->ClickDlgButton(EffectButtonId(*FindEffectByName("negative")));
        dlg->ClickDlgButton(EffectButtonId(*FindEffectByName("mirror")));
        dlg->ClickDlgButton(kUndoCommandId);
        // Moves the picture off its starting place so that the arrow keys have something to
        // change; a key without effect fails the test that compares keys with buttons.
        dlg->m_session.DragPictureBy(-30, -5);
        dlg->ClickDlgButton(1009);  // to page 2, so both page keys act
        // Lets the thumbnails of the new page finish, so the action under test meets a settled
        // dialog.
        dlg->m_session.WaitForThumbnails();
        return dlg;
    }
    // Belongs to the fixture, so it outlives the dialogs, which are locals of the tests.
    ScratchFolder folder;
};

TEST_F(EditorKeysTest, EachKeyLeavesTheStateItsButtonOrMouseActionLeaves) {
    // The middle of the editing area, 170 to 523 by 132 to 483, rounded down from 346.5 and 307.5.
    const QPoint inFrame(346, 307);
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        // The equivalent action, run on a second dialog. A plain arrow stands for a drag of 1
        // pixel and Shift with an arrow for 10, so Shift+Left is a drag by (-10, 0).
        std::function<void(CVexlorDlg&)> mouse;
    } cases[] = {
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, [](CVexlorDlg& d) { d.ClickDlgButton(kUndoCommandId); }},
        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, [](CVexlorDlg& d) { d.ClickDlgButton(kRedoCommandId); }},
        {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier,
         [](CVexlorDlg& d) { d.ClickDlgButton(kRedoCommandId); }},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, [](CVexlorDlg& d) { d.ClickDlgButton(1009); }},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, [](CVexlorDlg& d) { d.ClickDlgButton(1005); }},
        {"+", Qt::Key_Plus, Qt::ShiftModifier, [](CVexlorDlg& d) { d.ClickDlgButton(1004); }},
        {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, [](CVexlorDlg& d) { d.ClickDlgButton(1004); }},
        {"-", Qt::Key_Minus, Qt::NoModifier, [](CVexlorDlg& d) { d.ClickDlgButton(1003); }},
        {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, [](CVexlorDlg& d) { d.ClickDlgButton(1003); }},
        {"Left", Qt::Key_Left, Qt::NoModifier, [&](CVexlorDlg& d) { Drag(d, inFrame, inFrame + QPoint(-1, 0)); }},
        {"Right", Qt::Key_Right, Qt::NoModifier, [&](CVexlorDlg& d) { Drag(d, inFrame, inFrame + QPoint(1, 0)); }},
        {"Up", Qt::Key_Up, Qt::NoModifier, [&](CVexlorDlg& d) { Drag(d, inFrame, inFrame + QPoint(0, -1)); }},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier,
         [&](CVexlorDlg& d) { Drag(d, inFrame, inFrame + QPoint(0, 10)); }},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier,
         [&](CVexlorDlg& d) { Drag(d, inFrame, inFrame + QPoint(-10, 0)); }},
    };
    // The temporary dialog is gone after this statement; only the copied values remain.
    const State untouched = Of(Prepared()->m_session);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both dialogs are new for each case, so no key builds on the effect of an earlier one.
        auto byKey = Prepared();
        // The key goes to a button with the focus, as after a click on it.
        SendKey(byKey->GetDlgItem(1008), c.key, c.mods);
        auto byMouse = Prepared();
        c.mouse(*byMouse);
        const State key = Of(byKey->m_session), mouse = Of(byMouse->m_session);
        // Compared field by field so that a failure names the part that differs.
        EXPECT_EQ(key.picture, mouse.picture) << key << " / " << mouse;
        EXPECT_EQ(key.zoom, mouse.zoom);
        EXPECT_EQ(key.page, mouse.page);
        EXPECT_EQ(key.canUndo, mouse.canUndo);
        EXPECT_EQ(key.canRedo, mouse.canRedo);
        EXPECT_EQ(key.modified, mouse.modified);
        EXPECT_EQ(key.historyIndex, mouse.historyIndex);
        ASSERT_TRUE(byKey->m_session.Current() && byMouse->m_session.Current());
        // Matching indexes and rectangles don't prove matching content, so the pixels of the two
        // current pictures are compared as well.
        EXPECT_TRUE(geomtest::SamePixels(*byKey->m_session.Current(), *byMouse->m_session.Current()));
        // Without this, a key and a button that both did nothing would pass as equal.
        EXPECT_FALSE(untouched == key) << c.name << " changed nothing";
    }
}

TEST_F(EditorKeysTest, KeysTypedIntoTheZoomAndSearchBoxesStayThere) {
    auto dlg = Prepared();
    const State before = Of(dlg->m_session);
    for (int id : {1013, 1376}) {
        QWidget* edit = dlg->GetDlgItem(id);
        // The text goes along with the key code because a line edit inserts the event's text.
        SendKey(edit, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
        SendKey(edit, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
        // The zoom box takes digits only; the search box takes the text.
        EXPECT_EQ(dlg->DlgItem<QLineEdit>(id)->text(), id == 1376 ? QStringLiteral("+-") : QStringLiteral("100"));
        // Left, Home and Ctrl+Z also have a meaning in the window: move, centre and undo. Here
        // they must act on the edit alone, and the comparison after the loop would show a picture
        // that moved or an undo that was spent.
        SendKey(edit, Qt::Key_Left);
        SendKey(edit, Qt::Key_Home);
        SendKey(edit, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(Of(dlg->m_session), before) << Of(dlg->m_session);
}

TEST_F(EditorKeysTest, CtrlOOpensTheFolderPickerAndCtrlSTheExportDialog) {
    auto dlg = Prepared();
    // Counted from here, so dialogs recorded during preparation don't matter.
    const size_t before = shell.dialogs.size();
    // Sent to the search box on purpose: unlike Ctrl+Z, these two shortcuts must work while an
    // edit has the focus.
    SendKey(dlg->GetDlgItem(1376), Qt::Key_O, Qt::ControlModifier);
    SendKey(dlg->GetDlgItem(1376), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(shell.dialogs.size(), before + 2);
    EXPECT_EQ(shell.dialogs[before].kind, QStringLiteral("folder"));
    EXPECT_EQ(shell.dialogs[before + 1].kind, QStringLiteral("save"));
}

// Odd spares on both axes: the extra pixel lies right of and below the frame.
TEST_F(EditorKeysTest, HomeAndDoubleClickCentreCtrl0FitsExactToThePixel) {
    auto dlg = Prepared();
    EditingSession& s = dlg->m_session;
    const Rect frame = s.Frame();
    // Reads the picture's place anew on each call, against the frame taken once above. Halves are
    // cut down: a spare of 7 puts 3 pixels left of the frame and 4 right of it.
    auto expectCentred = [&] {
        const int spareX = s.PictureRect().Width() - frame.Width();
        const int spareY = s.PictureRect().Height() - frame.Height();
        EXPECT_EQ(frame.left - s.PictureRect().left, spareX / 2);
        EXPECT_EQ(frame.top - s.PictureRect().top, spareY / 2);
        EXPECT_EQ(s.PictureRect().right - frame.right, spareX - spareX / 2);
    };
    SendKey(dlg->GetDlgItem(1008), Qt::Key_Home);
    expectCentred();

    // Undoes the centring, or the check after the double-click would pass on the work of the Home
    // key.
    s.DragPictureBy(-40, -40);
    const QPoint inFrame(frame.left + 5, frame.top + 5);
    // Qt reports a double-click as press, release, double-click, release, so the whole sequence is
    // sent. The first press and release must not leave a drag behind.
    SendMouse(dlg->ClientWidget(), QEvent::MouseButtonPress, inFrame, Qt::LeftButton, Qt::LeftButton);
    SendMouse(dlg->ClientWidget(), QEvent::MouseButtonRelease, inFrame, Qt::LeftButton, Qt::NoButton);
    SendMouse(dlg->ClientWidget(), QEvent::MouseButtonDblClick, inFrame, Qt::LeftButton, Qt::LeftButton);
    SendMouse(dlg->ClientWidget(), QEvent::MouseButtonRelease, inFrame, Qt::LeftButton, Qt::NoButton);
    expectCentred();

    // Changes the zoom first, so that Ctrl+0 has something to set right.
    dlg->ClickDlgButton(1004);
    SendKey(dlg->GetDlgItem(1008), Qt::Key_0, Qt::ControlModifier);
    // The smallest zoom that covers the frame: one less would not.
    const int64_t w = s.Current()->GetWidth(), h = s.Current()->GetHeight();
    // Sizes are whole pixels, cut down after the division by 100. A 301 x 401 picture in a 128 x
    // 128 frame would need 43 percent: 301 * 43 / 100 is 129, while 42 gives only 126.
    const int64_t z = s.Zoom();
    EXPECT_GE(w * z / 100, frame.Width());
    EXPECT_GE(h * z / 100, frame.Height());
    // One side falling short is enough, since the picture has to cover the frame on both axes.
    EXPECT_TRUE(w * (z - 1) / 100 < frame.Width() || h * (z - 1) / 100 < frame.Height());
    EXPECT_EQ(s.PictureRect().Width(), w * z / 100);
    expectCentred();
}

// The command line's --center is the window's Home, before the zoom and move.
TEST_F(EditorKeysTest, CenterOnTheCommandLineIsTheHomeKey) {
    // 523 - 240 = 283 and 389 - 320 = 69 are both odd, so at 100 percent the rounding of the
    // halves counts on both axes.
    const std::string photo = folder.WritePicture("photo.bmp", 523, 389, kFormatBmp);
    auto dlg = Start();
    dlg->ClickDlgButton(1113);  // 240*320
    OpenFolder(*dlg, folder.path);
    ClickSlot(*dlg, 0);
    // Centre, zoom, then move: pressing Home last would throw the move away.
    SendKey(dlg->GetDlgItem(1008), Qt::Key_Home);
    dlg->m_session.SetZoom(120);
    dlg->m_session.DragPictureBy(-7, 3);
    ScratchFolder out;
    ASSERT_TRUE(dlg->m_session.ExportWallpaper(out.path + "window.png", "png").written);
    std::ostringstream o, e;
    ASSERT_EQ(
        RunWallpaperCommand(
            {photo, out.path + "cli.png", "--size", "240x320", "--center", "--zoom", "120", "--move", "-7,3"}, o, e),
        0)
        << e.str();
    // Compares whole files byte for byte. EXPECT_TRUE keeps a failure from printing the PNG data.
    EXPECT_TRUE(ReadAll(out.path + "window.png") == ReadAll(out.path + "cli.png"));
}

}  // namespace
