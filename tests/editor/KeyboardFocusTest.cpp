// SPDX-License-Identifier: MIT
// The control with the keyboard focus is seen: Tab brings the focus to a
// button, combo box, check box, radio or edit of each dialog, and its pixels
// change, by the skin's focus ring; Tab takes it on, and the control looks
// as it did before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <functional>
#include <memory>
#include <ostream>

#include "editor/EditorControls.h"
#include "editor/OtherSizeDlg.h"
#include "support/AnyDialog.h"
#include "support/EditorDriver.h"
#include "text/DlgText.h"
#include "ui/AboutDlg.h"
#include "ui/SkinColours.h"
#include "ui/WebLinks.h"

using namespace editortest;

namespace {

struct FocusCase {
    const char* dialog;
    int id;
    const char* caption;  // for the failure message
};

// The text dialog's controls a keyboard user could not tell apart before
// and those the platform's style draws, and the buttons and lists of the
// other dialogs, in both button looks.
const FocusCase kCases[] = {
    {"text", 1033, "字 体"},
    {"text", 1034, "颜 色"},
    {"text", 1048, "横排文字"},
    {"text", 1073, "角 度"},
    {"text", 1038, "镂 空"},
    {"text", 1047, "确 定"},
    {"text", 1002, "取 消"},
    {"other size", IDOK, "确 定"},
    {"other size", IDCANCEL, "取 消"},
    {"editor", editor_ids::kOpenFolder, "打开图片"},
    {"editor", editor_ids::kBorderList, "框饰选择"},
    {"editor", editor_ids::kTodaysSizeList, "自定义"},
    {"editor", editor_ids::kExport, "导出壁纸"},
    {"editor", editor_ids::kHomePage, "https://www.vexlor.com/"},
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.dialog << " " << c.caption; }

int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

int PixelsOf(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += QColor(image.pixel(x, y)) == colour;
    return n;
}

class KeyboardFocus : public EditorDialogTest, public ::testing::WithParamInterface<FocusCase> {
protected:
    void Open(const std::string& which) {
        dlg = MakeDialog(which);
        ASSERT_TRUE(dlg->Create());
        dlg->show();
        dlg->activateWindow();
        QApplication::processEvents();
    }
    // Tab, as the user presses it, to whichever control has the focus.
    void Tab() {
        QWidget* target = dlg->focusWidget() ? dlg->focusWidget() : dlg.get();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(dlg->focusWidget() ? dlg->focusWidget() : dlg.get(), &release);
        QApplication::processEvents();
    }
    bool Focused(QWidget* control) const {
        QWidget* f = dlg->focusWidget();
        return f && (f == control || control->isAncestorOf(f));
    }

    std::unique_ptr<TemplateDialog> dlg;
};

}  // namespace

TEST_P(KeyboardFocus, TabShowsTheFocusOnTheControlAndTakesItAway) {
    const FocusCase c = GetParam();
    Open(c.dialog);
    QWidget* control = dlg->GetDlgItem(c.id);
    ASSERT_NE(control, nullptr) << c.caption;
    // Start anywhere but on the control.
    for (int i = 0; i < 3 && Focused(control); ++i) Tab();
    ASSERT_FALSE(Focused(control)) << c.caption;
    const QImage unfocused = control->grab().toImage();

    int presses = 0;
    while (!Focused(control) && presses < 100) {
        Tab();
        ++presses;
    }
    ASSERT_TRUE(Focused(control)) << c.caption << " is never reached by Tab";
    const QImage focused = control->grab().toImage();
    EXPECT_GT(Differing(unfocused, focused), 0) << c.caption << ": the focus does not show";
    EXPECT_GT(PixelsOf(focused, skin::FocusColour()), PixelsOf(unfocused, skin::FocusColour()) + 20)
        << c.caption << ": no focus ring";

    Tab();
    ASSERT_FALSE(Focused(control)) << c.caption;
    EXPECT_EQ(Differing(unfocused, control->grab().toImage()), 0) << c.caption << ": the ring stays";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, KeyboardFocus, ::testing::ValuesIn(kCases));

// The About box's one button keeps the focus through Tab: it shows the ring
// from the start, and loses it only with the focus.
using AboutBoxFocus = KeyboardFocus;
TEST_F(AboutBoxFocus, TheOnlyButtonShowsItHasTheFocus) {
    Open("about");
    QWidget* ok = dlg->GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(Focused(ok));
    Tab();
    ASSERT_TRUE(Focused(ok));
    const QImage focused = ok->grab().toImage();
    ok->clearFocus();
    const QImage unfocused = ok->grab().toImage();
    EXPECT_GT(PixelsOf(focused, skin::FocusColour()), PixelsOf(unfocused, skin::FocusColour()) + 20);
}

// The home-page link, reached by Tab, opens the home page with Enter and
// with Space, as a click does; Enter does not also press the default button.
using HomePageLink = KeyboardFocus;
TEST_F(HomePageLink, EnterAndSpaceOpenTheHomePage) {
    Open("editor");
    QWidget* link = dlg->GetDlgItem(editor_ids::kHomePage);
    ASSERT_NE(link, nullptr);
    for (int presses = 0; !Focused(link) && presses < 100; ++presses) Tab();
    ASSERT_TRUE(Focused(link));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : "\r");
        QApplication::sendEvent(link, &press);
    }
    EXPECT_EQ(shell.browserLaunches, QStringList(2, weblinks::HomePageAddress()));
    EXPECT_TRUE(modalRuns.empty());
    EXPECT_FALSE(dlg->IsEnded());
}
