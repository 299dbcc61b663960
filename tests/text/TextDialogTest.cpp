// SPDX-License-Identifier: MIT
// The text dialog as a user meets it: every key in the number fields and the
// text field, the preview that shows what 确 定 writes, the preview clear of
// the group box's caption, and the lists' search and rows.
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QScrollBar>

#include "platform/Controls.h"
#include "text/support/TextDialogDriver.h"

namespace {

// Control ids the tests share. By the Tab rows below, the focus runs from kFace to kSize, kAngle
// and kColour.
constexpr int kText = 1032, kFace = 1033, kSize = 1035, kAngle = 1073, kColour = 1034, kUnderline = 1040;
// Stands both for "no result yet" and for "no focus to check", so it must differ from IDOK,
// IDCANCEL and every control id used here.
constexpr int kStillOpen = 0;
// PixelColor lists blue first, as {255, 0, 0, 0} for blue further down shows; with blue and red
// equal, this colour reads the same in either order.
const PixelColor kBackground{40, 160, 40, 0};

// One key press; a row may leave out the modifiers for a plain key.
struct Key {
    int key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// A control's value: an edit's or a box's text, a check box's state.
QString ValueOf(const CDlgText& t, int id) {
    // A check box is read by its state, which lets the table hold its value as a string like the
    // others.
    if (id == kUnderline) return t.IsDlgButtonChecked(id) ? QStringLiteral("checked") : QStringLiteral("clear");
    return t.GetDlgItemText(id);
}

// Each row gets a freshly opened dialog, puts a value in one control with the caret at its end,
// presses the keys, then compares the dialog's result, the focus and that same control's value. A
// refused key therefore shows as an unchanged value with the focus still in place.
TEST_F(TextDialogTest, KeysDoTheirUsualWorkAndNumberFieldsTakeDigitsOnly) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, pad = Qt::KeypadModifier;
    const struct Row {
        const char* name;
        int start;
        // For the check box this only records the state it opens with; it is not written to the
        // control.
        const char16_t* startValue;
        std::vector<Key> keys;
        int focusAfter;  // kStillOpen when the dialog has ended
        const char16_t* valueAfter;
        int result;
    } rows[] = {
        {"angle: a letter is refused", kAngle, u"35", {{Qt::Key_A}}, kAngle, u"35", kStillOpen},
        {"angle: the minus sign is refused", kAngle, u"35", {{Qt::Key_Minus}}, kAngle, u"35", kStillOpen},
        {"angle: a digit", kAngle, u"35", {{Qt::Key_9}}, kAngle, u"359", kStillOpen},
        {"angle: a keypad digit", kAngle, u"35", {{Qt::Key_7, pad}}, kAngle, u"357", kStillOpen},
        {"angle: Shift alone", kAngle, u"35", {{Qt::Key_Shift, shift}}, kAngle, u"35", kStillOpen},
        {"angle: Left, then a digit", kAngle, u"35", {{Qt::Key_Left}, {Qt::Key_1}}, kAngle, u"315", kStillOpen},
        {"angle: Home, Delete", kAngle, u"35", {{Qt::Key_Home}, {Qt::Key_Delete}}, kAngle, u"5", kStillOpen},
        {"angle: Home, End, Backspace",
         kAngle,
         u"35",
         {{Qt::Key_Home}, {Qt::Key_End}, {Qt::Key_Backspace}},
         kAngle,
         u"3",
         kStillOpen},
        {"angle: Ctrl+A, Delete", kAngle, u"35", {{Qt::Key_A, ctrl}, {Qt::Key_Delete}}, kAngle, u"", kStillOpen},
        {"angle: copy and paste up to three digits",
         kAngle,
         u"35",
         {{Qt::Key_A, ctrl}, {Qt::Key_C, ctrl}, {Qt::Key_End}, {Qt::Key_V, ctrl}},
         kAngle,
         u"353",
         kStillOpen},
        {"angle: Tab", kAngle, u"35", {{Qt::Key_Tab}}, kColour, u"35", kStillOpen},
        {"angle: Shift+Tab", kAngle, u"35", {{Qt::Key_Backtab, shift}}, kSize, u"35", kStillOpen},
        {"angle: Enter", kAngle, u"35", {{Qt::Key_Return}}, kStillOpen, u"35", IDOK},
        {"angle: Escape", kAngle, u"35", {{Qt::Key_Escape}}, kStillOpen, u"35", IDCANCEL},
        {"size: a letter is refused", kSize, u"1", {{Qt::Key_X}}, kSize, u"1", kStillOpen},
        {"size: a digit", kSize, u"1", {{Qt::Key_2}}, kSize, u"12", kStillOpen},
        {"size: Backspace", kSize, u"12", {{Qt::Key_Backspace}}, kSize, u"1", kStillOpen},
        {"size: Tab", kSize, u"12", {{Qt::Key_Tab}}, kAngle, u"12", kStillOpen},
        {"size: Shift+Tab", kSize, u"12", {{Qt::Key_Backtab, shift}}, kFace, u"12", kStillOpen},
        {"size: Enter", kSize, u"12", {{Qt::Key_Return}}, kStillOpen, u"12", IDOK},
        {"size: Escape", kSize, u"12", {{Qt::Key_Escape}}, kStillOpen, u"12", IDCANCEL},
        {"text: letters", kText, u"ab", {{Qt::Key_X}, {Qt::Key_Minus}}, kText, u"abx-", kStillOpen},
        {"text: Left, Delete", kText, u"ab", {{Qt::Key_Left}, {Qt::Key_Delete}}, kText, u"a", kStillOpen},
        {"text: Enter", kText, u"ab", {{Qt::Key_Enter, pad}}, kStillOpen, u"ab", IDOK},
        {"text: Escape", kText, u"ab", {{Qt::Key_Escape}}, kStillOpen, u"ab", IDCANCEL},
        {"check box: Space", kUnderline, u"clear", {{Qt::Key_Space}}, kUnderline, u"checked", kStillOpen},
        {"check box: Enter", kUnderline, u"clear", {{Qt::Key_Return}}, kStillOpen, u"clear", IDOK},
        {"check box: Escape", kUnderline, u"clear", {{Qt::Key_Escape}}, kStillOpen, u"clear", IDCANCEL},
        {"face list: Escape", kFace, u"Gamma", {{Qt::Key_Escape}}, kStillOpen, u"Gamma", IDCANCEL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDlgText& t = Open(120, 90);
        // The check box keeps the state it opened with, so its rows rely on underline being off in
        // a new dialog.
        if (row.start != kUnderline) t.SetDlgItemText(row.start, QString::fromUtf16(row.startValue));
        QWidget* control = t.GetDlgItem(row.start);
        control->setFocus();
        // The caret goes to the end with nothing selected, because the expected values count on
        // it: 9 after "35" must give "359", where a selected "35" would be replaced by "9". A box
        // without a line edit has no caret to move.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) combo->lineEdit()->end(false);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->end(false);
        // Checked before the keys, so that focusAfter speaks only of what the keys did.
        ASSERT_EQ(FocusId(), row.start);
        for (const Key& k : row.keys) {
            // Only the last key of a row may end the dialog. Failing here leaves the whole test,
            // so the rows after it do not run.
            ASSERT_FALSE(t.IsEnded());
            Press(k.key, k.mods);
        }
        // Result() is asked for only once the dialog has ended.
        EXPECT_EQ(t.IsEnded() ? t.Result() : kStillOpen, row.result);
        if (row.focusAfter != kStillOpen) {
            EXPECT_EQ(FocusId(), row.focusAfter);
        }
        // Also read after Enter or Escape, so the controls must outlive the end of the dialog.
        EXPECT_EQ(ValueOf(t, row.start), QString::fromUtf16(row.valueAfter));
    }
}

// A size typed into the box shows at once, stays after Tab, and is what 确 定
// writes: at zoom 100 the written pixels are the preview's.
TEST_F(TextDialogTest, TypedSizeIsShownAndWrittenAlike) {
    CDlgText& t = Open(160, 120, kBackground);
    t.SetDlgItemText(kText, QStringLiteral("Wg"));
    // Taken before the typing, as the picture the later preview has to differ from.
    const QImage size5 = PreviewPixels();
    t.GetDlgItem(kSize)->setFocus();
    // Selects the old number so that 1 replaces it and 2 makes 12.
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_1);
    Press(Qt::Key_2);
    Press(Qt::Key_Tab);
    EXPECT_EQ(t.CurrentOptions().size, 12);
    // Grabbed after Tab has left the field and before the button ends the dialog, so a size put
    // back on leaving would show here.
    const QImage shown = PreviewPixels();
    int changed = 0;
    ChangedBox(shown, size5, &changed);
    EXPECT_GT(changed, 0) << "the preview still shows size 5";
    t.ClickDlgButton(1047);
    ASSERT_EQ(t.Result(), IDOK);
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a(shown.pixel(x, y));
            // Rows are counted from the top to match QImage; CPicture's own rows run from the
            // bottom.
            const PixelColor b = PixelFromTop(full, x, y);
            differing += a.red() != b.red || a.green() != b.green || a.blue() != b.blue;
        }
    EXPECT_EQ(differing, 0);
    // Size 12 is 48-pixel lines: the text reaches well below size 5's 20.
    CPicture blank;
    MakeSolidPicture(blank, 160, 120, kBackground);
    // The limit of 30 lies between the 20-pixel line of size 5 and the 48-pixel line of size 12,
    // so text written at the old size would not pass it.
    EXPECT_GT(ChangedBox(blank, full).bottom, 30);
}

// The caption " 鼠标左键拖动调整文字位置" lies over the group box's top edge;
// the 240 x 320 frame (233 x 311 in the editor) is shown whole below it.
TEST_F(TextDialogTest, CaptionLeavesThePreviewUncovered) {
    for (const QSize frame : {QSize(233, 311), QSize(263, 310), QSize(312, 234), QSize(101, 80)}) {
        SCOPED_TRACE(frame.width());
        CDlgText& t = Open(frame.width(), frame.height(), PixelColor{255, 0, 0, 0});
        // With no text, anything in the preview that is not blue must come from something lying
        // over it.
        t.SetDlgItemText(kText, QString());
        const Rect p = t.PreviewRect();
        EXPECT_EQ(p.Width(), frame.width());
        EXPECT_EQ(p.Height(), frame.height());
        TemplateLabel* caption = nullptr;
        for (auto* label : t.ClientWidget()->findChildren<TemplateLabel*>())
            if (label->text().startsWith(QStringLiteral(" 鼠标"))) caption = label;
        ASSERT_NE(caption, nullptr);
        // QRect's bottom() is the last row inside, while Rect's edges lie one past it, hence the +
        // 1: a caption on rows 0 to 11 allows a preview starting at 12.
        EXPECT_LE(caption->geometry().bottom() + 1, p.top);
        const Rect g = t.GetDlgItemRect(1046);
        // Right and bottom are exclusive, so the preview's last pixel is one less in each
        // direction.
        EXPECT_TRUE(g.Contains(p.left, p.top) && g.Contains(p.right - 1, p.bottom - 1));
        // Every pixel of the preview shows the picture.
        EXPECT_EQ(PixelsOtherThan(PreviewPixels(), QColor(0, 0, 255)), 0);
    }
}

TEST_F(TextDialogTest, ListsOpenTenRowsAndTypingSelectsAFace) {
    // Set before Open, which builds the list from it. Sorted descending without regard to case, it
    // becomes Garnet, Gamma, Delta, Beta, alpha.
    shell.fontFamilies = {QStringLiteral("Beta"), QStringLiteral("alpha"), QStringLiteral("Gamma"),
                          QStringLiteral("Garnet"), QStringLiteral("Delta")};
    CDlgText& t = Open(120, 90);
    auto* sizes = t.DlgItem<QComboBox>(kSize);
    EXPECT_EQ(sizes->maxVisibleItems(), 10);
    sizes->showPopup();
    QApplication::processEvents();
    // A visible scroll bar means the list holds more sizes than the popup shows.
    EXPECT_TRUE(sizes->view()->verticalScrollBar()->isVisible());
    EXPECT_GE(sizes->view()->height(), 9 * sizes->view()->sizeHintForRow(0));
    sizes->hidePopup();

    // Alt+Down opens 字号 on the entry that matches the size typed, or on
    // none, never on the entry chosen before the typing.
    const struct {
        const char* typed;
        // Size 10 sits in row 9, as rows count from 0; 99 is not in the list, and an invalid index
        // reports row -1.
        int highlighted;  // a row, or -1 for none
    } typings[] = {{"10", 9}, {"99", -1}};
    for (const auto& typing : typings) {
        SCOPED_TRACE(typing.typed);
        // Chooses 12 first, so that a popup still following the earlier choice would highlight the
        // wrong row.
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("12")));
        sizes->setFocus();
        Press(Qt::Key_A, Qt::ControlModifier);
        // Qt numbers the digit keys in sequence, so '9' gives Key_0 + 9.
        for (const char* c = typing.typed; *c; ++c) Press(Qt::Key_0 + (*c - '0'));
        Press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(sizes->view()->isVisible());
        EXPECT_EQ(sizes->view()->currentIndex().row(), typing.highlighted);
        // The current index and the selection are separate in Qt, so both have to be empty when
        // nothing matches.
        EXPECT_EQ(sizes->view()->selectionModel()->selectedIndexes().size(), typing.highlighted < 0 ? 0 : 1);
        // Opening the list must not overwrite what was typed.
        EXPECT_EQ(sizes->currentText(), QString::fromUtf8(typing.typed));
        sizes->hidePopup();
    }

    auto* faces = t.DlgItem<QComboBox>(kFace);
    EXPECT_EQ(faces->itemText(0), QStringLiteral("Garnet"));  // Z to A, as built
    faces->setFocus();
    // G alone stops at Garnet, the first match from the top; A and M then extend the search to
    // "gam", which only Gamma fits. The keys must follow each other quickly, since Qt starts a new
    // search after a pause.
    Press(Qt::Key_G);
    EXPECT_EQ(t.CurrentOptions().face, "Garnet");
    Press(Qt::Key_A);
    Press(Qt::Key_M);
    EXPECT_EQ(t.CurrentOptions().face, "Gamma");
    EXPECT_EQ(faces->itemText(2), QStringLiteral("Delta"));  // the order stays
}

}  // namespace
