// SPDX-License-Identifier: MIT
// Text written into the full picture: the scale from the preview, where the
// text lands, and which pixels the copy back touches.
#include <gtest/gtest.h>

#include <cstring>

#include "image/support/TestPictures.h"
#include "platform/Surface.h"
#include "qt_support/QtTestApp.h"
#include "text/TextFont.h"
#include "text/TextLayer.h"
#include "text/TextRendering.h"
#include "text/support/TextFixtures.h"

namespace {

const PixelColor kBlue = MakeColor(0, 0, 255);
const QString kSquares = QStringLiteral("■■");

bool SamePixels(const CPicture& a, const CPicture& b) {
    return a.GetBlockSize() == b.GetBlockSize() && std::memcmp(a.GetBlock(), b.GetBlock(), a.GetBlockSize()) == 0 &&
           a.HasAlpha() == b.HasAlpha() &&
           (!a.HasAlpha() || std::memcmp(a.AlphaData(), b.AlphaData(), size_t(a.GetWidth()) * a.GetHeight()) == 0);
}

class RenderTextTest : public ::testing::Test, public WithTestApp {
protected:
    // Renders into a copy of `picture` and returns the box of what changed.
    Rect Render(const CPicture& picture, const Rect& crop, Point offset, int previewHeight, const TextOptions& o) {
        result.Copy(picture);
        RenderText(result, crop, offset, previewHeight, o);
        return ChangedBox(picture, result, &changed);
    }
    CPicture result;
    int changed = 0;
};

TEST(TextScale, IsTheHeightRatioInSinglePrecisionAndTruncates) {
    const struct {
        int cropHeight, previewHeight;
        float scale;
        int offset, scaledOffset;
    } cases[] = {
        {310, 310, 1.0f, 7, 7},   // zoom 100
        {620, 310, 2.0f, 7, 14},  // zoom 50
        {620, 310, 2.0f, -3, -6},
        {155, 310, 0.5f, 7, 3},               // zoom 200: 3.5 truncated
        {155, 310, 0.5f, -3, -1},             // toward zero
        {838, 310, 838.0f / 310.0f, 10, 27},  // zoom 37
        // 0.7 kept as a float is a little below 0.7, and the product is taken
        // exactly: 6.99999988 truncates to 6.
        {7, 10, 0.7f, 10, 6},
    };
    for (const auto& c : cases) {
        const float s = TextScale(c.cropHeight, c.previewHeight);
        EXPECT_EQ(s, c.scale) << c.cropHeight << "/" << c.previewHeight;
        EXPECT_EQ(ScaleToPicture(c.offset, s), c.scaledOffset) << c.cropHeight << "/" << c.previewHeight;
    }
}

// A 40-pixel-high preview over a 200 x 150 picture: at zoom 100 the framed
// area has the preview's size, at 50 twice it, at 200 half of it. The text
// lands at the scaled offset from the framed area's corner, scaled in size,
// and nothing outside the framed area changes.
TEST_F(RenderTextTest, TextLandsAtTheScaledPlaceAndSize) {
    CPicture picture;
    MakeSolidPicture(picture, 200, 150, kBlue);
    const Point offset(6, 4);
    const struct {
        Rect crop;
        float s;
    } cases[] = {{Rect(20, 10, 80, 50), 1.0f}, {Rect(20, 10, 140, 90), 2.0f}, {Rect(20, 10, 50, 30), 0.5f}};
    Rect atOne;
    for (const auto& c : cases) {
        const Rect box = Render(picture, c.crop, offset, 40, RedText(kSquares, 5));
        ASSERT_FALSE(box.IsEmpty()) << c.s;
        const int cell = int(20 * c.s);
        const Point start(c.crop.left + int(offset.x * c.s), c.crop.top + int(offset.y * c.s));
        EXPECT_GE(box.left, start.x) << c.s;
        EXPECT_GE(box.top, start.y) << c.s;
        EXPECT_LE(box.bottom, start.y + cell) << c.s;
        EXPECT_LE(box.right, start.x + 2 * cell) << c.s;
        EXPECT_GE(box.Height(), cell / 2) << c.s;
        EXPECT_LE(box.right, c.crop.right);
        if (c.s == 1.0f) {
            atOne = box;
        } else {
            EXPECT_NEAR((box.left - c.crop.left), (atOne.left - 20) * c.s, 2) << c.s;
            EXPECT_NEAR((box.top - c.crop.top), (atOne.top - 10) * c.s, 2) << c.s;
            EXPECT_NEAR(box.Width(), atOne.Width() * c.s, 2) << c.s;
            EXPECT_NEAR(box.Height(), atOne.Height() * c.s, 2) << c.s;
        }
    }
}

TEST_F(RenderTextTest, TextIsCutAtTheFramedAreaOnly) {
    CPicture picture;
    MakeSolidPicture(picture, 120, 80, kBlue);
    const Rect crop(20, 10, 80, 50);
    // The text starts 10 pixels before the right edge and 12 above the bottom edge.
    const Rect box = Render(picture, crop, Point(50, 28), 40, RedText(QStringLiteral("■■■"), 5));
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.right, crop.right);
    EXPECT_EQ(box.bottom, crop.bottom);
}

TEST_F(RenderTextTest, EmptyTextOrEmptyCropChangesNothing) {
    CPicture trueColour, palette, alpha;
    MakePatternPicture(trueColour, 30, 20, 24);
    MakePatternPicture(palette, 30, 20, 8);
    palette.SetTransparentIndex(2);
    MakePatternPicture(alpha, 30, 20, 24);
    alpha.AlphaCreate();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) alpha.AlphaSet(x, y, uint8_t(x * 8));
    for (CPicture* p : {&trueColour, &palette, &alpha}) {
        result.Copy(*p);
        RenderText(result, Rect(-5, -5, 25, 15), Point(0, 0), 20, RedText(QString(), 5));
        EXPECT_TRUE(SamePixels(result, *p)) << p->GetBpp();
        for (const Rect& crop : {Rect(5, 5, 5, 15), Rect(5, 5, 25, 5), Rect(10, 10, 5, 20)}) {
            RenderText(result, crop, Point(0, 0), 20, RedText(QStringLiteral("一"), 5));
            EXPECT_TRUE(SamePixels(result, *p)) << p->GetBpp();
        }
    }
}

// The frame reaches past the picture's top-left corner: the offsets still
// count from the unclamped framed area, and only pixels inside the picture
// are written.
TEST_F(RenderTextTest, FramePartlyOutsideThePicture) {
    CPicture picture;
    MakeSolidPicture(picture, 60, 40, kBlue);
    const Rect crop(-10, -5, 50, 35);
    const Rect box = Render(picture, crop, Point(5, 3), 40, RedText(QStringLiteral("一二三"), 5));
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, 50);
    EXPECT_LE(box.bottom, -5 + 3 + 20);
}

// For an opaque true-colour picture, writing back only what the text changed
// gives exactly what rewriting the whole framed area from the surface gives.
TEST_F(RenderTextTest, OpaquePictureMatchesRewritingTheWholeFramedArea) {
    CPicture picture;
    MakePatternPicture(picture, 70, 50, 24);
    TextOptions o = RedText(QStringLiteral("霓影A\nB"), 5);
    o.outline = true;
    o.fillPosition = 1;
    o.fillColor = 0x00FF0000;
    o.angle = 20;
    // Smoothed glyph edges blend with the picture under them, so solid text
    // also shows that the surface held the right part of the picture.
    const struct {
        bool outline;
        Rect crop;
    } cases[] = {{true, Rect(5, 5, 65, 45)},
                 {true, Rect(-10, -5, 110, 75)},  // s = 1, and s = 2 reaching outside
                 {false, Rect(5, 5, 65, 45)},
                 {false, Rect(-10, -5, 110, 75)}};
    for (const auto& [outline, crop] : cases) {
        o.outline = outline;
        const int ph = 40;
        const Point offset(3, 9);
        CPicture expected;
        expected.Copy(picture);
        const float s = TextScale(crop.Height(), ph);
        Surface surface(crop.Width(), crop.Height());
        picture.Draw(&surface, -crop.left, -crop.top);
        DrawTextLayer(surface, Point(ScaleToPicture(offset.x, s), ScaleToPicture(offset.y, s)), o,
                      ScaleToPicture(TextCellHeight(o.size), s));
        const int H = int(picture.GetHeight());
        for (int x = 0; x < crop.Width(); ++x)
            for (int i = 0; i < crop.Height(); ++i)
                expected.SetPixelColor(crop.left + x, H - crop.bottom + i, surface.GetPixel(x, crop.Height() - 1 - i));

        Render(picture, crop, offset, ph, o);
        EXPECT_GT(changed, 50);
        EXPECT_TRUE(SamePixels(result, expected)) << crop.left << " outline " << outline;
    }
}

// The largest text the dialog or the command line can ask for: size 99 over a
// preview one pixel high, so that a letter is some 20,000 pixels tall in the
// picture, turned, in the faces that draw it (a character that no installed
// face has included). Drawing it once cost gigabytes; it must still put its
// letter where the same text drawn at scale 1 says, sixty times as far: the
// framed area is placed at the middle of the letter's ink.
TEST_F(RenderTextTest, HugeTurnedTextStillDrawsItsLetter) {
    CPicture large, small;
    MakeSolidPicture(large, 900, 900, kBlue);
    MakeSolidPicture(small, 40, 60, kBlue);
    const struct {
        const char* text;
        bool outline, vertical, decorated;
    } cases[] = {
        {"\u0748", false, false, false},  // Syriac: no installed face has it
        {"\u0748", true, true, true},
        {"■", false, false, true},  // solid, so that its middle is ink
        {"■", true, false, false},
        {"■", false, true, false},
    };
    for (const QString& face : {QString(), QStringLiteral("WenQuanYi Zen Hei")})
        for (const auto& c : cases) {
            TextOptions o = RedText(QString::fromUtf8(c.text), 99);
            o.face = face.toStdString();
            o.angle = 214;
            o.outline = c.outline;
            o.fillPosition = 2;
            o.fillColor = 0x0000FF00;
            o.vertical = c.vertical;
            o.italic = o.underline = o.strikeOut = c.decorated;
            const Rect ink = Render(large, Rect(0, 0, 900, 900), Point(450, 450), 900, o);
            ASSERT_FALSE(ink.IsEmpty()) << c.text;
            const Point middle((ink.left + ink.right) / 2 - 450, (ink.top + ink.bottom) / 2 - 450);
            Render(small, Rect(0, 0, 40, 60), Point(-middle.x, -middle.y), 1, o);
            EXPECT_EQ(changed, 40 * 60) << c.text << " in " << qPrintable(face) << " outline " << c.outline;
        }
}

// A palette cannot hold the text's colours: the picture becomes true colour
// and the text is as red as on the surface, while every pixel the text did
// not reach keeps its colour. A grey palette (黑白) and one whose transparent
// index shows as black on the surface, whose pixels stay transparent where
// no text is.
TEST_F(RenderTextTest, PalettePictureBecomesTrueColourUnderTheText) {
    CPicture grey, transparent;
    MakePatternPicture(grey, 60, 40, 24);
    ASSERT_TRUE(grey.GrayScale());
    ASSERT_EQ(grey.GetBpp(), 8u);
    transparent.Create(60, 40, 8, 0);
    const PixelColor palette[] = {MakeColor(255, 255, 255), MakeColor(0, 0, 255), MakeColor(250, 10, 10),
                                  MakeColor(0, 0, 0)};
    transparent.SetPalette(palette, 4);
    transparent.SetTransparentIndex(0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) transparent.SetPixelIndex(x, y, x < 30 ? 0 : 1);

    const Rect textArea(34, 10, 60, 30);  // two cells of 20 pixels from (34, 10), cut at the right edge
    for (const CPicture* picture : {&grey, &transparent}) {
        SCOPED_TRACE(picture == &grey ? "grey" : "transparent index");
        result.Copy(*picture);
        RenderText(result, Rect(0, 0, 60, 40), Point(34, 10), 40, RedText(kSquares, 5));
        EXPECT_EQ(result.GetBpp(), 24u);
        int red = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const PixelColor c = PixelFromTop(result, x, y);
                if (c != PixelFromTop(*picture, x, y))
                    ASSERT_TRUE(textArea.Contains(x, y)) << x << "," << y;
                else
                    ASSERT_EQ(result.IsTransparent(x, 39 - y), picture->IsTransparent(x, 39 - y)) << x << "," << y;
                red += c.red == 255 && c.green == 0 && c.blue == 0;
            }
        EXPECT_GT(red, 20);
    }
}

// Half-transparent pixels keep their colour and alpha where no text is; under
// the text the colour changes and the alpha stays.
TEST_F(RenderTextTest, AlphaPictureKeepsPixelsWhereNoTextIs) {
    CPicture picture;
    MakeSolidPicture(picture, 60, 40, kBlue);
    picture.AlphaCreate();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) picture.AlphaSet(x, y, 100);

    const Rect box = Render(picture, Rect(0, 0, 60, 40), Point(10, 10), 40, RedText(kSquares, 5));
    ASSERT_FALSE(box.IsEmpty());
    int underText = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const int64_t row = 39 - y;
            ASSERT_EQ(result.AlphaGet(x, row), 100) << x << "," << y;
            const PixelColor c = result.GetPixelColor(x, row, false);
            if (!box.Contains(x, y))
                ASSERT_EQ(c, MakeColor(0, 0, 255)) << x << "," << y;
            else
                underText += c.red > 0;
        }
    EXPECT_EQ(underText, changed);
    EXPECT_GT(underText, 20);
}

}  // namespace
