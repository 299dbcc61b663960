// SPDX-License-Identifier: MIT
// The editor never throws the user's work away by accident: a drag that ends
// over the strip, Escape, the ways out, a file that cannot be read; and the
// picture's geometry and decoration stay true after a quarter turn or a
// change of screen size.
#include <QKeyEvent>
#include <QLineEdit>

#include "editor/EditorCommands.h"
#include "image/support/GeometryFixtures.h"
#include "support/EditorDriver.h"

using namespace editortest;

namespace {

const QString kQuitQuestion = QStringLiteral("当前图像已修改且尚未导出，确定要退出吗？");

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
}

int ButtonOf(const char* caption) {
    const EffectEntry* effect = FindEffectByCaption(caption);
    EXPECT_NE(effect, nullptr) << caption;
    return effect ? EffectButtonId(*effect) : 0;
}

// The picture rectangle covers the frame and has the current picture's size
// at the zoom, so the preview is a plain crop.
void ExpectUnstretched(const EditingSession& s) {
    ASSERT_NE(s.Current(), nullptr);
    const int64_t z = s.Zoom();
    EXPECT_EQ(s.PictureRect().Width(), static_cast<int32_t>(s.Current()->GetWidth() * z / 100));
    EXPECT_EQ(s.PictureRect().Height(), static_cast<int32_t>(s.Current()->GetHeight() * z / 100));
    EXPECT_LE(s.PictureRect().left, s.Frame().left);
    EXPECT_LE(s.PictureRect().top, s.Frame().top);
    EXPECT_GE(s.PictureRect().right, s.Frame().right);
    EXPECT_GE(s.PictureRect().bottom, s.Frame().bottom);
    Rect area;
    ASSERT_TRUE(s.FramedRect(&area));
    EXPECT_GE(area.left, 0);
    EXPECT_GE(area.top, 0);
    EXPECT_LE(area.right, static_cast<int32_t>(s.Current()->GetWidth()));
    EXPECT_LE(area.bottom, static_cast<int32_t>(s.Current()->GetHeight()));
}

class KeepingEditsTest : public EditorDialogTest {
protected:
    // A folder of two pictures (a.bmp, b.bmp); a.bmp (width x height) loaded
    // by a click, with one effect applied when `edited`.
    std::unique_ptr<CVexlorDlg> StartEditing(bool edited, int width = 300, int height = 200) {
        folder.WritePicture("a.bmp", width, height, kFormatBmp);
        folder.WritePicture("b.bmp", 150, 150, kFormatBmp);
        auto dlg = Start();
        OpenFolder(*dlg, folder.path);
        const auto& paths = dlg->m_session.PathList();
        const int slotA = !paths.empty() && paths[0] == folder.path + "a.bmp" ? 0 : 1;
        ClickSlot(*dlg, slotA);
        EXPECT_TRUE(dlg->m_session.IsLoaded());
        if (edited) dlg->ClickDlgButton(ButtonOf("反片"));
        return dlg;
    }

    ScratchFolder folder;
};

// ---- the strip and the home-page link need their press -------------------------------

TEST_F(KeepingEditsTest, ReleaseOverASlotLoadsOnlyAfterAPressOnThatSlot) {
    auto dlg = StartEditing(true);
    EditingSession& s = dlg->m_session;
    const CPicture* loaded = s.Loaded();
    const QPoint inFrame(346, 307);
    // A picture drag, a decoration drag, and a press on another slot, each
    // released over a thumbnail.
    Drag(*dlg, inFrame, SlotCentre(0));
    Drag(*dlg, inFrame, SlotCentre(1), Qt::RightButton);
    Drag(*dlg, SlotCentre(0), SlotCentre(1));
    SendMouse(dlg->ClientWidget(), QEvent::MouseButtonPress, QPoint(600, 400), Qt::LeftButton, Qt::LeftButton);
    SendMouse(dlg->ClientWidget(), QEvent::MouseButtonRelease, SlotCentre(1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(s.Loaded(), loaded);
    EXPECT_TRUE(s.CanUndo());
    EXPECT_FALSE(s.DraggingPicture());

    // A click on a slot still loads it, once the user lets the changes go.
    shell.QueueAnswer(true);
    ClickSlot(*dlg, 1);
    EXPECT_NE(s.Loaded(), loaded);
    EXPECT_FALSE(s.CanUndo());
}

TEST_F(KeepingEditsTest, HomePageLinkNeedsItsPress) {
    auto dlg = Start();
    const Rect label = dlg->GetDlgItemRect(1375);
    const QPoint onLabel(label.left + 3, label.top + 3);
    SendMouse(dlg->ClientWidget(), QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
    SendMouse(dlg->ClientWidget(), QEvent::MouseButtonRelease, onLabel, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(shell.browserLaunches.isEmpty());
    Click(*dlg, onLabel);
    EXPECT_EQ(shell.browserLaunches.size(), 1);
}

// ---- Escape and the ways out -------------------------------------------------------------

TEST_F(KeepingEditsTest, EscapeInTheZoomBoxPutsBackTheShownValueAndClosesNothing) {
    auto dlg = StartEditing(true);
    auto* edit = dlg->DlgItem<QLineEdit>(1013);
    edit->setText(QStringLiteral("25"));
    SendKey(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("100"));
    EXPECT_EQ(dlg->m_session.Zoom(), 100);
    SendKey(dlg->GetDlgItem(1376), Qt::Key_Escape);
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_FALSE(TemplateDialog::QuitPosted());
    EXPECT_TRUE(shell.questions.empty());
}

TEST_F(KeepingEditsTest, EveryWayOutAsksOnlyWhenThereAreUnexportedChanges) {
    enum Way { ExitButton, CloseMessage, SystemMenu, AltF4 };
    const struct {
        Way way;
        bool edited;
        bool answer;
        bool closes;
    } cases[] = {
        {ExitButton, false, false, true},   {ExitButton, true, false, false},   {ExitButton, true, true, true},
        {CloseMessage, false, false, true}, {CloseMessage, true, false, false}, {CloseMessage, true, true, true},
        {SystemMenu, true, false, false},   {SystemMenu, true, true, true},     {AltF4, true, false, false},
        {AltF4, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << c.way << " edited " << c.edited << " answer " << c.answer);
        TemplateDialog::ResetQuit();
        shell.questions.clear();
        auto dlg = StartEditing(c.edited);
        dlg->ClickDlgButton(1110);
        // The choice was written as it was made; what follows is the way out's.
        shell.settings.clear();
        if (c.edited) shell.QueueAnswer(c.answer);
        switch (c.way) {
            case ExitButton: dlg->ClickDlgButton(1002); break;
            case CloseMessage: dlg->SendCloseMessage(); break;
            case SystemMenu: dlg->SendSysCommand(SC_CLOSE); break;
            case AltF4: SendKey(dlg->GetDlgItem(1376), Qt::Key_F4, Qt::AltModifier); break;
        }
        ASSERT_EQ(shell.questions.size(), c.edited ? 1u : 0u);
        if (c.edited) {
            EXPECT_EQ(shell.questions[0].text, kQuitQuestion);
            EXPECT_EQ(shell.questions[0].title, QStringLiteral("霓影手机壁纸编辑器"));
        }
        const bool closed = dlg->IsEnded() || TemplateDialog::QuitPosted();
        EXPECT_EQ(closed, c.closes);
        // Settings are written on every way out that closes.
        EXPECT_EQ(shell.settings.value(QStringLiteral("ParaInfo/InitType")),
                  c.closes ? QStringLiteral("1110") : QString());
    }
}

TEST_F(KeepingEditsTest, AnExportedPictureLeavesWithoutAQuestion) {
    auto dlg = StartEditing(true);
    EXPECT_TRUE(dlg->m_session.IsModified());
    ScratchFolder out;
    shell.QueueSaveFile(QString::fromStdString(out.path + "wall.bmp"), QStringLiteral("手机壁纸 (*.bmp)"));
    dlg->ClickDlgButton(1001);
    ASSERT_TRUE(FileExists(out.path + "wall.bmp"));
    EXPECT_FALSE(dlg->m_session.IsModified());
    dlg->ClickDlgButton(1002);
    EXPECT_TRUE(shell.questions.empty());
    EXPECT_TRUE(TemplateDialog::QuitPosted());
}

// ---- a file that cannot be read ----------------------------------------------------------

TEST_F(KeepingEditsTest, UnreadableThumbnailKeepsTheSessionAndSaysSo) {
    folder.WriteText("broken.bmp", "a text file named like a picture");
    auto dlg = StartEditing(true);
    EditingSession& s = dlg->m_session;
    const CPicture* loaded = s.Loaded();
    const CPicture* current = s.Current();
    int brokenSlot = -1;
    for (int i = 0; i < 3; ++i)
        if (s.PathList()[i] == folder.path + "broken.bmp") brokenSlot = i;
    ASSERT_GE(brokenSlot, 0);
    ClickSlot(*dlg, brokenSlot);
    EXPECT_EQ(s.Loaded(), loaded);
    EXPECT_EQ(s.Current(), current);
    EXPECT_TRUE(s.CanUndo());
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, QStringLiteral("无法打开图片：broken.bmp"));

    // With nothing loaded, export says so before asking for a name.
    auto fresh = Start();
    OpenFolder(*fresh, folder.path);
    ClickSlot(*fresh, brokenSlot);
    EXPECT_FALSE(fresh->m_session.IsLoaded());
    const size_t dialogs = shell.dialogs.size();
    fresh->ClickDlgButton(1001);
    EXPECT_EQ(shell.messages.back().text, QStringLiteral("图像编辑区是空的,不能导出壁纸!"));
    EXPECT_EQ(shell.dialogs.size(), dialogs);
}

// ---- geometry after a quarter turn and after a size change -----------------------------------

TEST_F(KeepingEditsTest, TurnedPictureDraggedToEachEdgeShowsAnUnstretchedCrop) {
    auto dlg = StartEditing(false, 300, 260);
    EditingSession& s = dlg->m_session;
    const Rect before = s.PictureRect();
    dlg->ClickDlgButton(ButtonOf("向右旋转"));
    ASSERT_EQ(s.Current()->GetWidth(), 260u);
    EXPECT_EQ(s.Zoom(), 100);
    EXPECT_EQ(s.PictureRect().left, before.left);
    EXPECT_EQ(s.PictureRect().top, before.top);
    ExpectUnstretched(s);

    const QPoint centre(346, 307);
    const QPoint far[] = {{-300, 0}, {300, 0}, {0, -280}, {0, 180}, {-300, -280}, {300, 180}};
    for (const QPoint& by : far) {
        SCOPED_TRACE(testing::Message() << "drag by " << by.x() << "," << by.y());
        Drag(*dlg, centre, centre + by);
        ExpectUnstretched(s);
        const int fw = s.Frame().Width(), fh = s.Frame().Height();
        CPicture expected;
        expected.Copy(*s.Current(), true, true);
        const int l = s.Frame().left - s.PictureRect().left, t = s.Frame().top - s.PictureRect().top;
        expected.Crop(l, t, l + fw, t + fh);
        EXPECT_TRUE(geomtest::SamePixels(*s.FramedCopy(fw, fh), expected));
    }

    // Undo across the turn gives the loaded size back; redo turns it again.
    dlg->ClickDlgButton(kUndoCommandId);
    EXPECT_EQ(s.PictureRect().Width(), 300);
    ExpectUnstretched(s);
    dlg->ClickDlgButton(kRedoCommandId);
    EXPECT_EQ(s.PictureRect().Width(), 260);
    ExpectUnstretched(s);
}

TEST_F(KeepingEditsTest, TurnThatNoLongerCoversTheFrameRaisesTheZoomJustEnough) {
    auto dlg = Start();
    dlg->ClickDlgButton(1117);  // 101 x 80
    folder.WritePicture("wide.bmp", 200, 85, kFormatBmp);
    OpenFolder(*dlg, folder.path);
    ClickSlot(*dlg, 0);
    EditingSession& s = dlg->m_session;
    ASSERT_EQ(s.Current()->GetWidth(), 200u);
    dlg->ClickDlgButton(ButtonOf("向左旋转"));
    // 85 columns at 119 % are 101, the frame's width; at 118 % only 100.
    EXPECT_EQ(s.Zoom(), 119);
    EXPECT_EQ(dlg->GetDlgItemText(1013), QStringLiteral("119"));
    ExpectUnstretched(s);
}

TEST_F(KeepingEditsTest, SizeChangeAfterADragToTheFarCornerClampsAtOnce) {
    auto dlg = StartEditing(false, 300, 200);
    EditingSession& s = dlg->m_session;
    Drag(*dlg, QPoint(346, 307), QPoint(46, 127));
    EXPECT_EQ(s.PictureRect().right, s.Frame().right);
    EXPECT_EQ(s.PictureRect().bottom, s.Frame().bottom);
    for (int id : {1114, 1108, 1116, 1117, 1101}) {
        SCOPED_TRACE(id);
        dlg->ClickDlgButton(id);
        ExpectUnstretched(s);
    }
    // 200 rows cover the 310-row frame of 352 x 416 from 155 % on.
    dlg->ClickDlgButton(1116);
    EXPECT_EQ(s.Zoom(), 155);
}

// ---- the decoration list after a size change ---------------------------------------------------

TEST_F(KeepingEditsTest, DecorationListAndPreviewAgreeAfterASizeChange) {
    auto dlg = StartEditing(false);
    CMyComboBox& list = *dlg->m_cbBorder;
    const int ornament = list.findText(QStringLiteral("框饰1"));
    ASSERT_GE(ornament, 0);
    // A decoration of the user's that is not in the shell's resources stands
    // in for any loaded decoration: the list entry is what counts.
    auto border = std::make_unique<CPicture>();
    border->Create(20, 20, 24);
    const CPicture* kept = border.get();
    list.setCurrentIndex(ornament);
    dlg->m_session.SetBorder(std::move(border));
    dlg->ClickDlgButton(1108);
    EXPECT_EQ(dlg->m_session.Border(), kept);
    EXPECT_EQ(list.GetSelText(), QStringLiteral("框饰1"));

    // No decoration: the list shows 无装饰 and the preview has none.
    list.setCurrentIndex(0);
    dlg->m_session.SetBorder(nullptr);
    dlg->ClickDlgButton(1110);
    EXPECT_EQ(dlg->m_session.Border(), nullptr);
    EXPECT_EQ(list.GetSelText(), QStringLiteral("无装饰"));
}

}  // namespace
