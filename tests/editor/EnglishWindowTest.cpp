// SPDX-License-Identifier: MIT
// The window with the English catalogue installed: no Chinese left on any
// caption, hint, list entry or title; messages translated as patterns with
// the file names put in afterwards; and the buttons and lists, which now
// show other words, still do what they did.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>

#include "editor/OtherSizeDlg.h"
#include "resources/Resources.h"
#include "session/Decorations.h"
#include "support/EditorDriver.h"
#include "support/WindowLanguage.h"
#include "text/DlgText.h"
#include "ui/AboutDlg.h"

using namespace editortest;

namespace {

bool HasChinese(const QString& text) {
    static const QRegularExpression han(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(han);
}

// Every text the dialog shows: its title, and each visible control's
// caption, hint and list entries. The face list of the text dialog names
// the fonts installed, which may well be Chinese.
void ExpectNoChinese(const QWidget& dialog, const char* name, const QWidget* fontList = nullptr) {
    EXPECT_FALSE(HasChinese(dialog.windowTitle())) << name << ": " << dialog.windowTitle().toStdString();
    int seen = 0;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (w->isHidden() || w == fontList) continue;
        QStringList texts{w->toolTip()};
        if (auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        for (const QString& t : texts) {
            if (t.isEmpty()) continue;
            ++seen;
            EXPECT_FALSE(HasChinese(t)) << name << ": " << t.toStdString();
        }
    }
    EXPECT_GE(seen, 5) << name;
}

class EnglishWindowTest : public EditorDialogTest {
protected:
    ScopedWindowLanguage english{UiLanguage::English};
    ScratchFolder pictures;
    ScratchFolder out;
};

}  // namespace

TEST_F(EnglishWindowTest, NoDialogShowsAChineseText) {
    ASSERT_TRUE(english.Installed());
    // A size off the presets: the decoration list holds the drawn styles.
    shell.settings[QStringLiteral("ParaInfo/InitType")] = QStringLiteral("1120");
    shell.settings[QStringLiteral("ParaInfo/CustomSize")] = QStringLiteral("1080x2400");
    auto editor = Start();
    ExpectNoChinese(*editor, "editor");
    EXPECT_EQ(editor->GetDlgItemText(1001), QStringLiteral("Export wallpaper"));
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Vexlor"))) << editor->windowTitle().toStdString();
    EXPECT_GE(editor->m_cbBorder->findText(QStringLiteral("Border 2  1080×2400")), 0);

    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    ExpectNoChinese(about, "about");

    CDlgText text;
    ASSERT_TRUE(text.Create());
    ExpectNoChinese(text, "text", text.GetDlgItem(1033));

    COtherSizeDlg otherSize;
    ASSERT_TRUE(otherSize.Create());
    ExpectNoChinese(otherSize, "other size");
}

TEST_F(EnglishWindowTest, MessagesAreTranslatedBeforeTheFileNamesGoIn) {
    ASSERT_TRUE(english.Installed());
    auto dlg = Start();
    // A name with Chinese in it and a place-holder of its own stays as it is.
    const std::string missing = pictures.path + "照片 %1 %2.jpg";
    dlg->OpenPath(QString::fromStdString(missing));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, QStringLiteral("Cannot find “%1”.").arg(QString::fromStdString(missing)));
    EXPECT_EQ(shell.messages[0].title, QStringLiteral("Vexlor"));

    // A reason inside a reason: the folder exported to does not exist.
    pictures.WritePicture("photo.bmp", 300, 200, kFormatBmp);
    OpenFolder(*dlg, pictures.path);
    ClickSlot(*dlg, 0);
    ASSERT_TRUE(dlg->m_session.IsLoaded());
    shell.QueueSaveFile(QString::fromStdString(out.path + "gone/w.bmp"), QStringLiteral("Phone wallpaper (*.bmp)"));
    dlg->ClickDlgButton(1001);
    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_EQ(shell.messages[1].text, QStringLiteral("Could not export the wallpaper: the folder does not exist"));
    ASSERT_FALSE(shell.dialogs.empty());
    EXPECT_EQ(shell.dialogs.back().title, QStringLiteral("Export wallpaper"));
    EXPECT_TRUE(shell.dialogs.back().filter.startsWith(QStringLiteral("Phone wallpaper (*.jpg)")))
        << shell.dialogs.back().filter.toStdString();
}

// The buttons' captions are compared in the language shown, and the
// decoration list's entries keep their own text beside the words shown: both
// still do their work.
TEST_F(EnglishWindowTest, TranslatedButtonsAndListEntriesKeepTheirWork) {
    ASSERT_TRUE(english.Installed());
    // The shell hands out style 2's built-in pictures at 240 x 320 and 176 x 208.
    for (int size : {13, 8}) {
        const int number = BuiltInBorderNumber(1, size);
        const ResourceData data = FindResource(number, "GifFrame");
        ASSERT_TRUE(data);
        shell.SetResource(number, QStringLiteral("GifFrame"),
                          QByteArray(reinterpret_cast<const char*>(data.bytes), int(data.size)));
    }
    pictures.WritePicture("photo.bmp", 300, 200, kFormatBmp);
    auto dlg = Start();
    OpenFolder(*dlg, pictures.path);
    ClickSlot(*dlg, 0);
    dlg->ClickDlgButton(1113);  // 240*320
    ASSERT_TRUE(dlg->m_session.IsLoaded());
    EXPECT_FALSE(dlg->m_session.IsModified());

    EXPECT_EQ(dlg->GetDlgItemText(1203), QStringLiteral("Negative"));
    dlg->ClickDlgButton(1203);
    EXPECT_TRUE(dlg->m_session.IsModified());
    EXPECT_TRUE(dlg->IsDlgItemEnabled(1231));
    dlg->ClickDlgButton(1231);  // Undo
    EXPECT_FALSE(dlg->IsDlgItemEnabled(1231));

    CMyComboBox& list = *dlg->m_cbBorder;
    const int border = list.findText(QStringLiteral("Border 2  240×320"));
    ASSERT_GE(border, 0);
    list.setCurrentIndex(border);
    emit list.activated(border);
    ASSERT_NE(dlg->m_session.Border(), nullptr);
    EXPECT_EQ(dlg->m_session.Border()->GetWidth(), 240u);
    // A laid style follows the screen size, found by its own name.
    dlg->ClickDlgButton(1108);  // 176*208
    ASSERT_NE(dlg->m_session.Border(), nullptr);
    EXPECT_EQ(dlg->m_session.Border()->GetWidth(), 176u);
    EXPECT_EQ(list.currentText(), QStringLiteral("Border 2  176×208"));

    const int none = list.findText(QStringLiteral("No frame"));
    ASSERT_GE(none, 0);
    list.setCurrentIndex(none);
    emit list.activated(none);
    EXPECT_EQ(dlg->m_session.Border(), nullptr);
}
