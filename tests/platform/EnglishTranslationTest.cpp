// SPDX-License-Identifier: MIT
// The English choice: the program's catalogue, built into it, translates
// its texts, and Qt's own buttons stay in Qt's English (no Chinese catalogue
// of Qt's is installed with it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/QtTranslations.h"
#include "platform/Translated.h"
#include "qt_support/QtTestApp.h"

TEST(EnglishTranslation, TheProgramsTextsAndQtsOwnReadInEnglish) {
    QApplication& app = EnsureTestApp();
    EXPECT_EQ(Translated("撤销"), QStringLiteral("撤销"));  // nothing installed yet
    ASSERT_TRUE(InstallTranslations(app, UiLanguage::English));
    EXPECT_EQ(Translated("撤销"), QStringLiteral("Undo"));
    EXPECT_EQ(Translated(VEXLOR_TR_NOOP("Vexlor", "导出壁纸失败: %1")),
              QStringLiteral("Could not export the wallpaper: %1"));
    // A text that was never marked (a codec's message) is shown as it is.
    EXPECT_EQ(Translated("Not a JPEG file"), QStringLiteral("Not a JPEG file"));
    EXPECT_EQ(Translated(""), QString());
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
}
