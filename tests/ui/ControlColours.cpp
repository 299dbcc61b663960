// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include "qt_support/QtTestApp.h"
#include "ui/SkinPainter.h"

namespace {

const QColor kText(210, 210, 210);
const QColor kBack(80, 80, 80);

// Checks palettes rather than pixels. The layout makes each control a child of the dialog, so the
// colours reach them by inheritance and the dialog deletes them at the end.
TEST(ControlColours, EveryKindOfControlGetsLightTextOnTheClientColour) {
    EnsureTestApp();
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("框饰选择"));
    auto* radio = new QRadioButton(QStringLiteral("128*128"));
    auto* group = new QGroupBox(QStringLiteral(" 手机屏幕尺寸"));
    auto* edit = new QLineEdit(QStringLiteral("100"));
    auto* list = new QListWidget;
    for (QWidget* w : std::initializer_list<QWidget*>{label, radio, group, edit, list}) layout->addWidget(w);
    // A control made after the colours were applied inherits them.
    skin::ApplyControlColours(&dialog);
    auto* late = new QLabel(QStringLiteral("壁纸搜索"));
    layout->addWidget(late);

    for (QWidget* w : std::initializer_list<QWidget*>{&dialog, label, radio, group, edit, list, late}) {
        SCOPED_TRACE(w->metaObject()->className());
        // Controls may draw their text with different palette roles, so each is asked for its own;
        // Text is checked separately below.
        EXPECT_EQ(w->palette().color(QPalette::Active, w->foregroundRole()), kText);
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Text), kText);
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Window), kBack);
        // Base is the background of entry fields and lists, Window that of the other controls;
        // both must be the client colour.
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), kBack);
    }
    // These two must not fill their own background, so that what the dialog paints behind them
    // stays visible.
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_FALSE(radio->autoFillBackground());
}

TEST(ControlColours, ZoomEditDigitsAreLightOnTheClientColour) {
    EnsureTestApp();
    QWidget dialog;
    dialog.resize(60, 30);
    auto* edit = new QLineEdit(QStringLiteral("100"), &dialog);
    edit->setGeometry(5, 5, 40, 18);
    QFont font;
    font.setPixelSize(12);
    // Without antialiasing each glyph pixel has exactly the text colour, so the digits can be
    // counted by equality.
    font.setStyleStrategy(QFont::NoAntialias);
    edit->setFont(font);
    skin::ApplyControlColours(&dialog);
    dialog.show();
    const QImage img = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Inside the edit's frame: only the background and the digits' colour.
    int digits = 0, back = 0;
    // Skipping 4 pixels on each side of the 40 x 18 edit leaves 32 x 10 = 320 pixels, enough for
    // both minimum counts.
    for (int y = 4; y < img.height() - 4; ++y)
        for (int x = 4; x < img.width() - 4; ++x) {
            const QColor c = img.pixelColor(x, y);
            digits += c == kText;
            back += c == kBack;
        }
    EXPECT_GT(digits, 10);
    EXPECT_GT(back, 100);
}

}  // namespace
