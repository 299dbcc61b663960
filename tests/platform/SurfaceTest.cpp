// SPDX-License-Identifier: MIT
// The off-screen surface: its pixels, outlines, the picture library's device
// interface, fonts by cell height, text layout and prefix text.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cmath>
#include <vector>

#include "image/Picture.h"
#include "platform/PrefixText.h"
#include "platform/Surface.h"

namespace {

// Turns the packed value of GetPixel into a QColor, so that the tests compare colours and not byte
// orders. Keep x and y on the surface: outside it GetPixel answers 0xFFFFFFFF, which stands for no
// colour.
QColor At(Surface& s, int x, int y) { return ColorRefToQColor(s.GetPixel(x, y)); }

TEST(Surface, StartsBlackAndRefusesImpossibleSizes) {
    Surface s(7, 3);
    ASSERT_TRUE(s.IsValid());
    EXPECT_EQ(s.GetPixel(0, 0), 0u);
    EXPECT_EQ(s.GetPixel(6, 2), 0u);
    EXPECT_EQ(s.GetPixel(7, 0), 0xFFFFFFFFu);  // outside
    // A zero side, a negative side, and two sides that are each a valid int but multiply to 2^40
    // pixels. The constructor reports none of them itself: IsValid must be asked.
    for (auto [w, h] : {std::pair{0, 5}, {5, -1}, {1 << 20, 1 << 20}}) {
        Surface bad(w, h);
        EXPECT_FALSE(bad.IsValid());
        bad.FillSolidRect(Rect(0, 0, 2, 2), Qt::red);  // harmless
    }
}

TEST(Surface, GetPixelGivesRedInTheLowByte) {
    Surface s(2, 1);
    s.SetPixel(0, 0, QColor(0x12, 0x34, 0x56));
    // Red 0x12 lies in bits 0 to 7, green 0x34 in 8 to 15, blue 0x56 in 16 to 23. The top byte
    // stays zero, which keeps every colour apart from the answer for a point outside.
    EXPECT_EQ(s.GetPixel(0, 0), 0x00563412u);
}

TEST(Surface, FrameRectCoversTheInnerEdgeOnly) {
    Surface s(8, 6);
    s.FrameRect(Rect(1, 1, 6, 5), Qt::red);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // The right and bottom of a Rect are exclusive: (1, 1, 6, 5) covers x 1 to 5 and y 1
            // to 4, so the frame's last column is 5 and its last row 4.
            const bool onEdge = (x >= 1 && x <= 5 && (y == 1 || y == 4)) || (y >= 1 && y <= 4 && (x == 1 || x == 5));
            EXPECT_EQ(At(s, x, y), onEdge ? QColor(Qt::red) : QColor(Qt::black)) << x << "," << y;
        }
}

TEST(Surface, RaisedInnerEdgeIsWhiteTopLeftGreyBottomRight) {
    Surface s(5, 4);
    s.DrawRaisedInnerEdge(Rect(0, 0, 5, 4));
    const QColor w(255, 255, 255), g(128, 128, 128), k(0, 0, 0);
    // The two corners where the colours meet, top right and bottom left, belong to the grey edge.
    // The inside keeps the black of a new surface: only the edge is drawn.
    const QColor expected[4][5] = {{w, w, w, w, g}, {w, k, k, k, g}, {w, k, k, k, g}, {g, g, g, g, g}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(At(s, x, y), expected[y][x]) << x << "," << y;
}

TEST(Surface, LineLeavesOutItsEndPoint) {
    Surface s(6, 2);
    // From x = 1 to x = 4 the pixels 1, 2 and 3 are set. Lines that join end to start therefore
    // share no pixel.
    s.DrawLine(Point(1, 0), Point(4, 0), Qt::white);
    EXPECT_EQ(At(s, 0, 0), QColor(Qt::black));
    EXPECT_EQ(At(s, 1, 0), QColor(Qt::white));
    EXPECT_EQ(At(s, 3, 0), QColor(Qt::white));
    EXPECT_EQ(At(s, 4, 0), QColor(Qt::black));
}

TEST(Surface, DeviceRowsAreTopFirstInBlueGreenRedOrder) {
    Surface s(3, 2);
    s.SetPixel(0, 0, QColor(255, 0, 0));  // red, top-left
    s.SetPixel(2, 1, QColor(0, 0, 255));  // blue, bottom-right
    Rect all{0, 0, 3, 2};
    // Three bytes a pixel and no padding at the row ends: 3 x 2 pixels take 18 bytes. The caller
    // owns the buffer and must size it for the whole rectangle.
    std::vector<uint8_t> bgr(3 * 2 * 3);
    s.ReadPixels(all, bgr.data());
    EXPECT_EQ((std::vector<uint8_t>(bgr.begin(), bgr.begin() + 3)), (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ((std::vector<uint8_t>(bgr.end() - 3, bgr.end())), (std::vector<uint8_t>{255, 0, 0}));

    const uint8_t green[3] = {0, 255, 0};
    // The rectangle is the single pixel (1, 1), hence three bytes. Green reads the same in either
    // byte order, so this checks the place and not the order.
    s.PutPixels(Rect{1, 1, 2, 2}, green);
    EXPECT_EQ(At(s, 1, 1), QColor(0, 255, 0));
}

TEST(Surface, ClipBoxNarrowsAndBoundsDrawing) {
    Surface s(10, 10);
    s.IntersectClipRect(Rect(2, 3, 20, 6));
    const Rect c = s.ClipBox();
    // The clip asked for reaches to x = 20, but the surface ends at 10: the box is the overlap of
    // the two.
    EXPECT_EQ(c, Rect(2, 3, 10, 6));
    // The fill asks for the whole surface. The points below lie just left of the clip, on its
    // first pixel, and on row 6, the first one below its exclusive bottom.
    s.FillSolidRect(Rect(0, 0, 10, 10), Qt::white);
    EXPECT_EQ(At(s, 1, 4), QColor(Qt::black));
    EXPECT_EQ(At(s, 2, 3), QColor(Qt::white));
    EXPECT_EQ(At(s, 2, 6), QColor(Qt::black));
    s.ResetClip();
    EXPECT_EQ(s.ClipBox(), Rect(0, 0, 10, 10));
}

TEST(Surface, PictureDrawsOntoIt) {
    // 6 x 5, red on blue, with a red pixel only at the top-left corner, so
    // that a flipped row order shows.
    CPicture pic;
    ASSERT_NE(pic.Create(6, 5, 24), nullptr);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) pic.SetPixelColor(x, y, MakeColor(0, 0, 255));
    pic.SetPixelColor(0, 4, MakeColor(255, 0, 0));  // rows count from the bottom
    Surface s(8, 8);
    // Placed at (1, 2), the 6 x 5 picture covers x 1 to 6 and y 2 to 6. Its row 4, counted from
    // the bottom, is the top one, so the red corner must appear at (1, 2) itself.
    ASSERT_TRUE(pic.Draw(&s, 1, 2));
    EXPECT_EQ(At(s, 1, 2), QColor(255, 0, 0));
    EXPECT_EQ(At(s, 6, 6), QColor(0, 0, 255));
    EXPECT_EQ(At(s, 0, 0), QColor(0, 0, 0));
    EXPECT_EQ(At(s, 7, 7), QColor(0, 0, 0));
}

// On a scaled display the surface keeps the window's coordinates and holds
// the screen's pixels: a picture pixel becomes a block of one colour, fills
// and lines cover their pixels' blocks, and reads see the window's pixels.
TEST(ScaledSurface, PicturePixelsBecomeSolidBlocksAndCoordinatesStay) {
    CPicture pic;  // 6 x 5, red on blue, red only at the top-left corner
    ASSERT_NE(pic.Create(6, 5, 24), nullptr);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) pic.SetPixelColor(x, y, MakeColor(0, 0, 255));
    pic.SetPixelColor(0, 4, MakeColor(255, 0, 0));
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0);
    // At 2.0 each window pixel is a whole block of screen pixels; at 1.5 its edges can fall
    // between two of them, where a careless scaling would blend colours.
    for (const qreal ratio : {2.0, 1.5}) {
        Surface s(8, 7, ratio);
        ASSERT_TRUE(s.IsValid());
        EXPECT_EQ(s.Bounds(), Rect(0, 0, 8, 7));
        ASSERT_TRUE(pic.Draw(&s, 1, 2));
        // The end point is left out, so the line must run to x = 8 to cover all eight pixels of
        // row 0.
        s.DrawLine(Point(0, 0), Point(8, 0), Qt::white);
        EXPECT_EQ(At(s, 1, 2), QColor(255, 0, 0)) << ratio;
        EXPECT_EQ(At(s, 6, 6), QColor(0, 0, 255)) << ratio;
        EXPECT_EQ(At(s, 7, 6), QColor(0, 0, 0)) << ratio;
        EXPECT_EQ(At(s, 4, 0), QColor(Qt::white)) << ratio;
        std::vector<uint8_t> bgr(3);
        // One window pixel gives three bytes, however many screen pixels lie behind it.
        s.ReadPixels(Rect(1, 2, 2, 3), bgr.data());
        EXPECT_EQ(bgr, (std::vector<uint8_t>{0, 0, 255})) << ratio;

        const QImage& image = s.Image();
        // The image counts screen pixels, rounded up: at 1.5 the surface of 8 x 7 holds 12 x 11,
        // since 10.5 rows need an eleventh.
        EXPECT_EQ(image.size(), QSize(int(std::ceil(8 * ratio)), int(std::ceil(7 * ratio)))) << ratio;
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        // Below the white line: only red, blue and black, never a blend.
        for (int y = int(std::ceil(ratio)); y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Setting the top byte makes the pixel comparable with qRgb, which gives full
                // alpha, whatever the image keeps there.
                const QRgb c = image.pixel(x, y) | 0xFF000000u;
                EXPECT_TRUE(c == red || c == blue || c == black) << ratio << ": " << x << "," << y;
            }
        if (ratio == 2.0) {
            // At twice the size window pixel (1, 2) is the block x 2 to 3, y 4 to 5. The pixels
            // just right of it and just below it must already be blue.
            for (int y = 4; y < 6; ++y)
                for (int x = 2; x < 4; ++x) EXPECT_EQ(image.pixel(x, y) | 0xFF000000u, red) << x << "," << y;
            EXPECT_EQ(image.pixel(4, 4) | 0xFF000000u, blue);
            EXPECT_EQ(image.pixel(2, 6) | 0xFF000000u, blue);
        }
    }
}

TEST(ScaledSurface, TextIsDrawnWithTheScreensPixels) {
    // At twice the pixels the glyphs' edges fall inside the blocks an
    // enlarged text would have.
    Surface s(60, 20, 2.0);
    LogFont lf;
    lf.height = 16;
    s.SelectFont(lf);
    s.SetTextColor(Qt::white);
    s.SetBkMode(BkMode::Transparent);
    // Without smoothing a pixel that differs from its neighbour marks a glyph edge and not a shade
    // between text and ground.
    s.SetTextAntialiasing(false);
    s.TextOut(2, 2, QStringLiteral("Wg图"));
    const QImage& image = s.Image();
    int split = 0, ink = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            ink += c != qRgb(0, 0, 0);
            // Counts the 2 x 2 blocks that are not of one colour. Text drawn small and then
            // enlarged twice would fill whole blocks and leave this at zero.
            split += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c;
        }
    EXPECT_GT(ink, 0);
    EXPECT_GT(split, 0);
}

TEST(Fonts, PositiveHeightIsTheCellHeight) {
    for (int h : {12, 20, 40, 120}) {
        LogFont lf;
        lf.height = h;
        const QFont f = MakeFont(lf);
        // The font must be the largest that fits: its height stays within the cell, and one pixel
        // more of font size goes beyond it.
        EXPECT_LE(QFontMetricsF(f).height(), h) << h;
        QFont bigger = f;
        bigger.setPixelSize(f.pixelSize() + 1);
        EXPECT_GT(QFontMetricsF(bigger).height(), h) << h;
    }
    LogFont em;
    // A negative height gives the em size itself, so -12 is a font of 12 pixels with no fitting to
    // a cell.
    em.height = -12;
    EXPECT_EQ(MakeFont(em).pixelSize(), 12);
}

TEST(Text, LinesStepDownByTheCellHeight) {
    Surface s(200, 200);
    LogFont lf;
    lf.height = 20;
    s.SelectFont(lf);
    const int line = s.LineHeight();
    EXPECT_LE(line, 20);
    Rect box(10, 10, 10, 10);
    // The box starts with no width and no height and is grown to the text. The final line break
    // opens an empty third line, which counts in the height as well.
    EXPECT_EQ(s.DrawText(QStringLiteral("ab\ncd\n"), box, DT_CALCRECT), 3 * line);
    EXPECT_EQ(box.Height(), 3 * line);
    EXPECT_GT(box.Width(), 0);
}

TEST(Text, DrawsInTheTextColourAndClipsToTheBox) {
    Surface s(120, 40);
    LogFont lf;
    lf.height = 30;
    s.SelectFont(lf);
    s.SetBkMode(BkMode::Transparent);
    s.SetTextColor(QColor(255, 0, 0));
    // With smoothing the edges would hold darker reds. Without it the search for pure red is
    // exact.
    s.SetTextAntialiasing(false);
    s.DrawText(QStringLiteral("WWWW"), Rect(0, 0, 20, 40), DT_LEFT);  // clipped at x = 20
    bool red = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const QColor c = At(s, x, y);
            if (c == QColor(255, 0, 0)) red = true;
            if (x >= 20) {
                EXPECT_EQ(c, QColor(0, 0, 0)) << x << "," << y;
            }
        }
    EXPECT_TRUE(red);
}

// Above the size up to which Qt keeps glyph images, the surface fills the
// glyphs' outlines itself (and looks for picture glyphs at 128 pixels at
// most); for a face with outlines that must give exactly what Qt draws, at
// every turn, fallback faces included.
TEST(Text, LargeTextLooksAsQtDrawsIt) {
    const QString text = QStringLiteral("Ag霓");
    for (int cell : {30, 100, 200})
        for (int angle : {0, 30, 214}) {
            Surface s(260, 260);
            LogFont lf;
            lf.height = cell;
            // The escapement is in tenths of a degree: 30 degrees are passed as 300.
            lf.escapement = angle * 10;
            lf.faceName = QStringLiteral("DejaVu Sans");
            s.SelectFont(lf);
            s.SetBkMode(BkMode::Transparent);
            s.SetTextColor(QColor(255, 0, 0));
            // The rectangle has no area and serves as the anchor point only; without DT_NOCLIP
            // nothing of the text could show.
            s.DrawText(text, Rect(130, 130, 130, 130), DT_NOCLIP);

            QImage qt(260, 260, QImage::Format_RGB32);
            qt.fill(Qt::black);
            // 3780 dots per metre are 96 per inch, fixed here so that the screen the test runs on
            // does not change the comparison.
            qt.setDotsPerMeterX(3780);
            qt.setDotsPerMeterY(3780);
            QPainter p(&qt);
            p.setRenderHint(QPainter::TextAntialiasing);
            const QFont font = MakeFont(lf);
            p.setFont(font);
            p.setPen(QColor(255, 0, 0));
            p.translate(130, 130);
            // Qt turns clockwise for positive angles and the escapement goes the other way, hence
            // the minus sign.
            p.rotate(-angle);
            // QPainter places text by its baseline, the surface by the top of the cell: the ascent
            // makes up the difference.
            p.drawText(QPointF(0, QFontMetrics(font).ascent()), text);
            p.end();

            const QImage& drawn = s.Image();
            int differ = 0, ink = 0;
            for (int y = 0; y < 260; ++y)
                for (int x = 0; x < 260; ++x) {
                    differ += drawn.pixel(x, y) != qt.pixel(x, y);
                    ink += drawn.pixel(x, y) != qRgb(0, 0, 0);
                }
            // Two empty images would also be equal. A least amount of ink, 60 pixels for a cell of
            // 30, rules that out.
            EXPECT_GT(ink, cell * 2) << cell << " at " << angle;
            EXPECT_EQ(differ, 0) << cell << " at " << angle;
        }
}

TEST(Text, PrefixStripping) {
    const struct {
        const char* in;
        const char* shown;
        // The index of the marked character in the shown text, not in the input, or -1 for none.
        // In the fourth case the A stands at 3, after two characters and the bracket.
        int underlined;
    } cases[] = {
        {"&Open", "Open", 0}, {"a&&b", "a&b", -1}, {"ab&", "ab", -1}, {"关于(&A)", "关于(A)", 3}, {"", "", -1}};
    for (const auto& c : cases) {
        std::vector<int> marks;
        EXPECT_EQ(StripPrefix(QString::fromUtf8(c.in), &marks), QString::fromUtf8(c.shown)) << c.in;
        // An empty list is read as -1, since back() must not be called on it. With several marks
        // the last one would be compared.
        EXPECT_EQ(marks.empty() ? -1 : marks.back(), c.underlined) << c.in;
    }
}

// A menu entry read out by name: no key, no bracketed mnemonic, no dots.
TEST(Text, MenuEntryNames) {
    // The fourth entry tells a doubled ampersand from a mnemonic: its brackets hold a literal sign
    // and stay. In the last one the bracketed mnemonic is the whole entry, so the name is empty.
    const struct {
        const char* entry;
        const char* name;
    } cases[] = {{"关于 Vexlor(&A)...", "关于 Vexlor"},
                 {"关闭(&C)\tAlt+F4", "关闭"},
                 {"Save &As\u2026", "Save As"},
                 {"R&&D (&&)", "R&D (&)"},
                 {"(&N)", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(MenuEntryName(QString::fromUtf8(c.entry)), QString::fromUtf8(c.name)) << c.entry;
}

TEST(Paths, StrokeDrawsOnlyTheOutline) {
    Surface s(200, 100);
    LogFont lf;
    lf.height = 80;
    s.SelectFont(lf);
    s.SelectPen(QColor(0, 255, 0));
    // The brush gets a colour of its own so that any filling of the glyph would show up as blue
    // pixels.
    s.SelectBrush(QColor(0, 0, 255));
    // Text drawn between BeginPath and EndPath is gathered as an outline, and StrokePath then
    // draws it with the pen. The calls must keep this order.
    s.BeginPath();
    s.DrawText(QStringLiteral("H"), Rect(10, 10, 200, 100), DT_NOCLIP);
    s.EndPath();
    EXPECT_FALSE(s.Path().isEmpty());
    s.StrokePath();
    int green = 0, blue = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const QColor c = At(s, x, y);
            green += c == QColor(0, 255, 0);
            blue += c == QColor(0, 0, 255);
        }
    EXPECT_GT(green, 0);
    EXPECT_EQ(blue, 0);
}

}  // namespace
