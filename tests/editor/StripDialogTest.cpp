// SPDX-License-Identifier: MIT
// The strip as the window shows it: names in a file manager's order, the
// picker starting at home, and thumbnails kept inside their slots.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include "image/PictureFileName.h"
#include "support/EditorDriver.h"

using namespace editortest;

namespace {

using StripDialogTest = EditorDialogTest;

// Runs the window's events until its page has every thumbnail; the bound
// only turns a fault into a failure rather than a hang.
bool PumpUntilThumbnails(CVexlorDlg& dlg) {
    const QDeadlineTimer bound(120000);
    // Each pass handles events for at most 20 ms, so the deadline is looked at often even while
    // the window stays busy.
    while (dlg.m_session.ThumbnailsPending() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks the session again rather than the deadline, so a strip that completes just as time runs
    // out still counts as done.
    return !dlg.m_session.ThumbnailsPending();
}

// Digit runs compare as numbers, so img3 comes before img10, and case is ignored, so IMG2 falls
// between img1 and img3. The files are written in another order, so creation order cannot pass by
// luck.
TEST_F(StripDialogTest, NamesAppearInNaturalCaseInsensitiveOrder) {
    ScratchFolder folder;
    for (const char* name : {"img10.bmp", "IMG2.bmp", "img1.bmp", "banana.bmp", "Apple.bmp", "img3.png", "Img20.jpg"})
        folder.WritePicture(name, 20, 20, PictureFormatForName(name));
    auto dlg = Start();
    OpenFolder(*dlg, folder.path);
    std::vector<std::string> names;
    // Cutting off the folder's length leaves the bare name only because folder.path ends with its
    // separator.
    for (const std::string& path : dlg->m_session.PathList()) names.push_back(path.substr(folder.path.size()));
    const std::vector<std::string> expected = {"Apple.bmp", "banana.bmp", "img1.bmp", "IMG2.bmp",
                                               "img3.png",  "img10.bmp",  "Img20.jpg"};
    EXPECT_EQ(names, expected);
    ASSERT_FALSE(shell.dialogs.empty());
    EXPECT_EQ(shell.dialogs[0].filter, QDir::homePath());  // the picker's start folder
}

TEST_F(StripDialogTest, LongThinThumbnailsStayInsideTheirSlots) {
    ScratchFolder folder;
    folder.WritePicture("a-wide.bmp", 3000, 20, kFormatBmp);
    folder.WritePicture("b-tall.bmp", 20, 3000, kFormatBmp);
    auto dlg = Start();
    // Taken before the folder opens, so the comparison below sees what opening it changed.
    const QImage before = dlg->ClientWidget()->grab().toImage();
    OpenFolder(*dlg, folder.path);
    const QImage after = dlg->ClientWidget()->grab().toImage();
    ASSERT_EQ(before.size(), after.size());
    const Rect wide = dlg->m_session.ThumbRect(0), tall = dlg->m_session.ThumbRect(1);
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const Point p{x, y};
            const bool inSlot = wide.Contains(p) || tall.Contains(p);
            if (before.pixel(x, y) == after.pixel(x, y)) continue;
            // The page buttons may change with the list.
            if (dlg->GetDlgItemRect(1005).Contains(p) || dlg->GetDlgItemRect(1009).Contains(p)) continue;
            ++(inSlot ? changedInside : changedOutside);
        }
    // Without this check, a strip that drew nothing would pass the next one with zero changes.
    EXPECT_GT(changedInside, 0);
    EXPECT_EQ(changedOutside, 0);
}

TEST_F(StripDialogTest, SlotsFillInByThemselvesAndAClickDoesNotWaitForThem) {
    ScratchFolder folder;
    // Widths grow by 60 from 400, so the size tells which picture was loaded: slot 4 holds the one
    // written 400 + 240 = 640 wide.
    for (int i = 0; i < 6; ++i) folder.WritePicture("p" + std::to_string(i) + ".bmp", 400 + 60 * i, 300, kFormatBmp);
    auto dlg = Start();
    const QImage empty = dlg->ClientWidget()->grab().toImage();
    shell.QueueFolder(QString::fromStdString(folder.path));
    dlg->ClickDlgButton(1008);
    // The test clicks without calling PumpUntilThumbnails first; that wait comes only after the
    // loaded picture has been checked.
    ClickSlot(*dlg, 4);

    EditingSession& s = dlg->m_session;
    EditingSession reference;
    // A second session with the same screen size loads the same file directly, which gives the
    // expected size without a fixed number.
    reference.ApplyScreenSize(s.ScreenWidth(), s.ScreenHeight());
    ASSERT_TRUE(reference.LoadPicture(s.PathList()[4]));
    ASSERT_NE(s.Loaded(), nullptr);
    EXPECT_EQ(s.Loaded()->GetWidth(), reference.Loaded()->GetWidth());
    EXPECT_EQ(s.Loaded()->GetHeight(), reference.Loaded()->GetHeight());

    ASSERT_TRUE(PumpUntilThumbnails(*dlg));
    const QImage filled = dlg->ClientWidget()->grab().toImage();
    for (int i = 0; i < EditingSession::kThumbCount; ++i) {
        ASSERT_NE(s.Thumb(i), nullptr) << i;
        const Rect slot = s.ThumbRect(i);
        const QPoint centre(slot.left + 50, slot.top + 50);
        EXPECT_NE(empty.pixel(centre), filled.pixel(centre)) << "slot " << i;
    }
}

}  // namespace
