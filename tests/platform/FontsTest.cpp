// SPDX-License-Identifier: MIT
// The cell-height rule that sizes every font of the program.
#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "qt_support/QtTestApp.h"

namespace {

// Takes the font by value, so trying a size leaves the caller's font alone.
double CellAt(QFont font, int px) {
    font.setPixelSize(px);
    return QFontMetricsF(font).height();
}

// Two bounds pin the result: the cell at px fits and the cell at px + 1 does not. The 0.01 absorbs
// rounding in the fractional metrics. Where a family is not installed Qt substitutes another, and
// the rule must hold for that one too.
TEST(CellHeightRule, LargestPixelSizeWhoseCellFits) {
    for (const char* family : {"AR PL UMing CN", "WenQuanYi Zen Hei", "WenQuanYi Zen Hei Mono", "DejaVu Sans"}) {
        const QFont font{QString::fromUtf8(family)};
        for (int cell : {4, 9, 12, 16, 20, 21, 40, 120}) {
            SCOPED_TRACE(std::string(family) + " " + std::to_string(cell));
            const int px = PixelSizeForCellHeight(font, cell);
            ASSERT_GE(px, 1);
            EXPECT_LE(CellAt(font, px), cell + 0.01);
            EXPECT_GT(CellAt(font, px + 1), cell + 0.01);
        }
    }
}

// The sign of the height picks the rule: 20 is a cell height to fit into, -20 means exactly 20
// pixels of em, and 0 stands for the default cell height.
TEST(CellHeightRule, LogicalFontsUseItForPositiveHeightsOnly) {
    LogFont lf;
    lf.faceName = QStringLiteral("宋体");
    lf.height = 20;
    const QFont byCell = MakeFont(lf);
    EXPECT_LE(QFontMetricsF(byCell).height(), 20.01);
    EXPECT_EQ(byCell.pixelSize(), PixelSizeForCellHeight(byCell, 20));
    lf.height = -20;  // an em height
    EXPECT_EQ(MakeFont(lf).pixelSize(), 20);
    lf.height = 0;
    EXPECT_EQ(MakeFont(lf).pixelSize(), PixelSizeForCellHeight(MakeFont(lf), kDefaultFontHeight));
}

}  // namespace

TEST(DialogFont, CommaAndFullStopDifferAtTheDialogSizeInTheSameCell) {
    EnsureTestApp();
    LogFont lf;
    lf.faceName = QStringLiteral("宋体");
    lf.height = -12;  // 9 points at 96 dpi
    const QFont dialog = MakeDialogFont(lf);
    // Whatever sets the dialog font apart from the plain one must not change its line height, or
    // text would no longer fit the same boxes.
    EXPECT_EQ(QFontMetrics(dialog).height(), QFontMetrics(MakeFont(lf)).height());
    auto ink = [&dialog](QChar c) {
        QImage img(16, 24, QImage::Format_RGB32);
        // A new QImage has undefined pixels. Without the fill, the two pictures could differ by
        // leftover memory instead of ink.
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(dialog);
        p.setPen(Qt::black);
        p.drawText(4, 16, QString(c));
        p.end();
        return img;
    };
    EXPECT_NE(ink(QLatin1Char(',')), ink(QLatin1Char('.')));
}
