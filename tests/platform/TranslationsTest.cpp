// SPDX-License-Identifier: MIT
// Qt's standard buttons and dialogs speak Simplified Chinese.
#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "platform/QtTranslations.h"
#include "qt_support/QtTestApp.h"

// Each test gets the one shared application, installs the translations into it and only then
// creates the Qt object whose text it compares; a failed install ends the test at the ASSERT.
TEST(QtTranslations, MessageBoxButtonsReadInChinese) {
    QApplication& app = EnsureTestApp();
    ASSERT_TRUE(InstallChineseQtTranslations(app));
    QMessageBox box(QMessageBox::Question, QStringLiteral("标题"), QStringLiteral("正文"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    // Strips the mnemonic suffix if the translation carries one, so "是(&Y)" and "是" both pass;
    // text() returns a copy, so the button keeps its label.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QStringLiteral("(&Y)")), QStringLiteral("是"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QStringLiteral("(&N)")), QStringLiteral("否"));
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
}

// (Files are typed by their MIME comment, which follows the user's locale.)
TEST(QtTranslations, TheFileDialogsTypeColumnCallsAFolderAFolder) {
    QApplication& app = EnsureTestApp();
    ASSERT_TRUE(InstallChineseQtTranslations(app));
    const QAbstractFileIconProvider provider;
    // The type text depends on the path being an existing directory, which the temp path normally
    // is on any machine.
    EXPECT_EQ(provider.type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
}
