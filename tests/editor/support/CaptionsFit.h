// SPDX-License-Identifier: MIT
// Every caption of the four dialogs is whole on screen, in Chinese and in
// English: laid out in its control's own font, as the label wraps it, it
// fits the control's box; a button's, check box's or radio's fits beside
// its box or indicator. The templates were drawn for a face whose Latin
// letters are six pixels wide at the dialogs' size; a face with wider ones
// clips "128*128" to "128*12". Included by the test programs at 100 % and
// at 200 % (CaptionsFitTest.cpp, CaptionsFitScaledTest.cpp).
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "EditorDriver.h"
#include "WindowLanguage.h"
#include "editor/OtherSizeDlg.h"
#include "text/DlgText.h"
#include "ui/AboutDlg.h"

namespace editortest {

inline void ExpectCaptionsFit(const QWidget& dialog, const char* name) {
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
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || button->isHidden()) continue;
        const QFontMetrics metrics = button->fontMetrics();
        const std::string caption = name + std::string(": \"") + button->text().toStdString() + "\"";
        int room = button->width();
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            // The indicator and the gap after it come first.
            const bool check = qobject_cast<const QCheckBox*>(button);
            room -= button->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                                                 nullptr, button) +
                    button->style()->pixelMetric(
                        check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
            // A bare indicator (the preset sizes' radios): its caption is the
            // label beside it, checked as a label.
            if (room < metrics.averageCharWidth()) continue;
        } else {
            // A push button's caption keeps clear of its raised edges.
            room -= 4;
        }
        EXPECT_LE(metrics.horizontalAdvance(button->text()), room) << caption;
        ++checked;
    }
    EXPECT_GT(checked, 0) << name;
}

class CaptionsFit : public EditorDialogTest, public ::testing::WithParamInterface<UiLanguage> {
protected:
    ScopedWindowLanguage language{GetParam()};
};

TEST_P(CaptionsFit, EveryCaptionOfEveryDialogShowsWhole) {
    ASSERT_TRUE(language.Installed());
    // The widest size the chosen-size label can spell out.
    shell.settings[QStringLiteral("ParaInfo/InitType")] = QStringLiteral("1120");
    shell.settings[QStringLiteral("ParaInfo/CustomSize")] = QStringLiteral("16384x16384");
    auto editor = Start();
    ASSERT_EQ(editor->m_session.ScreenWidth(), 16384);
    ExpectCaptionsFit(*editor, "editor");

    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    ExpectCaptionsFit(about, "about");

    CDlgText text;
    ASSERT_TRUE(text.Create());
    ExpectCaptionsFit(text, "text");

    COtherSizeDlg otherSize;
    ASSERT_TRUE(otherSize.Create());
    ExpectCaptionsFit(otherSize, "other size");
}

// Every entry of the list of today's screens, the typed widest among them
// and 其他尺寸…, is whole in the closed box, left of its arrow; and every
// entry of the decoration list in its own.
TEST_P(CaptionsFit, EveryEntryOfTheSizeAndDecorationListsFitsItsClosedBox) {
    ASSERT_TRUE(language.Installed());
    shell.settings[QStringLiteral("ParaInfo/CustomSize")] = QStringLiteral("16384x16383");
    auto editor = Start();
    for (const CMyComboBox* list : {editor->m_cbTodaysSize, editor->m_cbBorder}) {
        ASSERT_GT(list->count(), 0);
        // The text area lies between the frame and the square arrow button.
        const int room = list->width() - list->height();
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i)
            EXPECT_LE(metrics.horizontalAdvance(list->itemText(i)), room) << list->itemText(i).toStdString();
    }
    EXPECT_EQ(editor->m_cbTodaysSize->count(), 16);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CaptionsFit, ::testing::Values(UiLanguage::Chinese, UiLanguage::English),
                         LanguageName);

}  // namespace editortest
