// SPDX-License-Identifier: MIT
// The text tool's inputs: numbers read from the boxes, vertical writing and
// the font description shared by the preview and the rendering.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <climits>

#include "qt_support/QtTestApp.h"
#include "text/LeadingInt.h"
#include "text/TextFont.h"
#include "text/TextRendering.h"
#include "text/VerticalText.h"

namespace {

TEST(ReadLeadingInt, ReadsLikeTheStandardConversion) {
    const struct {
        const char16_t* text;
        int value;
    } cases[] = {
        {u"5", 5},
        {u"30", 30},
        {u"", 0},
        {u"abc", 0},
        {u"  12", 12},
        {u"\t7x", 7},
        {u"12ab3", 12},
        {u"-45", -45},
        {u"+8", 8},
        {u"- 8", 0},
        {u"0", 0},
        {u"007", 7},
        {u"3 4", 3},
        {u"９", 0},
        {u"99999999999", INT_MAX},
        {u"-99999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLeadingInt(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(MakeVerticalText, PutsEachCharacterAReaderSeesOnItsOwnLine) {
    const struct {
        const char16_t* text;
        const char16_t* vertical;
    } cases[] = {
        {u"霓影A", u"霓\n影\nA\n"},            // two CJK characters and a letter: three lines, then an empty one
        {u"👍🏽好", u"👍🏽\n好\n"},  // an emoji with its skin tone stays whole
        {u"e\u0301x", u"e\u0301\nx\n"},        // a letter with a combining accent stays whole
        {u"𠀀字", u"𠀀\n字\n"},                // a character outside the basic plane
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeVerticalText(QString::fromUtf16(c.text)), QString::fromUtf16(c.vertical))
            << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(MakeVerticalText(QStringLiteral("霓影A")).split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("霓"), QStringLiteral("影"), QStringLiteral("A"), QString()}));
}

TEST(BuildTextFont, TakesTheOptionsAndTheRestFromTheDefaultFont) {
    TextOptions o;
    o.face = "AR PL UMing CN";
    o.angle = 45;
    o.italic = true;
    o.strikeOut = true;
    const LogFont lf = BuildTextFont(o, 20);
    const LogFont def = DefaultLogFont();
    EXPECT_EQ(lf.height, 20);
    EXPECT_EQ(lf.width, 0);
    EXPECT_EQ(lf.escapement, 450);
    EXPECT_TRUE(lf.italic);
    EXPECT_FALSE(lf.underline);
    EXPECT_TRUE(lf.strikeOut);
    EXPECT_EQ(lf.faceName, QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(lf.weight, def.weight);
    EXPECT_EQ(lf.orientation, def.orientation);
    EXPECT_EQ(lf.fixedPitch, def.fixedPitch);

    // Numbers from the command line may be anything: no overflow.
    o.angle = INT_MAX;
    EXPECT_EQ(BuildTextFont(o, 20).escapement, (INT_MAX % 360) * 10);
    EXPECT_EQ(BuildTextFont(o, INT_MAX).height, kMaxTextCellHeight);
    EXPECT_EQ(BuildTextFont(o, INT_MIN).height, -kMaxTextCellHeight);
    EXPECT_EQ(TextCellHeight(INT_MAX), kMaxTextCellHeight);
    EXPECT_EQ(TextCellHeight(5), 20);
}

// Size 5 is a 20-pixel cell in the preview; the rendering scales it by the
// framed area's height over the preview's.
TEST(BuildTextFont, CellHeightFollowsTheScale) {
    EnsureTestApp();
    const struct {
        int cropHeight, previewHeight, size, cell;
    } cases[] = {
        {310, 310, 5, 20},                       // zoom 100
        {620, 310, 5, 40},                       // zoom 50
        {155, 310, 5, 10},                       // zoom 200
        {310, 310, 30, 120}, {838, 310, 5, 54},  // zoom 37: 20 x 2.7032...
    };
    for (const auto& c : cases) {
        const int cell = ScaleToPicture(TextCellHeight(c.size), TextScale(c.cropHeight, c.previewHeight));
        EXPECT_EQ(cell, c.cell) << c.cropHeight << "/" << c.previewHeight;
        TextOptions o;
        o.size = c.size;
        const LogFont lf = BuildTextFont(o, cell);
        EXPECT_EQ(lf.height, c.cell);
        // The cell is ascent + descent: the font fills it without passing it.
        const int drawn = QFontMetrics(MakeFont(lf)).height();
        EXPECT_LE(drawn, c.cell);
        EXPECT_GE(drawn, c.cell - 1);
    }
}

}  // namespace
