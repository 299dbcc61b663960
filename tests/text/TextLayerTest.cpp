// SPDX-License-Identifier: MIT
// The text drawn on a surface, as the preview and the rendering both draw it,
// and the preview's paint: checked by where the changed pixels lie and their
// colour, not by glyph shapes.
#include <gtest/gtest.h>

#include "image/support/TestPictures.h"
#include "qt_support/QtTestApp.h"
#include "text/TextFont.h"
#include "text/TextLayer.h"
#include "text/TextPreview.h"
#include "text/support/TextFixtures.h"

namespace {

const QString kSquare = QStringLiteral("■");  // a solid glyph: its outline encloses an inside

class TextLayer : public ::testing::Test, public WithTestApp {
protected:
    // Draws on a blue surface and returns the box of the changed pixels.
    Rect Draw(const TextOptions& o, Point start, int cell, int w = 160, int h = 120) {
        surface = std::make_unique<Surface>(w, h);
        surface->FillSolidRect(surface->Bounds(), kBackground);
        before = surface->Image().copy();
        DrawTextLayer(*surface, start, o, cell);
        after = surface->Image().copy();
        return ChangedBox(before, after, &changed);
    }
    QColor At(int x, int y) const { return QColor(after.pixel(x, y)); }

    static inline const QColor kBackground{0, 0, 255};
    std::unique_ptr<Surface> surface;
    QImage before, after;
    int changed = 0;
};

TEST_F(TextLayer, EmptyTextDrawsNothing) {
    TextOptions o = RedText(QString(), 5);
    o.outline = true;
    o.fillPosition = 1;
    EXPECT_TRUE(Draw(o, Point(10, 10), 20).IsEmpty());
}

TEST_F(TextLayer, SolidTextIsInTheTextColourInsideItsCell) {
    const Point start(30, 20);
    const Rect box = Draw(RedText(QStringLiteral("霓影ab"), 8), start, 32);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_GE(box.left, start.x);
    EXPECT_GE(box.top, start.y);
    EXPECT_LE(box.bottom, start.y + 32);
    EXPECT_GT(box.Height(), 20);
    bool pureRed = false;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const QColor c = At(x, y);
            EXPECT_EQ(c.green(), 0);  // red blended over blue, nothing else
            pureRed |= c == QColor(255, 0, 0);
        }
    EXPECT_TRUE(pureRed);
}

TEST_F(TextLayer, FillColourPlaysNoPartWithoutOutline) {
    TextOptions o = RedText(kSquare + QStringLiteral("字"), 8);
    Draw(o, Point(5, 5), 32);
    const QImage unfilled = after;
    o.fillPosition = 3;
    o.fillColor = 0x0000FF00;
    Draw(o, Point(5, 5), 32);
    EXPECT_EQ(after, unfilled);
}

TEST_F(TextLayer, OutlineIsStrokedInTheTextColourAndFilledUnlessTransparent) {
    TextOptions o = RedText(kSquare, 20);
    o.outline = true;
    o.fillColor = 0x0000FF00;  // green, so that it differs from the blue ground

    o.fillPosition = 0;  // " 透 明 "
    const Rect ring = Draw(o, Point(10, 10), 80);
    ASSERT_GT(ring.Width(), 20);
    ASSERT_GT(ring.Height(), 20);
    const int cx = (ring.left + ring.right) / 2, cy = (ring.top + ring.bottom) / 2;
    EXPECT_EQ(At(cx, cy), kBackground);
    for (int y = ring.top; y < ring.bottom; ++y)
        for (int x = ring.left; x < ring.right; ++x) {
            if (after.pixel(x, y) == before.pixel(x, y)) continue;
            EXPECT_EQ(At(x, y), QColor(255, 0, 0)) << x << "," << y;
        }
    // A one-pixel stroke: the changed pixels are few for the box they enclose.
    EXPECT_LT(changed, 4 * (ring.Width() + ring.Height()));

    o.fillPosition = 2;
    const Rect filled = Draw(o, Point(10, 10), 80);
    EXPECT_EQ(filled, ring);
    EXPECT_EQ(At(cx, cy), QColor(0, 255, 0));
    EXPECT_EQ(At(ring.left, cy), QColor(255, 0, 0));
}

// At 90 degrees a line runs straight up from its start, its cell to the right
// of the start; the next line starts one cell lower.
TEST_F(TextLayer, RightAngleRunsUpwardFromEachLineStart) {
    TextOptions o = RedText(QStringLiteral("一二三"), 5);
    o.angle = 90;
    const Point start(20, 100);
    const Rect one = Draw(o, start, 20);
    ASSERT_FALSE(one.IsEmpty());
    EXPECT_GE(one.left, start.x - 1);
    EXPECT_LE(one.right, start.x + 20 + 1);
    EXPECT_LE(one.bottom, start.y + 1);
    EXPECT_GT(one.Height(), 2 * one.Width());

    o.text = "一二三\n一二三";
    const Rect two = Draw(o, start, 20);
    EXPECT_EQ(two.left, one.left);
    EXPECT_EQ(two.right, one.right);
    EXPECT_EQ(two.top, one.top);
    EXPECT_EQ(two.bottom, one.bottom + 20);
}

TEST_F(TextLayer, LinesStepDownByOneCell) {
    const Rect one = Draw(RedText(QStringLiteral("一"), 5), Point(10, 10), 20);
    const Rect three = Draw(RedText(QStringLiteral("一\n一\n一"), 5), Point(10, 10), 20);
    EXPECT_EQ(three.top, one.top);
    EXPECT_EQ(three.bottom, one.bottom + 40);
    EXPECT_EQ(three.left, one.left);
    EXPECT_EQ(three.right, one.right);
}

TEST_F(TextLayer, VerticalWritingStacksTheCharacters) {
    TextOptions o = RedText(QStringLiteral("一二三"), 5);
    o.vertical = true;
    const Rect box = Draw(o, Point(10, 10), 20);
    EXPECT_LE(box.right, 10 + 20);
    EXPECT_GT(box.bottom, 10 + 40);
}

// Spaces have no glyphs, so whatever a line of spaces changes is the line the
// font draws: underline low in the cell, strike-out across its middle, in
// solid and in outline text alike.
TEST_F(TextLayer, UnderlineAndStrikeOutAreDrawnByTheFontAlsoInOutlines) {
    const Point start(10, 20);
    const int cell = 40;
    for (bool outline : {false, true}) {
        TextOptions o = RedText(QStringLiteral("    "), 10);
        o.outline = outline;
        EXPECT_TRUE(Draw(o, start, cell).IsEmpty());

        o.underline = true;
        const Rect under = Draw(o, start, cell);
        ASSERT_FALSE(under.IsEmpty()) << outline;
        EXPECT_GT(under.Width(), cell);
        EXPECT_LE(under.Height(), 5);
        EXPECT_GT(under.top, start.y + cell * 3 / 4);
        EXPECT_LE(under.bottom, start.y + cell);

        o.underline = false;
        o.strikeOut = true;
        const Rect strike = Draw(o, start, cell);
        ASSERT_FALSE(strike.IsEmpty()) << outline;
        EXPECT_GT(strike.Width(), cell);
        EXPECT_LE(strike.Height(), 5);
        EXPECT_GT(strike.top, start.y + cell / 4);
        EXPECT_LT(strike.bottom, start.y + cell * 3 / 4);
    }
}

// Italic glyphs lean right: the top of an upright stroke lies right of its foot.
TEST_F(TextLayer, ItalicLeansInSolidAndOutlineText) {
    for (bool outline : {false, true}) {
        TextOptions o = RedText(QStringLiteral("l"), 20);
        o.outline = outline;
        const auto lean = [&] {
            const Rect box = Draw(o, Point(20, 10), 80);
            Rect top = ChangedBox(before.copy(0, box.top, 160, 3), after.copy(0, box.top, 160, 3));
            Rect foot = ChangedBox(before.copy(0, box.bottom - 3, 160, 3), after.copy(0, box.bottom - 3, 160, 3));
            return (top.left + top.right) / 2 - (foot.left + foot.right) / 2;
        };
        EXPECT_LE(std::abs(lean()), 2) << outline;
        o.italic = true;
        EXPECT_GT(lean(), 6) << outline;
    }
}

TEST_F(TextLayer, PutsTheSurfaceStateBack) {
    Surface s(40, 30);
    LogFont lf = DefaultLogFont();
    lf.faceName = QStringLiteral("DejaVu Sans");
    s.SelectFont(lf);
    s.SetTextColor(QColor(1, 2, 3));
    TextOptions o = RedText(QStringLiteral("字"), 5);
    o.angle = 30;
    DrawTextLayer(s, Point(2, 2), o, 20);
    EXPECT_EQ(s.CurrentFont().faceName, lf.faceName);
    EXPECT_EQ(s.CurrentFont().escapement, 0);
    EXPECT_EQ(s.SetTextColor(Qt::white), QColor(1, 2, 3));
    EXPECT_EQ(s.SelectPen(Qt::white), QColor(0, 0, 0));
}

// ---- the preview ---------------------------------------------------------------

class TextPreview : public ::testing::Test, public WithTestApp {
protected:
    TextPreview() { MakeRedOnBlue(framed, 60, 40); }
    QImage Paint(const TextOptions& o, Point textAt) {
        Surface client(100, 80);
        PaintTextPreview(client, &framed, kPreview, textAt, o);
        return client.Image().copy();
    }
    static inline const Rect kPreview{20, 15, 80, 55};
    static inline const QColor kGrey{80, 80, 80};
    CPicture framed;
};

TEST_F(TextPreview, EmptyTextShowsThePictureInGrey) {
    const QImage shown = Paint(RedText(QString(), 5), kPreview.TopLeft());
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            QColor expected = kGrey;
            if (kPreview.Contains(x, y)) {
                const PixelColor c = PixelFromTop(framed, x - kPreview.left, y - kPreview.top);
                expected = QColor(c.red, c.green, c.blue);
            }
            ASSERT_EQ(QColor(shown.pixel(x, y)), expected) << x << "," << y;
        }
}

TEST_F(TextPreview, TextIsCutAtThePreviewEdgeAndComesBackWhenDraggedBack) {
    const TextOptions o = RedText(QStringLiteral("一一一"), 5);
    const QImage empty = Paint(RedText(QString(), 5), kPreview.TopLeft());

    const QImage inside = Paint(o, Point(25, 20));
    const Rect whole = ChangedBox(empty, inside);
    ASSERT_FALSE(whole.IsEmpty());
    EXPECT_GE(whole.left, 25);
    EXPECT_GE(whole.top, 20);

    // Dragged so that the text crosses the preview's right edge.
    const Point across(kPreview.right - whole.Width() / 2 - (whole.left - 25), 20);
    const Rect cut = ChangedBox(empty, Paint(o, across));
    EXPECT_EQ(cut.right, kPreview.right);
    EXPECT_LT(cut.Width(), whole.Width());

    EXPECT_TRUE(ChangedBox(empty, Paint(o, Point(400, -300))).IsEmpty());
    EXPECT_EQ(Paint(o, Point(25, 20)), inside);
}

// With an angle, outline text rises above its box's corner; the preview
// shows it as the picture will get it.
TEST_F(TextPreview, RotatedOutlineTextIsNotCutAtItsBox) {
    TextOptions o = RedText(QStringLiteral("一二"), 5);
    o.outline = true;
    o.angle = 90;
    const QImage empty = Paint(RedText(QString(), 5), kPreview.TopLeft());
    const Point at(30, 50);
    const Rect box = ChangedBox(empty, Paint(o, at));
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_LT(box.top, at.y - 20);
    EXPECT_LE(box.bottom, at.y + 1);
}

}  // namespace
