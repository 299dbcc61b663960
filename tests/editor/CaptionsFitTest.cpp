// SPDX-License-Identifier: MIT
// Every caption of the three dialogs is whole on screen: laid out in its
// control's own font, as the label wraps it, it fits the control's box. The
// templates were drawn for a face whose Latin letters are six pixels wide at
// the dialogs' size; a face with wider ones clips "128*128" to "128*12".
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include "editor/OtherSizeDlg.h"
#include "support/EditorDriver.h"
#include "text/DlgText.h"
#include "ui/AboutDlg.h"

using namespace editortest;

namespace {

void ExpectLabelsFit(const QWidget& dialog, const char* name) {
    int checked = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->isHidden()) continue;
        const QRect box = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        const QRect laidOut =
            metrics.boundingRect(QRect(0, 0, box.width(), 10 * box.height()), Qt::TextWordWrap, label->text());
        const int lines = qRound(double(laidOut.height()) / metrics.lineSpacing());
        const std::string caption = name + std::string(": \"") + label->text().toStdString() + "\"";
        EXPECT_LE(laidOut.width(), box.width()) << caption;
        // A line is readable when its letters above the baseline are inside;
        // the platform clips descents the same way at a box one pixel short.
        EXPECT_LE((lines - 1) * metrics.lineSpacing() + metrics.ascent(), box.height())
            << caption << ", " << lines << " lines";
        ++checked;
    }
    EXPECT_GT(checked, 0) << name;
}

}  // namespace

using CaptionsFit = EditorDialogTest;

TEST_F(CaptionsFit, EveryLabelOfEveryDialogShowsItsWholeCaption) {
    // The widest size the chosen-size label can spell out.
    shell.settings[QStringLiteral("ParaInfo/InitType")] = QStringLiteral("1120");
    shell.settings[QStringLiteral("ParaInfo/CustomSize")] = QStringLiteral("16384x16384");
    auto editor = Start();
    ASSERT_EQ(editor->m_session.ScreenWidth(), 16384);
    ExpectLabelsFit(*editor, "editor");

    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    ExpectLabelsFit(about, "about");

    CDlgText text;
    ASSERT_TRUE(text.Create());
    ExpectLabelsFit(text, "text");

    COtherSizeDlg otherSize;
    ASSERT_TRUE(otherSize.Create());
    ExpectLabelsFit(otherSize, "other size");
}

// Every entry of the list of today's screens, the typed widest among them,
// is whole in the closed box, left of its arrow.
TEST_F(CaptionsFit, EveryEntryOfTheSizeListFitsItsClosedBox) {
    shell.settings[QStringLiteral("ParaInfo/CustomSize")] = QStringLiteral("16384x16383");
    auto editor = Start();
    const CMyComboBox& list = *editor->m_cbTodaysSize;
    ASSERT_EQ(list.count(), 16);
    // The text area lies between the frame and the square arrow button.
    const int room = list.width() - list.height();
    const QFontMetrics metrics(list.font());
    for (int i = 0; i < list.count(); ++i)
        EXPECT_LE(metrics.horizontalAdvance(list.itemText(i)), room) << list.itemText(i).toStdString();
}
