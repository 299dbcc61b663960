// SPDX-License-Identifier: MIT
// The editor dialog: placement, start-up from the settings, the three ways
// to end, Enter in the zoom edit, destroy, and the skinned caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <memory>

#include "editor/VexlorDlg.h"
#include "editor/support/EditorDriver.h"
#include "platform/FakeShell.h"
#include "ui/AboutDlgTemplate.h"

namespace {

// The fake shell keys its settings as section/name, so the size choice is found under
// "ParaInfo/InitType".
const QString kSection = QStringLiteral("ParaInfo");

// sendEvent delivers at once, so the handlers have run by the time this returns and the event can
// live on the stack. pos is in w's own coordinates. button is the one that caused the event, while
// buttons is the state after it, which is why a release passes NoButton there.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Click(QWidget* w, QPoint pos) {
    SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void SendKey(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

std::unique_ptr<CPicture> SmallPicture() {
    auto p = std::make_unique<CPicture>();
    p->Create(300, 200, 24);
    return p;
}

// The same fixture as the other dialog tests: the scripted shell, and nested
// modal dialogs recorded instead of run.
using EditorTest = editortest::EditorDialogTest;

TEST_F(EditorTest, WindowAndKeyControlsArePlaced) {
    auto dlg = Start();
    EXPECT_EQ(dlg->size(), QSize(742, 545));
    // The client area leaves 5 pixels at the left, right and bottom and 28 at the top: 737 - 5 =
    // 732 wide and 540 - 28 = 512 high.
    EXPECT_EQ(dlg->ClientRectInWindow(), Rect(5, 28, 737, 540));
    EXPECT_EQ(dlg->GetClientRect(), Rect(0, 0, 732, 512));
    EXPECT_EQ(dlg->GetDlgItemRect(1055), Rect(170, 132, 523, 483));
    ASSERT_NE(dlg->m_cbBorder, nullptr);
    ASSERT_NE(dlg->m_btnUndo, nullptr);
    for (CMyButton* b : dlg->m_btnEffect) EXPECT_NE(b, nullptr);
    EXPECT_EQ(dlg->GetDlgItem(1231), reinterpret_cast<QWidget*>(dlg->m_btnUndo));
}

TEST_F(EditorTest, FirstStartUsesTheDefaults) {
    auto dlg = Start();
    EXPECT_TRUE(dlg->IsDlgButtonChecked(1101));
    EXPECT_EQ(dlg->m_session.SizeId(), 1101);
    EXPECT_EQ(dlg->GetDlgItemText(1013), QStringLiteral("0"));
    EXPECT_TRUE(dlg->m_session.Folder().empty());
    EXPECT_EQ(dlg->m_session.ScreenWidth(), 128);
    EXPECT_FALSE(dlg->GetDlgItem(1005)->isEnabled());
    EXPECT_FALSE(dlg->GetDlgItem(1009)->isEnabled());
    // Nothing to undo or redo before a picture is loaded.
    EXPECT_FALSE(dlg->GetDlgItem(1231)->isEnabled());
    EXPECT_FALSE(dlg->GetDlgItem(1232)->isEnabled());
    // Nothing loaded: "+" and an effect change nothing.
    dlg->SendCommand(1004);
    dlg->SendCommand(1201);
    EXPECT_EQ(dlg->m_session.Current(), nullptr);
    // The zoom field starts at 0 with no picture, so one step up gives 1.
    EXPECT_EQ(dlg->m_session.Zoom(), 1);  // "+" still counts, as the canvas rules say
}

// 1108 and 1117 are accepted as stored. A number outside the accepted sizes, such as 1120 or 5,
// and text that is no number both fall back to 1101, the same choice a first start makes.
TEST_F(EditorTest, StoredSettingsAreRestoredAndBadSizesReplaced) {
    const struct {
        const char* stored;
        int expected;
    } cases[] = {{"1108", 1108}, {"1117", 1117}, {"1120", 1101}, {"5", 1101}, {"junk", 1101}};
    for (const auto& c : cases) {
        shell.settings[kSection + QStringLiteral("/InitType")] = QString::fromUtf8(c.stored);
        auto dlg = Start();
        EXPECT_EQ(dlg->m_session.SizeId(), c.expected) << c.stored;
        EXPECT_TRUE(dlg->IsDlgButtonChecked(c.expected)) << c.stored;
    }
}

TEST_F(EditorTest, CloseWritesTheSettingsAndTheNextStartRestoresThem) {
    shell.settings[kSection + QStringLiteral("/InitDir")] = QStringLiteral("/nonexistent/图片/");
    {
        auto dlg = Start();
        // The stored folder is kept as it stands even though it does not exist, and closing writes
        // it back unchanged.
        EXPECT_EQ(dlg->m_session.Folder(), "/nonexistent/图片/");
        dlg->ClickDlgButton(1108);
        dlg->SendCloseMessage();
        EXPECT_TRUE(dlg->IsEnded());
        EXPECT_EQ(dlg->Result(), IDCANCEL);
    }
    EXPECT_EQ(shell.settings.value(kSection + QStringLiteral("/InitType")), QStringLiteral("1108"));
    EXPECT_EQ(shell.settings.value(kSection + QStringLiteral("/InitDir")), QStringLiteral("/nonexistent/图片/"));
    auto again = Start();
    EXPECT_TRUE(again->IsDlgButtonChecked(1108));
    EXPECT_EQ(again->m_session.ScreenWidth(), 176);
    EXPECT_EQ(again->m_session.ScreenHeight(), 208);
}

TEST_F(EditorTest, EscapeKeepsTheEditorAndExitWritesTheSettings) {
    auto dlg = Start();
    dlg->ClickDlgButton(1110);
    // The choice is written as it is made; Escape ends nothing, so writes
    // nothing more.
    const int writes = shell.settingsWrites;
    SendKey(dlg->GetDlgItem(1376), Qt::Key_Escape);
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_EQ(shell.settingsWrites, writes);
    dlg->ClickDlgButton(1002);  // "退出"
    // Exit is seen here as a posted quit, whereas the close message in the test above is seen
    // through IsEnded and Result.
    EXPECT_TRUE(TemplateDialog::QuitPosted());
    EXPECT_EQ(shell.settings.value(kSection + QStringLiteral("/InitType")), QStringLiteral("1110"));
}

TEST_F(EditorTest, ModalRunEndsThroughTheCloseCell) {
    // The hook must be set before DoModal, since its click on the close cell is what ends the run.
    // The click goes to the dialog itself and not to its client widget, because the cell belongs
    // to the window's caption.
    TemplateDialog::SetModalHook([](TemplateDialog& d) {
        auto& editor = static_cast<CVexlorDlg&>(d);
        const QPoint cell = QPoint(editor.CloseCell().left + 5, editor.CloseCell().top + 5);
        Click(&editor, cell);
    });
    CVexlorDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.IsDestroyed());
    EXPECT_TRUE(shell.HasSetting(kSection, QStringLiteral("InitType")));
}

TEST_F(EditorTest, EnterInTheZoomEditAppliesItAndKeepsTheDialogOpen) {
    auto dlg = Start();
    dlg->BeginEditing(SmallPicture());
    // Loading a 300 x 200 picture sets the zoom field to 100, so the 150 typed next is a real
    // change.
    EXPECT_EQ(dlg->GetDlgItemText(1013), QStringLiteral("100"));
    auto* edit = dlg->DlgItem<QLineEdit>(1013);
    edit->setText(QStringLiteral("150"));
    SendKey(edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_EQ(dlg->m_session.Zoom(), 150);

    // Not a number: reported, the zoom stays.
    edit->setText(QString());
    SendKey(edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_EQ(dlg->m_session.Zoom(), 150);
    // Exactly one message over both key presses shows that the valid 150 was taken silently and
    // only the empty text was reported.
    ASSERT_EQ(shell.messages.size(), 1u);
}

TEST_F(EditorTest, LoadingStartsTheRingAndDestroyFreesEveryPicture) {
    auto dlg = Start();
    dlg->BeginEditing(SmallPicture());
    // The reference stays usable after DestroyWindow because dlg still owns the dialog object that
    // holds the session.
    EditingSession& s = dlg->m_session;
    ASSERT_NE(s.Current(), nullptr);
    // The first history slot and the current picture are the same object, while the loaded picture
    // is a separate one. Slot 0 therefore must not be freed a second time through Current.
    EXPECT_EQ(s.History().Slot(0), s.Current());
    EXPECT_NE(s.Current(), s.Loaded());
    EXPECT_FALSE(dlg->GetDlgItem(1231)->isEnabled());
    EXPECT_FALSE(dlg->GetDlgItem(1232)->isEnabled());
    dlg->SendCommand(1203);  // "反片"
    EXPECT_TRUE(dlg->GetDlgItem(1231)->isEnabled());
    // Gives the session a border, so the null check after the destroy proves a release and not
    // just a border that was never set.
    s.SetBorder(std::make_unique<CPicture>());
    ASSERT_NE(s.Border(), nullptr);
    dlg->DestroyWindow();
    EXPECT_EQ(s.Loaded(), nullptr);
    EXPECT_EQ(s.Current(), nullptr);
    EXPECT_EQ(s.Border(), nullptr);
    EXPECT_EQ(s.Preview(), nullptr);
    for (int i = 0; i < EditingSession::kThumbCount; ++i) EXPECT_EQ(s.Thumb(i), nullptr);
    for (int i = 0; i < EditingSession::kHistorySize; ++i) EXPECT_EQ(s.History().Slot(i), nullptr);
}

TEST_F(EditorTest, SizeLabelClicksItsRadio) {
    auto dlg = Start();
    // The label is a control of its own, and the point is relative to the label's corner. Clicking
    // it must have the full effect of choosing radio 1113, including the session's new screen
    // size.
    Click(dlg->GetDlgItem(1068), QPoint(2, 2));  // "240*320"
    EXPECT_TRUE(dlg->IsDlgButtonChecked(1113));
    EXPECT_EQ(dlg->m_session.SizeId(), 1113);
    EXPECT_EQ(dlg->m_session.ScreenHeight(), 320);
}

TEST_F(EditorTest, CaptionCellsHoverAndAct) {
    auto dlg = Start();
    const Rect minimize = dlg->MinimizeCell(), about = dlg->AboutCell(), sponsor = dlg->SponsorLink();
    ASSERT_FALSE(minimize.IsEmpty());
    ASSERT_FALSE(about.IsEmpty());
    ASSERT_FALSE(sponsor.IsEmpty());
    // All inside the caption band, clear of each other.
    for (const Rect& r : {dlg->CloseCell(), minimize, about, sponsor}) {
        EXPECT_GE(r.top, 0);
        // The bottom edge is exclusive, so a cell may end exactly at the band's height.
        EXPECT_LE(r.bottom, kCyCaption + kCyFrame);
    }
    EXPECT_TRUE(sponsor.Intersected(about).IsEmpty());

    auto centre = [](const Rect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    SendMouse(dlg.get(), QEvent::MouseMove, centre(minimize), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(dlg->HoveredCell(), skin::CaptionCell::Minimize);
    // Moving to a point outside the cells must clear the hover, not leave the last cell lit.
    SendMouse(dlg.get(), QEvent::MouseMove, QPoint(60, 10), Qt::NoButton, Qt::NoButton);  // the title
    EXPECT_EQ(dlg->HoveredCell(), skin::CaptionCell::None);

    Click(dlg.get(), centre(about));
    EXPECT_EQ(modalRuns, std::vector<int>{IDD_ABOUTBOX});
    Click(dlg.get(), centre(sponsor));
    ASSERT_EQ(shell.browserLaunches.size(), 1u);
    Click(dlg.get(), QPoint(60, 10));  // the title itself does nothing
    // Both counts stay at the one left by the earlier clicks, so the title opened neither the
    // About box nor the browser.
    EXPECT_EQ(modalRuns.size(), 1u);
    EXPECT_EQ(shell.browserLaunches.size(), 1u);
    EXPECT_FALSE(dlg->IsEnded());
}

TEST_F(EditorTest, SystemMenuEndsWithTheAboutItem) {
    auto dlg = Start();
    const auto& items = dlg->GetSystemMenu().Items();
    // Must stop the test here: size() is unsigned, so with fewer than two items size() - 2 would
    // wrap to a huge index.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2].id, 0);  // separator
    EXPECT_EQ(items.back().id, IDM_ABOUTBOX);
    EXPECT_EQ(items.back().text, QStringLiteral("关于 Vexlor(&A)..."));
    // The menu command must reach the same About dialog as the caption cell; the fixture records
    // its id instead of running it.
    dlg->SendSysCommand(IDM_ABOUTBOX);
    EXPECT_EQ(modalRuns, std::vector<int>{IDD_ABOUTBOX});
}

TEST_F(EditorTest, HomePageLabelOpensTheHomePageOnRelease) {
    auto dlg = Start();
    const Rect label = dlg->GetDlgItemRect(1375);
    // The label's rectangle is in client coordinates, so the click goes to the client widget.
    // Click sends a press and a release, and the pair must launch the browser once, not twice.
    Click(dlg->ClientWidget(), QPoint(label.left + 3, label.top + 3));
    ASSERT_EQ(shell.browserLaunches.size(), 1u);
    EXPECT_EQ(shell.browserLaunches[0], dlg->GetDlgItemText(1375));
}

TEST_F(EditorTest, ExportWithNothingLoadedSaysSo) {
    auto dlg = Start();
    dlg->SendCommand(1001);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, QStringLiteral("图像编辑区是空的,不能导出壁纸!"));
    EXPECT_EQ(shell.messages[0].title, QStringLiteral("霓影手机壁纸编辑器"));
    // No file dialog was recorded, so the empty editor is noticed before the user is asked for a
    // file name.
    EXPECT_TRUE(shell.dialogs.empty());
}

}  // namespace
