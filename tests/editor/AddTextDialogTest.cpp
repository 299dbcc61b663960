// SPDX-License-Identifier: MIT
// 添加文字 on the real editor: the text dialog's defaults, its controls, the
// preview's placement and drag, the settings a second opening starts from,
// and what confirming and each way of cancelling do to the picture and the
// undo ring.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <functional>

#include "editor/support/EditorDriver.h"
#include "text/DlgText.h"
#include "text/DlgTextTemplate.h"
#include "text/FontList.h"
#include "text/TextRendering.h"
#include "ui/MyComboBox.h"

namespace {

using namespace editortest;

// Each test opens the editor on a scratch picture, installs a body with `WhenTextDialogOpens` and
// only then presses 1221, which opens the text dialog. The body runs inside that press, while the
// dialog is open, so the lines after the press see what confirming or cancelling did to the
// editor. Bodies capture the test's locals by reference, so those locals must still be alive at
// the press.
class AddTextTest : public EditorDialogTest {
protected:
    // Runs `inside` on the open text dialog instead of the fixture's cancel.
    void WhenTextDialogOpens(std::function<void(CDlgText&)> inside) {
        // The hook holds its own copy of `inside`, because it runs after this call has returned.
        TemplateDialog::SetModalHook([this, inside](TemplateDialog& d) {
            modalRuns.push_back(d.Template().id);
            auto* text = dynamic_cast<CDlgText*>(&d);
            // A fatal assertion here returns from the hook alone, and the test goes on after the
            // button press. Tests whose checks all sit in the body can set a flag there to prove
            // that it ran.
            ASSERT_NE(text, nullptr);
            inside(*text);
            // A body that only looks at the dialog leaves it open, and it is cancelled here. One
            // that has confirmed or cancelled has already ended it, and its result must not be
            // replaced.
            if (!d.IsEnded()) d.EndDialog(IDCANCEL);
        });
    }
    std::unique_ptr<CVexlorDlg> StartWithPicture(int sizeRadio = 1113) {
        // Tests that loop call this once per round with the same folder, so the picture is written
        // only the first time. It stays the one file there, which is why slot 0 is the one to
        // click.
        if (!FileExists(pictures.path + "photo.bmp")) pictures.WritePicture("photo.bmp", 300, 260, kFormatBmp);
        auto dlg = Start();
        dlg->ClickDlgButton(sizeRadio);
        OpenFolder(*dlg, pictures.path);
        ClickSlot(*dlg, 0);
        // An EXPECT, since gtest's ASSERT macros can only be used in functions that return void.
        EXPECT_TRUE(dlg->m_session.IsLoaded());
        return dlg;
    }
    // Sends a key press with no release straight to `w`, and returns once it has been handled.
    // `text` is what the key would type, as a real Return carries a carriage return.
    static void Key(QWidget* w, int key, const QString& text = QString()) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
    ScratchFolder pictures;
};

TEST_F(AddTextTest, OpensWithTheDefaultsOfEveryControl) {
    // The list is unsorted, with one face twice and one "@" face, so six names must come out as
    // four. "alpha" is in lower case on purpose: by character code it would sort after "Gamma" and
    // so be shown ahead of it, while the order expected below, Gamma, Beta, alpha, ignores case.
    shell.fontFamilies = {QStringLiteral("Beta"), QStringLiteral("@宋体"), QStringLiteral("alpha"),
                          QStringLiteral("宋体"), QStringLiteral("Beta"),  QStringLiteral("Gamma")};
    auto dlg = StartWithPicture();
    bool ran = false;
    WhenTextDialogOpens([&](CDlgText& t) {
        ran = true;
        EXPECT_EQ(t.GetDlgItemText(1032), QStringLiteral("霓影手机壁纸编辑器"));
        EXPECT_TRUE(t.IsDlgButtonChecked(1048));
        EXPECT_FALSE(t.IsDlgButtonChecked(1049));
        EXPECT_EQ(t.GetDlgItemText(1035), QStringLiteral("5"));
        EXPECT_EQ(t.DlgItem<QComboBox>(1035)->count(), 30);
        EXPECT_EQ(t.GetDlgItemText(1073), QStringLiteral("0"));
        EXPECT_EQ(t.GetDlgItemText(1034), QStringLiteral("红色"));
        EXPECT_EQ(t.GetDlgItemText(1037), QStringLiteral(" 透 明 "));
        EXPECT_FALSE(t.GetDlgItem(1037)->isEnabled());
        EXPECT_TRUE(t.DlgItem<CMyComboBox>(1034)->IsOwnerDrawnList());
        EXPECT_TRUE(t.DlgItem<CMyComboBox>(1037)->IsOwnerDrawnList());
        for (int id : {1038, 1039, 1040, 1041}) EXPECT_FALSE(t.IsDlgButtonChecked(id)) << id;
        // Each face once, no "@" face, the name that sorts last first; 宋体 chosen.
        auto* faces = t.DlgItem<QComboBox>(1033);
        QStringList shown;
        for (int i = 0; i < faces->count(); ++i) shown << faces->itemText(i);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("宋体"), QStringLiteral("Gamma"), QStringLiteral("Beta"),
                                      QStringLiteral("alpha")}));
        EXPECT_EQ(faces->currentText(), QStringLiteral("宋体"));
        // The command line's face list, built without the dialog, is the same.
        EXPECT_EQ(shown, BuildFontList(shell.fontFamilies));
        EXPECT_TRUE(t.GetDlgItem(1054)->isHidden());
        // Outline enables the fill list, and turning it off disables it again.
        t.ClickDlgButton(1038);
        EXPECT_TRUE(t.GetDlgItem(1037)->isEnabled());
        t.ClickDlgButton(1038);
        EXPECT_FALSE(t.GetDlgItem(1037)->isEnabled());
    });
    dlg->ClickDlgButton(1221);
    EXPECT_TRUE(ran);
    // Exactly one modal dialog ran, and it was the text dialog.
    EXPECT_EQ(modalRuns, std::vector<int>{IDD_DIALOG_TEXT});
}

TEST_F(AddTextTest, PreviewIsTheFramedCopyCentredBelowTheGroupBoxCaption) {
    auto dlg = StartWithPicture(1116);  // 352*416: a 263 x 310 frame
    WhenTextDialogOpens([&](CDlgText& t) {
        ASSERT_NE(t.m_pFramed, nullptr);
        EXPECT_EQ(t.m_pFramed->GetWidth(), 263u);
        EXPECT_EQ(t.m_pFramed->GetHeight(), 310u);
        // The caption over the box's top edge covers rows 14 to 25.
        const Rect g = t.GetDlgItemRect(1046);
        EXPECT_EQ(g, Rect(21, 14, 357, 344));
        // With the box at (21, 14, 357, 344) the centre is x = 378 / 2 = 189 and, counting from
        // row 26 below the caption, y = 370 / 2 = 185. Taking off half the frame, 131 and 155
        // rounded down, puts the preview at (58, 30).
        EXPECT_EQ(t.PreviewRect(), Rect::FromSize((g.left + g.right) / 2 - 131, (26 + g.bottom) / 2 - 155, 263, 310));
        EXPECT_EQ(t.TextPosition(), t.PreviewRect().TopLeft());
        // The framed rectangle at zoom 100 with the picture at the frame's corner.
        EXPECT_EQ(t.m_rcCrop, Rect(0, 0, 263, 310));
    });
    dlg->ClickDlgButton(1221);
}

TEST_F(AddTextTest, DragMovesTheTextFromAnywhereInThePreviewOnly) {
    auto dlg = StartWithPicture();
    WhenTextDialogOpens([&](CDlgText& t) {
        QWidget* client = t.ClientWidget();
        const Rect p = t.PreviewRect();
        // `outside` lies 5 pixels left of the preview, and the move of (10, 10) that follows
        // carries the mouse into it. What counts is where the button went down, so entering the
        // preview with the button held must not pick up the text.
        const QPoint outside(p.left - 5, p.top + 5), inside(p.left + 30, p.top + 40);
        SendMouse(client, QEvent::MouseButtonPress, outside, Qt::LeftButton, Qt::LeftButton);
        SendMouse(client, QEvent::MouseMove, outside + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
        EXPECT_FALSE(t.IsDragging());
        EXPECT_EQ(t.TextPosition(), p.TopLeft());
        SendMouse(client, QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);

        SendMouse(client, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(t.IsDragging());
        SendMouse(client, QEvent::MouseMove, inside + QPoint(-50, 25), Qt::NoButton, Qt::LeftButton);
        // The second move is also given from the press point. The text must end up shifted by
        // (-60, 35), the whole way from the press, and not by the sum of both offsets, (-110, 60).
        SendMouse(client, QEvent::MouseMove, inside + QPoint(-60, 35), Qt::NoButton, Qt::LeftButton);
        SendMouse(client, QEvent::MouseButtonRelease, inside + QPoint(-60, 35), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(t.IsDragging());
        // No bounds: the text may leave the preview.
        EXPECT_EQ(t.TextPosition(), Point(p.left - 60, p.top + 35));
    });
    dlg->ClickDlgButton(1221);
}

// The second opening starts from the settings of the last 确 定 (a cancelled
// opening changes nothing); the first opening has the defaults.
TEST_F(AddTextTest, EachOpeningStartsFromTheLastConfirmedSettings) {
    shell.fontFamilies = {QStringLiteral("Beta"), QStringLiteral("宋体"), QStringLiteral("Gamma")};
    auto dlg = StartWithPicture();
    // Filled in by the first opening and compared in the later ones, so it is declared outside all
    // the bodies.
    Point moved;
    WhenTextDialogOpens([&](CDlgText& t) {
        t.SetDlgItemText(1032, QStringLiteral("霓影"));
        t.ClickDlgButton(1049);
        // The list runs from the last name to the first, 宋体, Gamma, Beta, so Gamma is entry 1.
        t.DlgItem<QComboBox>(1033)->setCurrentIndex(1);  // Gamma
        t.DlgItem<QComboBox>(1035)->setEditText(QStringLiteral("42"));
        t.SetDlgItemText(1073, QStringLiteral("90"));
        t.DlgItem<QComboBox>(1034)->setCurrentIndex(2);
        // Outline goes on before a fill colour is picked, since the fill list is disabled without
        // it.
        t.ClickDlgButton(1038);
        t.DlgItem<QComboBox>(1037)->setCurrentIndex(1);
        t.ClickDlgButton(1039);
        t.ClickDlgButton(1041);
        const QPoint from(t.PreviewRect().left + 5, t.PreviewRect().top + 5);
        SendMouse(t.ClientWidget(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        SendMouse(t.ClientWidget(), QEvent::MouseMove, from + QPoint(17, 23), Qt::NoButton, Qt::LeftButton);
        SendMouse(t.ClientWidget(), QEvent::MouseButtonRelease, from + QPoint(17, 23), Qt::LeftButton, Qt::NoButton);
        // Read after the release and before 确 定 ends the dialog, so it is the position that gets
        // confirmed.
        moved = t.TextPosition();
        t.ClickDlgButton(1047);
    });
    dlg->ClickDlgButton(1221);

    // Shared by the second and third openings. It covers the options as well as the controls, so
    // the typed "42" must also come back as the number 42.
    const auto expectConfirmed = [&](CDlgText& t) {
        EXPECT_EQ(t.GetDlgItemText(1032), QStringLiteral("霓影"));
        EXPECT_TRUE(t.IsDlgButtonChecked(1049));
        EXPECT_FALSE(t.IsDlgButtonChecked(1048));
        EXPECT_EQ(t.GetDlgItemText(1033), QStringLiteral("Gamma"));
        EXPECT_EQ(t.GetDlgItemText(1035), QStringLiteral("42"));
        EXPECT_EQ(t.GetDlgItemText(1073), QStringLiteral("90"));
        EXPECT_EQ(t.GetDlgItemText(1034), QStringLiteral("绿色"));
        EXPECT_TRUE(t.IsDlgButtonChecked(1038));
        EXPECT_TRUE(t.GetDlgItem(1037)->isEnabled());
        EXPECT_EQ(t.GetDlgItemText(1037), QStringLiteral("蓝色"));
        EXPECT_TRUE(t.IsDlgButtonChecked(1039));
        // The one style box the first opening left alone must still be off, which shows that the
        // boxes are remembered one by one.
        EXPECT_FALSE(t.IsDlgButtonChecked(1040));
        EXPECT_TRUE(t.IsDlgButtonChecked(1041));
        EXPECT_EQ(t.TextPosition(), moved);
        const TextOptions o = t.CurrentOptions();
        EXPECT_EQ(o.size, 42);
        EXPECT_EQ(o.textColor, 0x0000FF00u);
        EXPECT_TRUE(o.Filled());
    };
    // Changed again, then cancelled: the next opening still has the confirmed settings.
    WhenTextDialogOpens([&](CDlgText& t) {
        // Checked before anything is changed, because the lines after it overwrite two of the
        // settings.
        expectConfirmed(t);
        t.SetDlgItemText(1032, QStringLiteral("x"));
        t.ClickDlgButton(1048);
        t.ClickDlgButton(1002);
    });
    dlg->ClickDlgButton(1221);
    bool ran = false;
    WhenTextDialogOpens([&](CDlgText& t) {
        ran = true;
        expectConfirmed(t);
    });
    dlg->ClickDlgButton(1221);
    EXPECT_TRUE(ran);
}

// Every way out but 确 定 leaves the picture, the ring and the buttons as they were.
TEST_F(AddTextTest, EachCancelLeavesEverythingAsItWas) {
    const std::vector<std::pair<const char*, std::function<void(CDlgText&)>>> ways = {
        {"取 消", [](CDlgText& t) { t.ClickDlgButton(1002); }},
        {"caption close", [](CDlgText& t) { t.SendCloseMessage(); }},
        {"system menu close", [](CDlgText& t) { t.SendSysCommand(SC_CLOSE); }},
        {"Escape in the text field",
         [](CDlgText& t) {
             QWidget* field = t.GetDlgItem(1032);
             field->setFocus();
             Key(field, Qt::Key_Escape);
         }},
    };
    for (const auto& [name, how] : ways) {
        SCOPED_TRACE(name);
        auto dlg = StartWithPicture();
        EditingSession& s = dlg->m_session;
        // This leaves 撤销 enabled and 重做 disabled, the state both buttons must still be in at the
        // end.
        dlg->ClickDlgButton(1203);  // 反片: one undo step to keep
        const CPicture* current = s.Current();
        const CPicture* ring[EditingSession::kHistorySize];
        // Addresses are kept, not pixels: a cancel that pushed an identical copy would still show
        // up as a changed slot or a changed current picture.
        for (int i = 0; i < EditingSession::kHistorySize; ++i) ring[i] = s.History().Slot(i);
        int result = 0;
        WhenTextDialogOpens([&](CDlgText& t) {
            how(t);
            // Read before the hook's own cancel can run, so the IDCANCEL expected below has to
            // come from the way out being tried.
            result = t.Result();
        });
        dlg->ClickDlgButton(1221);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(s.Current(), current);
        for (int i = 0; i < EditingSession::kHistorySize; ++i) EXPECT_EQ(s.History().Slot(i), ring[i]);
        EXPECT_TRUE(dlg->GetDlgItem(1231)->isEnabled());
        EXPECT_FALSE(dlg->GetDlgItem(1232)->isEnabled());
    }
}

// After 黑白 the picture is a palette of greys: the text still lands red, as
// the preview showed it, and 撤销 gives the grey palette picture back.
TEST_F(AddTextTest, ConfirmWritesTheTextAndPushesOneUndoStep) {
    const struct {
        const char* name;
        bool byEnter, grey;
    } cases[] = {{"确 定", false, false}, {"Enter in the text field", true, false}, {"确 定 after 黑白", false, true}};
    for (const auto& [name, byEnter, grey] : cases) {
        SCOPED_TRACE(name);
        auto dlg = StartWithPicture();
        EditingSession& s = dlg->m_session;
        if (grey) {
            dlg->ClickDlgButton(1220);  // 黑白
            ASSERT_TRUE(s.Current()->IsGrayScale());
        }
        // Taken after 黑白, so in the grey case it is the palette picture. The undo ring keeps that
        // object, which lets 撤销 be checked by address further down.
        const CPicture* before = s.Current();
        const uint32_t bppBefore = before->GetBpp();
        WhenTextDialogOpens([&](CDlgText& t) {
            t.SetDlgItemText(1032, QStringLiteral("WW"));
            if (byEnter) {
                QWidget* field = t.GetDlgItem(1032);
                field->setFocus();
                Key(field, Qt::Key_Return, QStringLiteral("\r"));
            } else {
                t.ClickDlgButton(1047);
            }
            // Checked inside the body, as the hook would cancel a dialog that Enter or 确 定 had
            // failed to end.
            EXPECT_EQ(t.Result(), IDOK);
        });
        dlg->ClickDlgButton(1221);
        ASSERT_NE(s.Current(), before);
        // Red text at the framed area's corner: the picture's top-left at zoom 100.
        int red = 0, changed = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const PixelColor a = TopDown(*s.Current(), x, y), b = TopDown(*before, x, y);
                if (a.red != b.red || a.green != b.green || a.blue != b.blue) {
                    ++changed;
                    // Smoothed edges blend the red with the picture, so not every changed pixel
                    // has to be clearly red. More than a third must be: with 60 changed pixels, at
                    // least 21.
                    if (a.red > 128 && a.green < 100 && a.blue < 100) ++red;
                }
            }
        EXPECT_GT(changed, 20);
        EXPECT_GT(red, changed / 3);
        // Nothing changes below the first line of text.
        for (int x = 0; x < 60; ++x) {
            const PixelColor a = TopDown(*s.Current(), x, 100), b = TopDown(*before, x, 100);
            EXPECT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << x;
        }
        EXPECT_TRUE(dlg->GetDlgItem(1231)->isEnabled());
        dlg->ClickDlgButton(1231);  // 撤销
        // 撤销 must bring back the very same object, not an equal copy, and with its old bit depth.
        EXPECT_EQ(s.Current(), before);
        EXPECT_EQ(s.Current()->GetBpp(), bppBefore);
        dlg->ClickDlgButton(1232);  // 重做
        EXPECT_NE(s.Current(), before);
    }
}

// An empty text is still a confirmed one: the current picture is replaced by a new object whose
// pixels equal the old ones.
TEST_F(AddTextTest, EmptyTextStillPushesAStepThatChangesNoPixel) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    const CPicture* before = s.Current();
    WhenTextDialogOpens([&](CDlgText& t) {
        t.SetDlgItemText(1032, QString());
        t.ClickDlgButton(1047);
    });
    dlg->ClickDlgButton(1221);
    ASSERT_NE(s.Current(), before);
    ASSERT_EQ(s.Current()->GetWidth(), before->GetWidth());
    // Samples every seventh row and every fifth column, about 2,280 points of a 300 x 260 picture.
    // The ASSERT stops at the first difference instead of reporting each one.
    for (uint32_t y = 0; y < before->GetHeight(); y += 7)
        for (uint32_t x = 0; x < before->GetWidth(); x += 5) {
            const PixelColor a = s.Current()->GetPixelColor(x, y, false), b = before->GetPixelColor(x, y, false);
            ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << x << "," << y;
        }
}

}  // namespace
