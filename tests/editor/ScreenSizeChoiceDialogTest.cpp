// SPDX-License-Identifier: MIT
// Choosing the screen size in the editor window beside the seventeen preset
// radios: an entry of the list of today's screens, or any width x height
// typed into 其他尺寸…; the choice applied to the session and shown, kept
// with the settings, and the presets working as before; after a choice in
// an open list the keys are the frame's again.
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "editor/EditorControls.h"
#include "editor/OtherSizeDlg.h"
#include "editor/OtherSizeDlgTemplate.h"
#include "support/EditorDriver.h"

using namespace editortest;
using namespace editor_ids;

namespace {

const QString kSection = QStringLiteral("ParaInfo");

QString Chosen(int width, int height) { return QStringLiteral("当前尺寸  %1 × %2").arg(width).arg(height); }

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    // Each key a time of its own, as typed keys have: the window takes one
    // event with one time, handed on from a child to its parent, as one key.
    static quint64 typedAt = 0;
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    e.setTimestamp(++typedAt);
    QApplication::sendEvent(w, &e);
}

class ScreenSizeChoiceTest : public EditorDialogTest {
protected:
    // Chooses the entry `text` as the user would: the list closes on it.
    void Choose(CVexlorDlg& dlg, const QString& text) {
        const int index = dlg.m_cbTodaysSize->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        dlg.m_cbTodaysSize->setCurrentIndex(index);
        emit dlg.m_cbTodaysSize->activated(index);
    }

    // Chooses 其他尺寸… and types `width` and `height` into its dialog, then
    // presses 确 定; `cancel` presses 取 消 instead. A dialog that stays open
    // after 确 定 is then cancelled, as a user giving up would. Returns
    // whether it stayed open, and the values the edits started with.
    struct Typed {
        bool stayedOpen = false;
        QString startWidth, startHeight;
    };
    Typed TypeOtherSize(CVexlorDlg& dlg, const QString& width, const QString& height, bool cancel = false) {
        Typed typed;
        TemplateDialog::SetModalHook([&](TemplateDialog& d) {
            modalRuns.push_back(d.Template().id);
            typed.startWidth = d.GetDlgItemText(kOtherSizeWidth);
            typed.startHeight = d.GetDlgItemText(kOtherSizeHeight);
            d.SetDlgItemText(kOtherSizeWidth, width);
            d.SetDlgItemText(kOtherSizeHeight, height);
            d.ClickDlgButton(cancel ? IDCANCEL : IDOK);
            typed.stayedOpen = !d.IsEnded();
            if (typed.stayedOpen) d.ClickDlgButton(IDCANCEL);
        });
        Choose(dlg, QStringLiteral("其他尺寸…"));
        TemplateDialog::SetModalHook([this](TemplateDialog& d) {
            modalRuns.push_back(d.Template().id);
            d.EndDialog(IDCANCEL);
        });
        return typed;
    }

    // A click on a size label, which the label itself receives.
    void ClickLabel(CVexlorDlg& dlg, int id) {
        QWidget* label = dlg.GetDlgItem(id);
        SendMouse(label, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
        SendMouse(label, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    }

    // The window shows radio `radio` alone checked, the session has width x
    // height, the label spells it out, and the list shows `listed`.
    void ExpectChosen(CVexlorDlg& dlg, int radio, int width, int height, const QString& listed) {
        for (int id = kFirstSizeRadio; id <= kCustomSizeRadio; ++id)
            if (dlg.GetDlgItem(id)) {
                EXPECT_EQ(dlg.IsDlgButtonChecked(id), id == radio) << "radio " << id;
            }
        EXPECT_EQ(dlg.m_session.SizeId(), radio);
        EXPECT_EQ(dlg.m_session.ScreenWidth(), width);
        EXPECT_EQ(dlg.m_session.ScreenHeight(), height);
        EXPECT_EQ(dlg.m_session.Frame(), dlg.m_session.ComputeFrameRect(width, height));
        EXPECT_EQ(dlg.GetDlgItemText(kChosenSize), Chosen(width, height));
        EXPECT_EQ(dlg.m_cbTodaysSize->GetSelText(), listed);
    }
};

TEST_F(ScreenSizeChoiceTest, AListedSizeIsAppliedAndShownAndThePresetsWorkAsBefore) {
    auto dlg = Start();
    CMyComboBox& list = *dlg->m_cbTodaysSize;
    ASSERT_EQ(list.count(), kTodaysScreenCount + 1);
    EXPECT_EQ(list.ItemAt(0)->strText, QStringLiteral("720×1600  (9:20)"));
    EXPECT_EQ(list.ItemAt(kTodaysScreenCount)->strText, QStringLiteral("其他尺寸…"));
    ExpectChosen(*dlg, 1101, 128, 128, QStringLiteral("1080×2400  (9:20)"));

    const struct {
        const char* entry;
        int width, height;
    } cases[] = {
        {"1170×2532  (≈6:13)", 1170, 2532}, {"720×1600  (9:20)", 720, 1600}, {"2048×2732  (≈3:4)", 2048, 2732}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const QString entry = QString::fromUtf8(c.entry);
        dlg->m_cbBorder->setCurrentIndex(7);
        Choose(*dlg, entry);
        ExpectChosen(*dlg, kCustomSizeRadio, c.width, c.height, entry);
        // The decoration list was refilled for the new size.
        EXPECT_EQ(dlg->m_cbBorder->currentIndex(), 0);

        dlg->m_cbBorder->setCurrentIndex(7);
        dlg->ClickDlgButton(1113);
        ExpectChosen(*dlg, 1113, 240, 320, entry);
        EXPECT_EQ(dlg->m_cbBorder->currentIndex(), 0);
        ClickLabel(*dlg, 1072);  // 101*80
        ExpectChosen(*dlg, 1117, 101, 80, entry);

        // 自定义 and its label take the list's size again.
        ClickLabel(*dlg, kCustomSizeLabel);
        ExpectChosen(*dlg, kCustomSizeRadio, c.width, c.height, entry);
        dlg->ClickDlgButton(1108);
        dlg->ClickDlgButton(kCustomSizeRadio);
        ExpectChosen(*dlg, kCustomSizeRadio, c.width, c.height, entry);
    }
}

TEST_F(ScreenSizeChoiceTest, AnySizeTypedIntoOtherSizeIsAppliedAndListed) {
    auto dlg = Start();
    const struct {
        const char *width, *height;
        const char* listed;  // the list's entry afterwards
        int count;           // the list's entries afterwards
    } cases[] = {
        {"800", "1280", "800×1280  (5:8)", kTodaysScreenCount + 2},
        {"16384", "1", "16384×1", kTodaysScreenCount + 2},
        {"1", "16384", "1×16384", kTodaysScreenCount + 2},
        {"02532", "1170", "2532×1170  (≈13:6)", kTodaysScreenCount + 2},
        {"1440", "3200", "1440×3200  (9:20)", kTodaysScreenCount + 1},  // a listed size takes its own entry
    };
    QString before = QStringLiteral("1080×2400  (9:20)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        modalRuns.clear();
        const QStringList shown = before.section(QLatin1Char(' '), 0, 0).split(QStringLiteral("×"));
        const Typed typed = TypeOtherSize(*dlg, QString::fromUtf8(c.width), QString::fromUtf8(c.height));
        EXPECT_EQ(modalRuns, std::vector<int>{IDD_OTHER_SIZE});
        // The dialog starts from the size the list showed.
        EXPECT_EQ(QStringList({typed.startWidth, typed.startHeight}), shown);
        EXPECT_FALSE(typed.stayedOpen);
        const int width = QString::fromUtf8(c.width).toInt(), height = QString::fromUtf8(c.height).toInt();
        ExpectChosen(*dlg, kCustomSizeRadio, width, height, QString::fromUtf8(c.listed));
        EXPECT_EQ(dlg->m_cbTodaysSize->count(), c.count);
        EXPECT_EQ(dlg->m_cbTodaysSize->itemText(c.count - 1), QStringLiteral("其他尺寸…"));
        before = QString::fromUtf8(c.listed);
    }
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ScreenSizeChoiceTest, ASizeOutOfRangeIsRefusedWithTheMessageAndChangesNothing) {
    const struct {
        const char *width, *height;
        bool cancel;
    } cases[] = {
        {"0", "2400", false},     {"16385", "2400", false}, {"1080", "", false},
        {"1080", "99999", false}, {"", "", false},          {"800", "1280", true},  // 取 消
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        shell.messages.clear();
        auto dlg = Start();
        Choose(*dlg, QStringLiteral("1179×2556  (≈6:13)"));
        dlg->ClickDlgButton(1113);
        dlg->m_cbBorder->setCurrentIndex(7);
        const Typed typed = TypeOtherSize(*dlg, QString::fromUtf8(c.width), QString::fromUtf8(c.height), c.cancel);
        if (c.cancel) {
            EXPECT_TRUE(shell.messages.empty());
        } else {
            EXPECT_TRUE(typed.stayedOpen);
            ASSERT_EQ(shell.messages.size(), 1u);
            EXPECT_EQ(shell.messages[0].text, COtherSizeDlg::RangeMessage());
            EXPECT_TRUE(shell.messages[0].text.contains(QStringLiteral("1 到 16384")));
        }
        ExpectChosen(*dlg, 1113, 240, 320, QStringLiteral("1179×2556  (≈6:13)"));
        EXPECT_EQ(dlg->m_cbTodaysSize->count(), kTodaysScreenCount + 1);
        EXPECT_EQ(dlg->m_cbBorder->currentIndex(), 7);  // not even refilled
    }
}

TEST_F(ScreenSizeChoiceTest, TheChoiceIsRememberedAcrossARestart) {
    auto restart = [this](std::unique_ptr<CVexlorDlg>& dlg) {
        dlg->SendCloseMessage();
        EXPECT_TRUE(dlg->IsEnded());
        dlg = Start();
    };
    auto dlg = Start();
    Choose(*dlg, QStringLiteral("1440×3200  (9:20)"));
    restart(dlg);
    EXPECT_EQ(shell.settings.value(kSection + QStringLiteral("/InitType")), QStringLiteral("1120"));
    EXPECT_EQ(shell.settings.value(kSection + QStringLiteral("/CustomSize")), QStringLiteral("1440x3200"));
    ExpectChosen(*dlg, kCustomSizeRadio, 1440, 3200, QStringLiteral("1440×3200  (9:20)"));

    TypeOtherSize(*dlg, QStringLiteral("800"), QStringLiteral("1280"));
    restart(dlg);
    ExpectChosen(*dlg, kCustomSizeRadio, 800, 1280, QStringLiteral("800×1280  (5:8)"));

    // A preset afterwards works as before; the list keeps the typed size.
    dlg->ClickDlgButton(1108);
    ExpectChosen(*dlg, 1108, 176, 208, QStringLiteral("800×1280  (5:8)"));
    restart(dlg);
    EXPECT_EQ(shell.settings.value(kSection + QStringLiteral("/InitType")), QStringLiteral("1108"));
    EXPECT_EQ(shell.settings.value(kSection + QStringLiteral("/CustomSize")), QStringLiteral("800x1280"));
    ExpectChosen(*dlg, 1108, 176, 208, QStringLiteral("800×1280  (5:8)"));
}

// A window started beside this one (a later start of the program) finds
// every choice at once: the settings are written as it is made, not when
// the window closes; starting reads them and writes nothing.
TEST_F(ScreenSizeChoiceTest, EveryChoiceIsWrittenAsItIsMade) {
    auto dlg = Start();
    EXPECT_EQ(shell.settingsWrites, 0);
    const auto startedBeside = [this](int radio, int width, int height) {
        const int writes = shell.settingsWrites;
        auto beside = Start();
        EXPECT_EQ(shell.settingsWrites, writes);
        EXPECT_TRUE(beside->IsDlgButtonChecked(radio)) << radio;
        EXPECT_EQ(beside->m_session.ScreenWidth(), width);
        EXPECT_EQ(beside->m_session.ScreenHeight(), height);
        return beside;
    };
    dlg->ClickDlgButton(1108);
    startedBeside(1108, 176, 208);
    Choose(*dlg, QStringLiteral("1440×3200  (9:20)"));
    startedBeside(kCustomSizeRadio, 1440, 3200);
    TypeOtherSize(*dlg, QStringLiteral("800"), QStringLiteral("1280"));
    startedBeside(kCustomSizeRadio, 800, 1280);

    ScratchFolder pictures, other;
    pictures.WritePicture("a.bmp", 40, 30, kFormatBmp);
    other.WritePicture("b.bmp", 40, 30, kFormatBmp);
    OpenFolder(*dlg, pictures.path);
    EXPECT_EQ(startedBeside(kCustomSizeRadio, 800, 1280)->m_session.Folder(), pictures.path);
    // A picture handed to the window moves it to its folder.
    dlg->OpenPath(QString::fromStdString(other.path + "b.bmp"));
    dlg->m_session.WaitForThumbnails();
    EXPECT_EQ(startedBeside(kCustomSizeRadio, 800, 1280)->m_session.Folder(), other.path);
    EXPECT_FALSE(dlg->IsEnded());
}

TEST_F(ScreenSizeChoiceTest, SettingsWithoutAUsableCustomSizeStartAsTheyAlwaysDid) {
    const QString listDefault = QStringLiteral("1080×2400  (9:20)");
    const struct {
        const char* initType;
        const char* customSize;  // null: no such key
        int radio, width, height;
        const char* listed;
    } cases[] = {
        {"1120", nullptr, 1101, 128, 128, "1080×2400  (9:20)"},
        {"1120", "0x2400", 1101, 128, 128, "1080×2400  (9:20)"},
        {"1120", "1080*2400", 1101, 128, 128, "1080×2400  (9:20)"},
        {"1108", nullptr, 1108, 176, 208, "1080×2400  (9:20)"},
        {"1108", "800x1280", 1108, 176, 208, "800×1280  (5:8)"},
        {"1119", "800x1280", 1101, 128, 128, "800×1280  (5:8)"},
        {"1120", "16384x16384", 1120, 16384, 16384, "16384×16384  (1:1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.initType) + " " + (c.customSize ? c.customSize : "(none)"));
        shell.settings.clear();
        shell.settings[kSection + QStringLiteral("/InitType")] = QString::fromUtf8(c.initType);
        if (c.customSize) shell.settings[kSection + QStringLiteral("/CustomSize")] = QString::fromUtf8(c.customSize);
        auto dlg = Start();
        ExpectChosen(*dlg, c.radio, c.width, c.height, QString::fromUtf8(c.listed));
    }
}

TEST_F(ScreenSizeChoiceTest, CtrlLOpensTheListAndTabGoesOnToTheDecorations) {
    auto dlg = Start();
    dlg->show();
    dlg->activateWindow();
    QApplication::processEvents();
    CMyComboBox& list = *dlg->m_cbTodaysSize;
    EXPECT_TRUE(list.toolTip().contains(QStringLiteral("Ctrl+L")));
    SendKey(dlg->GetDlgItem(kSearchText), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(dlg->focusWidget(), &list);
    QWidget* popup = list.view()->window();
    EXPECT_TRUE(popup->isVisible());
    list.hidePopup();

    // The arrows choose an entry of the closed list, as with the decorations.
    SendKey(&list, Qt::Key_Down);
    ExpectChosen(*dlg, kCustomSizeRadio, 1170, 2532, QStringLiteral("1170×2532  (≈6:13)"));

    SendKey(&list, Qt::Key_Tab);
    EXPECT_EQ(dlg->focusWidget(), dlg->GetDlgItem(kBorderList));
    SendKey(dlg->GetDlgItem(kBorderList), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dlg->focusWidget(), &list);
    SendKey(&list, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dlg->focusWidget(), dlg->GetDlgItem(kCustomSizeRadio));
}

// A shown, active window with a picture loaded from a folder of two pages.
class ListFocusTest : public ScreenSizeChoiceTest {
protected:
    std::unique_ptr<CVexlorDlg> Shown() {
        for (int i = 0; i < 8; ++i) folder.WritePicture("p" + std::to_string(i) + ".bmp", 300, 400, kFormatBmp);
        auto dlg = Start();
        dlg->show();
        dlg->activateWindow();
        QApplication::processEvents();
        OpenFolder(*dlg, folder.path);
        ClickSlot(*dlg, 0);
        return dlg;
    }
    // Page Down turns the strip and Up leaves the size: the keys are not the list's.
    void ExpectKeysTurnTheStrip(CVexlorDlg& dlg, const QString& listed) {
        const int page = dlg.m_session.Page();
        const int width = dlg.m_session.ScreenWidth(), height = dlg.m_session.ScreenHeight();
        SendKey(dlg.focusWidget(), Qt::Key_PageDown);
        SendKey(dlg.focusWidget(), Qt::Key_Up);
        EXPECT_EQ(dlg.m_session.Page(), page + 1);
        EXPECT_EQ(dlg.m_session.ScreenWidth(), width);
        EXPECT_EQ(dlg.m_session.ScreenHeight(), height);
        EXPECT_EQ(dlg.m_cbTodaysSize->GetSelText(), listed);
        TurnPage(dlg, 1005);
    }
    ScratchFolder folder;
};

// An entry taken in the open list, by Enter or by a click, gives the keys
// back to the frame: Page Down then turns the strip and Up moves the picture
// instead of stepping through the sizes.
TEST_F(ListFocusTest, ChoosingInTheOpenListGivesTheKeysBackToTheFrame) {
    const struct {
        const char* name;
        bool sizes, click;
        const char* entry;
    } cases[] = {
        {"Ctrl+L, Enter", true, false, "1170×2532  (≈6:13)"},
        {"Ctrl+L, a click", true, true, "1170×2532  (≈6:13)"},
        // The size chosen in the cases before is the one 自定义 stands for
        // now (every choice is saved as it is made): the style at that size.
        {"decorations, Enter", false, false, "边框二  1170×2532"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = Shown();
        dlg->ClickDlgButton(kCustomSizeRadio);  // 1080 × 2400
        CMyComboBox& list = c.sizes ? *dlg->m_cbTodaysSize : *dlg->m_cbBorder;
        if (c.sizes) {
            SendKey(dlg->GetDlgItem(kSearchText), Qt::Key_L, Qt::ControlModifier);
        } else {
            list.setFocus();
            list.showPopup();
        }
        ASSERT_EQ(dlg->focusWidget(), &list);
        ASSERT_TRUE(list.view()->isVisible());
        const QModelIndex entry = list.model()->index(list.findText(QString::fromUtf8(c.entry)), 0);
        ASSERT_TRUE(entry.isValid());
        list.view()->setCurrentIndex(entry);
        if (c.click) {
            const QPoint at = list.view()->visualRect(entry).center();
            SendMouse(list.view()->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            SendMouse(list.view()->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        } else {
            QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(list.view(), &enter);
        }
        EXPECT_FALSE(list.view()->isVisible());
        EXPECT_EQ(list.GetSelText(), QString::fromUtf8(c.entry));
        EXPECT_EQ(dlg->focusWidget(), dlg->ClientWidget());
        ExpectKeysTurnTheStrip(*dlg, dlg->m_cbTodaysSize->GetSelText());
    }
}

// A list keeps the keys only while it shows that it has them; a click or a
// wheel turn in the frame takes them, and the paging keys turn the strip
// even from the list.
TEST_F(ListFocusTest, TheFrameTakesTheKeysByAClickOrTheWheelAndPagingAlwaysTurnsTheStrip) {
    const struct {
        const char* name;
        std::function<void(CVexlorDlg&, QPoint)> act;
    } ways[] = {
        {"left click", [](CVexlorDlg& d, QPoint at) { Click(d, at); }},
        {"right click", [](CVexlorDlg& d, QPoint at) { Drag(d, at, at, Qt::RightButton); }},
        {"wheel", [](CVexlorDlg& d, QPoint at) { WheelNotch(d, at, 1); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        auto dlg = Shown();
        CMyComboBox& list = *dlg->m_cbTodaysSize;
        const QImage unfocused = list.RenderClosedBox();
        list.setFocus();
        ASSERT_EQ(dlg->focusWidget(), &list);
        EXPECT_NE(list.RenderClosedBox(), unfocused);
        const QString listed = list.GetSelText();
        SendKey(&list, Qt::Key_PageDown);
        EXPECT_EQ(dlg->m_session.Page(), 1);
        EXPECT_EQ(list.GetSelText(), listed);
        SendKey(&list, Qt::Key_PageUp);
        EXPECT_EQ(dlg->m_session.Page(), 0);

        const Rect frame = dlg->m_session.Frame();
        way.act(*dlg, QPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
        EXPECT_EQ(dlg->focusWidget(), dlg->ClientWidget());
        EXPECT_EQ(list.RenderClosedBox(), unfocused);
    }
}

TEST_F(ScreenSizeChoiceTest, OtherSizeWorksFromTheKeyboard) {
    auto dlg = Start();
    // Enter confirms from either edit, Escape cancels; Tab goes width,
    // height, 确 定, 取 消.
    const struct {
        std::vector<int> keys;  // after typing into the width edit
        std::optional<QString> listed;
    } cases[] = {
        {{Qt::Key_Return}, QStringLiteral("720×2400  (3:10)")},
        {{Qt::Key_Tab, Qt::Key_Enter}, QStringLiteral("720×2400  (3:10)")},
        {{Qt::Key_Escape}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<int> focusIds;
        TemplateDialog::SetModalHook([&](TemplateDialog& d) {
            d.show();
            d.activateWindow();
            QApplication::processEvents();
            auto focusId = [&] { return d.GetDlgCtrlID(d.focusWidget()); };
            focusIds.push_back(focusId());
            // The width is selected: typing replaces it.
            for (int key : {Qt::Key_7, Qt::Key_2, Qt::Key_0})
                SendKey(d.focusWidget(), key, Qt::NoModifier, QString(QChar('0' + key - Qt::Key_0)));
            for (int key : c.keys) {
                if (d.IsEnded()) break;
                SendKey(d.focusWidget(), key, Qt::NoModifier);
                focusIds.push_back(focusId());
            }
            if (!d.IsEnded()) d.EndDialog(IDCANCEL);
        });
        Choose(*dlg, QStringLiteral("其他尺寸…"));
        EXPECT_EQ(focusIds.front(), kOtherSizeWidth);
        if (c.listed) {
            ExpectChosen(*dlg, kCustomSizeRadio, 720, 2400, *c.listed);
            if (c.keys.size() > 1) {
                EXPECT_EQ(focusIds[1], kOtherSizeHeight);
            }
        } else {
            ExpectChosen(*dlg, 1101, 128, 128, QStringLiteral("1080×2400  (9:20)"));
        }
        // Back to the first state for the next case.
        Choose(*dlg, QStringLiteral("1080×2400  (9:20)"));
        dlg->ClickDlgButton(1101);
    }
}

}  // namespace
