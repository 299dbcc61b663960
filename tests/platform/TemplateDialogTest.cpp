// SPDX-License-Identifier: MIT
// The dialog base class: controls from the template, the command table,
// notifications, mouse input without capture, the dialog keys, data
// exchange, the caption press and the modal run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "editor/VexlorDlgTemplate.h"
#include "platform/Controls.h"
#include "platform/FakeShell.h"
#include "platform/TemplateDialog.h"

namespace {

// A dialog on the editor's template that records what reaches its handlers.
class Recorder : public TemplateDialog {
public:
    Recorder() : TemplateDialog(EditorDialogTemplate()) {
        OnCommandRange(1101, 1120, &Recorder::OnSize);
        // The ranges overlap from 1101 to 1117, and there the entry made first must win: command
        // 1113 has to reach OnSize. With the two lines swapped it would go to OnLabel, which would
        // click 1158 instead.
        OnCommandRange(1056, 1117, &Recorder::OnLabel);
        OnNotifyCode(1054, Notify::SelEndOk, &Recorder::OnComboAccepted);
        OnNotifyCode(1376, Notify::EditChange, &Recorder::OnSearchChanged);
        OnCommandId(1003, &Recorder::OnMinus);
    }

    std::vector<std::string> log;
    // Creating the dialog writes this into field 1013. It is a value the tests can tell from zero
    // and from what they type.
    int value = 7;
    int destroyed = 0;
    bool replaceKeysInSearch = false;

    void OnSize(int id) { log.push_back("size " + std::to_string(id)); }
    // A label clicks the radio button 45 ids above it: 1068 leads to 1113. It logs nothing itself,
    // so what appears in the log comes from the radio's own command.
    void OnLabel(int id) { ClickDlgButton(id + 45); }
    void OnComboAccepted() { log.push_back("combo"); }
    void OnSearchChanged() { log.push_back("search " + GetDlgItemText(1376).toStdString()); }
    void OnMinus() { log.push_back("minus"); }

    // Expose the non-client entry points to the tests.
    using TemplateDialog::mouseMoveEvent;

protected:
    // The one exchange serves both directions: the number goes to the field when the dialog opens
    // and comes back with UpdateData(true) or OK.
    void DoDataExchange(DataExchange& dx) override { DDX_Text(dx, 1013, value); }
    void OnLButtonDown(unsigned, Point p) override { log.push_back(Where("ldown", p)); }
    void OnLButtonUp(unsigned, Point p) override { log.push_back(Where("lup", p)); }
    void OnMouseMove(unsigned flags, Point p) override {
        // The flags tell a move with the left button held from a plain one, and the log keeps them
        // apart as "drag" and "move".
        log.push_back(Where(flags & MK_LBUTTON ? "drag" : "move", p));
    }
    bool OnMouseWheel(unsigned, int delta, Point) override {
        log.push_back("wheel " + std::to_string(delta));
        return true;
    }
    bool PreTranslateMessage(KeyMessage& msg) override {
        // The message is changed in place, and the false returned below lets it go on to the
        // control as the new key. A key that is already a backspace is left alone.
        if (replaceKeysInSearch && msg.targetId == 1376 && msg.virtualKey != VK_BACK) msg.virtualKey = VK_BACK;
        return false;
    }
    void OnNcLButtonDown(int hit, Point p) override { log.push_back(Where("nc" + std::to_string(hit), p)); }
    // Counted and not logged, because the tests ask whether it runs exactly once.
    void OnDestroy() override { ++destroyed; }

private:
    static std::string Where(const std::string& what, Point p) {
        return what + " " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
};

// Hands the event straight to the given widget, whatever lies at that position, and returns once
// it is handled, so the log can be read at once. As in Qt, button is the one that changed and
// buttons are those held afterwards: a release passes NoButton for the latter.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Sends a press without a release. The text is what an edit field would insert, so keys that type
// something need it as well as the key code.
void SendKey(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
}

class TemplateDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The posted quit is shared by all dialogs: one left from an earlier test would end a
        // modal run here.
        TemplateDialog::ResetQuit();
        ASSERT_TRUE(dlg.Create());
    }
    // The hook is static too and would otherwise act on the dialogs of later tests.
    void TearDown() override { TemplateDialog::SetModalHook(nullptr); }
    FakeShell shell;
    ScopedShell useShell{&shell};
    // Declared last and so destroyed first, while the fake shell is still in use and can take any
    // call the dialog makes on its way out.
    Recorder dlg;
};

TEST_F(TemplateDialogTest, ControlsLandWhereTheTemplateSays) {
    EXPECT_EQ(dlg.GetClientRect(), Rect(0, 0, 732, 512));
    // The client area lies 5 pixels in from the left and 28 down. With 5 more at the right and the
    // bottom that gives 5 + 732 + 5 = 742 and 28 + 512 + 5 = 545.
    EXPECT_EQ(dlg.width(), 742);
    EXPECT_EQ(dlg.height(), 545);
    EXPECT_EQ(dlg.ClientRectInWindow(), Rect(5, 28, 737, 540));
    EXPECT_EQ(dlg.GetDlgItemRect(1055), Rect(170, 132, 523, 483));
    EXPECT_FALSE(dlg.GetDlgItem(1005)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1011)->isHidden());
    EXPECT_EQ(dlg.GetDlgItemText(1113), QStringLiteral("240*320"));
    EXPECT_EQ(dlg.GetDlgItemText(1377), QStringLiteral("搜索"));
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
}

TEST_F(TemplateDialogTest, LabelClickReachesTheRadioThroughTheTable) {
    QWidget* label = dlg.GetDlgItem(1068);
    SendMouse(label, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    SendMouse(label, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(dlg.IsDlgButtonChecked(1113));
    // A single entry shows the whole path: the click on label 1068 ran OnLabel, which clicked
    // radio 1113, whose command ran OnSize.
    EXPECT_EQ(dlg.log, std::vector<std::string>{"size 1113"});
    // A press that leaves the label before the release is no click.
    dlg.log.clear();
    SendMouse(label, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    SendMouse(label, QEvent::MouseButtonRelease, QPoint(300, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(dlg.log.empty());
}

TEST_F(TemplateDialogTest, RadiosAreExclusiveAndCheckRadioButtonClearsTheRest) {
    dlg.CheckRadioButton(1101, 1120, 1108);
    dlg.ClickDlgButton(1102);
    EXPECT_TRUE(dlg.IsDlgButtonChecked(1102));
    EXPECT_FALSE(dlg.IsDlgButtonChecked(1108));
    // Clearing the chosen radio must leave the group with no choice at all, a state that clicks
    // alone cannot reach.
    dlg.CheckDlgButton(1102, false);
    for (int id = 1101; id <= 1117; ++id) EXPECT_FALSE(dlg.IsDlgButtonChecked(id)) << id;
}

TEST_F(TemplateDialogTest, NotificationsByCode) {
    auto* combo = dlg.DlgItem<QComboBox>(1054);
    // Filling an empty QComboBox already selects its first entry, and the next line moves to the
    // second. Neither change may reach the log.
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo->setCurrentIndex(1);                      // a program change is no acceptance
    emit combo->activated(1);                       // the user closing the list on the selected entry is
    dlg.SetDlgItemText(1376, QStringLiteral("x"));  // an edit reports program changes too
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"combo", "search x"}));
}

TEST_F(TemplateDialogTest, MouseOverTheClientAreaButNotOverControls) {
    QWidget* client = dlg.ClientWidget();
    // Over group box 1055: it lets mouse input through.
    SendMouse(client, QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
    // Qt keeps sending to the pressed widget; what lies over a control or
    // outside is dropped, as without capture.
    const QPoint overMinus = dlg.GetDlgItem(1003)->geometry().center();
    SendMouse(client, QEvent::MouseMove, overMinus, Qt::NoButton, Qt::LeftButton);
    SendMouse(client, QEvent::MouseMove, QPoint(-3, 40), Qt::NoButton, Qt::LeftButton);
    SendMouse(client, QEvent::MouseMove, QPoint(310, 305), Qt::NoButton, Qt::LeftButton);
    SendMouse(client, QEvent::MouseButtonRelease, QPoint(800, 40), Qt::LeftButton, Qt::NoButton);
    // Two of the five events are left: the move over the button, the one at x = -3 and the release
    // at x = 800, beyond the client width of 732, are dropped.
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"ldown 300,300", "drag 310,305"}));
    // A release over a label that takes no input is seen.
    dlg.log.clear();
    const QPoint overHomePage = dlg.GetDlgItem(1375)->geometry().topLeft() + QPoint(2, 2);
    SendMouse(client, QEvent::MouseButtonRelease, overHomePage, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(dlg.log.size(), 1u);
}

TEST_F(TemplateDialogTest, OneWheelStepPerEventWhateverItsSize) {
    // A wheel notch is 120. Three notches in one event still give a single step, a fraction of a
    // notch gives a whole one with its sign, and zero gives none, so three events leave two
    // entries.
    for (int dy : {360, -15, 0}) {
        QWheelEvent e(QPointF(300, 300), QPointF(300, 300), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(dlg.ClientWidget(), &e);
    }
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"wheel 120", "wheel -120"}));
}

TEST_F(TemplateDialogTest, EscapeCancels) {
    // The key goes to the search field, not to the dialog: the dialog keys must work while a
    // control has the focus.
    SendKey(dlg.GetDlgItem(1376), Qt::Key_Escape);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.Result(), IDCANCEL);
}

TEST_F(TemplateDialogTest, EnterConfirmsThroughOnOkWhichReadsTheFields) {
    dlg.SetDlgItemText(1013, QStringLiteral("42"));
    SendKey(dlg.GetDlgItem(1376), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.Result(), IDOK);
    // The number was 7 until now. It can only be 42 if confirming has read the fields back.
    EXPECT_EQ(dlg.value, 42);
}

TEST_F(TemplateDialogTest, EnterOnAFocusedButtonClicksIt) {
    SendKey(dlg.GetDlgItem(1003), Qt::Key_Return, QStringLiteral("\r"));
    // The focused button takes Enter for itself, so the dialog must stay open.
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(dlg.log, std::vector<std::string>{"minus"});
}

TEST_F(TemplateDialogTest, DataExchangeReportsANonNumberAndKeepsTheField) {
    EXPECT_EQ(dlg.GetDlgItemText(1013), QStringLiteral("7"));  // written by OnInitDialog
    const struct {
        const char* text;
        bool ok;
        // The cases build on each other: a refused text keeps the number of the last accepted one.
        // The final text does not fit an int, so -4 from the case before it stays.
        int value;
    } cases[] = {{"", false, 7}, {"12a", false, 7}, {" 35 ", true, 35}, {"-4", true, -4}, {"99999999999", false, -4}};
    for (const auto& c : cases) {
        shell.messages.clear();
        dlg.SetDlgItemText(1013, QString::fromUtf8(c.text));
        EXPECT_EQ(dlg.UpdateData(true), c.ok) << c.text;
        EXPECT_EQ(dlg.value, c.value) << c.text;
        // A refused text is reported once through the shell, an accepted one not at all. The
        // messages are cleared for each case, so the count is that case's own.
        EXPECT_EQ(shell.messages.size(), c.ok ? 0u : 1u) << c.text;
    }
}

TEST_F(TemplateDialogTest, PreTranslateCanReplaceAKey) {
    dlg.replaceKeysInSearch = true;
    auto* edit = dlg.DlgItem<QLineEdit>(1376);
    edit->setText(QStringLiteral("ab"));
    // Backspace deletes to the left of the cursor. At position 2 it takes the b, and an x that
    // still got through would show in the text.
    edit->setCursorPosition(2);
    SendKey(edit, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

TEST(TemplateEdit, TypingLimitInGbkBytesNeverCutsProgramText) {
    TemplateEdit edit;
    edit.SetLimitBytes(10);
    edit.setText(QStringLiteral("霓影手机壁纸编辑器"));  // 18 bytes stay
    // Nine characters of two GBK bytes each: the limit of 10 holds for typing and not for setText.
    EXPECT_EQ(edit.text().size(), 9);
    // Moves the cursor to the end and leaves nothing selected, so that an insertion replaces
    // nothing and its bytes are all added.
    edit.end(false);
    EXPECT_FALSE(edit.AcceptsInsertion(QStringLiteral("a")));
    edit.setText(QStringLiteral("霓影手机"));  // 8 bytes
    edit.end(false);
    EXPECT_TRUE(edit.AcceptsInsertion(QStringLiteral("ab")));
    EXPECT_TRUE(edit.AcceptsInsertion(QStringLiteral("壁")));
    // The field holds 8 bytes. Two letters or one Chinese character bring it to the limit of 10,
    // while a character and a letter together would make 11.
    EXPECT_FALSE(edit.AcceptsInsertion(QStringLiteral("壁a")));
    edit.selectAll();
    // The selected text would be replaced, so its bytes do not count: five characters make exactly
    // 10.
    EXPECT_TRUE(edit.AcceptsInsertion(QStringLiteral("霓影手机壁")));

    TemplateEdit digits;
    digits.SetDigitsOnly(true);
    EXPECT_TRUE(digits.AcceptsInsertion(QStringLiteral("0129")));
    EXPECT_FALSE(digits.AcceptsInsertion(QStringLiteral("-")));
}

TEST_F(TemplateDialogTest, CaptionPressActsOnReleaseUnlessItMovedTheWindow) {
    SendMouse(&dlg, QEvent::MouseButtonPress, QPoint(300, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(dlg.log.empty());
    SendMouse(&dlg, QEvent::MouseButtonRelease, QPoint(302, 11), Qt::LeftButton, Qt::NoButton);
    // The position logged is that of the press, not of the release two pixels further on. So small
    // a movement still counts as a click.
    EXPECT_EQ(dlg.log, std::vector<std::string>{"nc2 300,10"});

    dlg.log.clear();
    const QPoint before = dlg.pos();
    SendMouse(&dlg, QEvent::MouseButtonPress, QPoint(300, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&dlg, QEvent::MouseMove, QPoint(360, 50), Qt::NoButton, Qt::LeftButton);
    SendMouse(&dlg, QEvent::MouseButtonRelease, QPoint(360, 50), Qt::LeftButton, Qt::NoButton);
    // Once the press has moved the window, the release is the end of a drag and reports no caption
    // press.
    EXPECT_TRUE(dlg.log.empty());
    EXPECT_NE(dlg.pos(), before);
}

TEST_F(TemplateDialogTest, ModalRunEndsWithItsResultAndDestroysOnce) {
    // The hook acts inside the modal run. It ends the dialog at once, as no user is there to do
    // so.
    TemplateDialog::SetModalHook([](TemplateDialog& d) { d.EndDialog(IDOK); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.destroyed, 1);
    // Destroying the dialog again must not run OnDestroy a second time.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.destroyed, 1);
}

TEST(TemplateDialogQuit, PostQuitEndsTheRunningDialogWithMinusOne) {
    TemplateDialog::ResetQuit();
    Recorder dlg;
    TemplateDialog::SetModalHook([](TemplateDialog&) { TemplateDialog::PostQuitMessage(3); });
    // The hook never ends the dialog itself: the posted quit does, and DoModal gives -1, apart
    // from the results of the buttons. The exit code 3 is kept separately.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(TemplateDialog::QuitPosted());
    EXPECT_EQ(TemplateDialog::QuitExitCode(), 3);
    // This test does not use the fixture, so it must clear the shared hook and the posted quit
    // itself.
    TemplateDialog::SetModalHook(nullptr);
    TemplateDialog::ResetQuit();
}

TEST_F(TemplateDialogTest, WindowManagerCloseIsTheCloseMessage) {
    dlg.close();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.Result(), IDCANCEL);
}

TEST_F(TemplateDialogTest, SystemMenuHasTheWindowCommands) {
    std::vector<int> ids;
    for (const auto& item : dlg.GetSystemMenu().Items()) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<int>{SC_RESTORE, SC_MOVE, SC_MINIMIZE, SC_CLOSE}));
    // The menu command ends the dialog with the same result as Escape and the window manager's
    // close.
    dlg.SendSysCommand(SC_CLOSE);
    EXPECT_EQ(dlg.Result(), IDCANCEL);
}

}  // namespace
