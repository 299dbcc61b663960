// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "qt_support/QtTestApp.h"
#include "ui/ButtonLook.h"
#include "ui/MyButton.h"
#include "ui/MyButtonBlue.h"

using skin::ButtonLook;
using skin::ButtonState;

namespace {

// What one look and state must draw around the caption. The top colours count rows down from the
// upper edge and the bottom ones count up from the lower edge, so bottom0 is row H - 1 and bottom1
// is row H - 2. ExpectBevel turns an entry into pixel positions for a given button size.
struct Bevel {
    const char* name;
    ButtonLook look;
    ButtonState state;
    QRgb fill, top0, top1, top2, bottom1, bottom0, left;
    // Only rows 0 and 1 vary in where they start; row 2 and the two bottom rows start at x = 1 in
    // every look.
    int rowStart01;  // first x of rows 0 and 1
    int leftTop;     // first row of the left column
    // The end is inclusive: for H = 18, an offset of 3 ends the column at row 15 and an offset of
    // 2 at row 16.
    int leftBottom;  // last row of the left column, as an offset from H
};

// The two disabled entries agree in colours and in geometry, so disabled blue follows the grey
// layout and not that of the other blue states.
const Bevel kBevels[] = {
    {"grey normal", ButtonLook::Grey, ButtonState::Normal, qRgb(65, 65, 65), qRgb(143, 143, 143), qRgb(111, 111, 111),
     qRgb(95, 95, 95), qRgb(55, 55, 55), qRgb(39, 39, 39), qRgb(54, 54, 54), 1, 0, 3},
    {"grey pressed", ButtonLook::Grey, ButtonState::Pressed, qRgb(111, 111, 111), qRgb(0, 0, 0), qRgb(39, 39, 39),
     qRgb(70, 70, 70), qRgb(120, 120, 120), qRgb(135, 135, 135), qRgb(54, 54, 54), 1, 0, 3},
    {"grey disabled", ButtonLook::Grey, ButtonState::Disabled, qRgb(58, 58, 58), qRgb(64, 64, 64), qRgb(68, 68, 68),
     qRgb(57, 57, 57), qRgb(46, 46, 46), qRgb(46, 46, 46), qRgb(56, 56, 56), 1, 0, 3},
    {"blue normal", ButtonLook::Blue, ButtonState::Normal, qRgb(41, 58, 78), qRgb(83, 93, 105), qRgb(57, 72, 91),
     qRgb(51, 68, 88), qRgb(38, 53, 76), qRgb(13, 19, 45), qRgb(38, 50, 74), 0, 2, 2},
    {"blue pressed", ButtonLook::Blue, ButtonState::Pressed, qRgb(56, 73, 89), qRgb(21, 21, 19), qRgb(32, 37, 43),
     qRgb(56, 73, 89), qRgb(90, 93, 98), qRgb(83, 79, 76), qRgb(38, 50, 74), 0, 2, 2},
    {"blue disabled", ButtonLook::Blue, ButtonState::Disabled, qRgb(58, 58, 58), qRgb(64, 64, 64), qRgb(68, 68, 68),
     qRgb(57, 57, 57), qRgb(46, 46, 46), qRgb(46, 46, 46), qRgb(56, 56, 56), 1, 0, 3},
};

// Writes a colour as its decimal red, green and blue. Comparing these strings makes a failed check
// print readable colours, and alpha plays no part in it.
std::string Hex(QRgb c) {
    char buf[32];
    snprintf(buf, sizeof buf, "(%d,%d,%d)", qRed(c), qGreen(c), qBlue(c));
    return buf;
}

// Checks every pixel of the bevel and of the right column, and the fill at
// the corners the bevel leaves alone; the caption area is not looked at.
void ExpectBevel(const QImage& img, const Bevel& b) {
    // The ASSERT checks below leave only this helper at the first wrong pixel; the calling test
    // goes on with its next size.
    const int w = img.width();
    const int h = img.height();
    auto at = [&](int x, int y) { return img.pixel(x, y) | 0xFF000000u; };
    for (int y = 0; y < h; ++y) {
        // The order of these tests matters: a later match replaces an earlier one, so in a low
        // button the bottom rows win over the top ones. With h = 4, row 2 is also row h - 2 and is
        // expected in bottom1.
        QRgb expected = b.fill;
        if (y == 0) expected = b.top0;
        if (y == 1) expected = b.top1;
        if (y == 2) expected = b.top2;
        if (y == h - 2) expected = b.bottom1;
        if (y == h - 1) expected = b.bottom0;
        // Where a row starts at x = 1, its pixel at x = 0 belongs to the left column or to the
        // fill, both checked further down.
        const int first = (y <= 1) ? b.rowStart01 : 1;
        // Rows 3 to h - 3 are checked only at their two ends, because the caption may cover what
        // lies between.
        if (y <= 2 || y >= h - 2) {
            for (int x = first; x <= w - 2; ++x)
                ASSERT_EQ(Hex(at(x, y)), Hex(expected)) << b.name << " row " << y << " x " << x;
        }
        // The rightmost column keeps the fill from top to bottom.
        ASSERT_EQ(Hex(at(w - 1, y)), Hex(b.fill)) << b.name << " right column y " << y;
        const bool inLeft = y >= b.leftTop && y <= h - b.leftBottom;
        if (inLeft) {
            ASSERT_EQ(Hex(at(0, y)), Hex(b.left)) << b.name << " left column y " << y;
        }
    }
    // Pixels of the left edge below the column keep the fill.
    for (int y = qMax(0, h - b.leftBottom + 1); y < h; ++y) {
        EXPECT_EQ(Hex(at(0, y)), Hex(b.fill)) << b.name << " y " << y;
    }
}

class ButtonsTest : public ::testing::Test {
protected:
    // Fonts and widgets need a running Qt application, so it is set up before each test of this
    // fixture.
    void SetUp() override { EnsureTestApp(); }
};

TEST_F(ButtonsTest, EveryLookAndStateMatchesItsBevelTable) {
    for (const Bevel& b : kBevels) {
        // The caption is drawn last and may cover bevel rows of a low
        // button, so the sizes without room for it are drawn without one.
        QFont font;
        // A size in pixels keeps the caption's height independent of the screen's resolution.
        font.setPixelSize(12);
        const struct {
            QSize size;
            const char* caption;
        } looks[] = {{QSize(42, 18), "浮雕"}, {QSize(84, 18), "导出壁纸"}, {QSize(24, 12), ""}, {QSize(7, 6), ""}};
        for (const auto& l : looks) {
            SCOPED_TRACE(b.name);
            SCOPED_TRACE(l.size.width());
            // The 7 x 6 size is nearly all bevel: rows 0 to 2 and rows 4 and 5 are lines, which
            // leaves row 3 as the only middle row.
            ExpectBevel(skin::RenderButton(b.look, b.state, l.size, QString::fromUtf8(l.caption), font), b);
        }
    }
}

TEST_F(ButtonsTest, GreyNormal42x18KeyPixels) {
    const QImage img =
        skin::RenderButton(ButtonLook::Grey, ButtonState::Normal, QSize(42, 18), QStringLiteral("上一页"), QFont());
    // The lines end at x = 40, one short of the last column, which the loop over y below expects
    // in the fill colour.
    for (int x = 1; x <= 40; ++x) {
        EXPECT_EQ(img.pixel(x, 0), qRgb(143, 143, 143)) << x;
        EXPECT_EQ(img.pixel(x, 17), qRgb(39, 39, 39)) << x;
    }
    // Row 0 starts at x = 1, so the corner shows the left column's colour and not the line's.
    EXPECT_EQ(img.pixel(0, 0), qRgb(54, 54, 54));
    for (int y = 0; y < 18; ++y) EXPECT_EQ(img.pixel(41, y), qRgb(65, 65, 65)) << y;
    // The left column stops two rows short; the bottom corners keep the fill.
    EXPECT_EQ(img.pixel(0, 15), qRgb(54, 54, 54));
    EXPECT_EQ(img.pixel(0, 16), qRgb(65, 65, 65));
    EXPECT_EQ(img.pixel(0, 17), qRgb(65, 65, 65));
}

TEST_F(ButtonsTest, BlueGeometryLeavesTopLeftCornerToRowsAndBottomLeftToColumn) {
    const QImage img =
        skin::RenderButton(ButtonLook::Blue, ButtonState::Normal, QSize(52, 18), QStringLiteral("撤销"), QFont());
    // Here rows 0 and 1 start at x = 0 and the left column spans only rows 2 to 16, the reverse of
    // the grey corner.
    EXPECT_EQ(img.pixel(0, 0), qRgb(83, 93, 105));
    EXPECT_EQ(img.pixel(0, 1), qRgb(57, 72, 91));
    EXPECT_EQ(img.pixel(0, 2), qRgb(38, 50, 74));
    EXPECT_EQ(img.pixel(0, 16), qRgb(38, 50, 74));
    EXPECT_EQ(img.pixel(0, 17), qRgb(41, 58, 78));  // no line reaches it
}

TEST_F(ButtonsTest, DisabledBlueIsIndistinguishableFromDisabledGrey) {
    QFont font;
    font.setPixelSize(12);
    // Whole images are compared, so the caption's colour and place must agree as well. At 3 x 3
    // the top and bottom rows overlap, which also compares the order of drawing.
    for (QSize size : {QSize(52, 18), QSize(84, 18), QSize(3, 3)}) {
        const QImage grey =
            skin::RenderButton(ButtonLook::Grey, ButtonState::Disabled, size, QStringLiteral("导出壁纸"), font);
        const QImage blue =
            skin::RenderButton(ButtonLook::Blue, ButtonState::Disabled, size, QStringLiteral("导出壁纸"), font);
        EXPECT_EQ(grey, blue) << size.width() << "x" << size.height();
    }
}

TEST_F(ButtonsTest, ShortButtonsLetLaterRowsWin) {
    // H = 4: row 2 is also row H - 2, so the bottom row's colour wins there,
    // and the left column (drawn last) wins over every row it crosses.
    const QImage img = skin::RenderButton(ButtonLook::Grey, ButtonState::Normal, QSize(10, 4), QString(), QFont());
    EXPECT_EQ(img.pixel(5, 0), qRgb(143, 143, 143));
    EXPECT_EQ(img.pixel(5, 1), qRgb(111, 111, 111));
    EXPECT_EQ(img.pixel(5, 2), qRgb(55, 55, 55));
    EXPECT_EQ(img.pixel(5, 3), qRgb(39, 39, 39));
    EXPECT_EQ(img.pixel(0, 0), qRgb(54, 54, 54));
    // The column ends at row 4 - 3 = 1. Row 2 starts at x = 1, so neither reaches (0, 2) and the
    // fill shows there.
    EXPECT_EQ(img.pixel(0, 1), qRgb(54, 54, 54));
    EXPECT_EQ(img.pixel(0, 2), qRgb(65, 65, 65));
}

// Positions of caption pixels: those differing from the fill inside the bevel.
QList<QPoint> CaptionPixels(const QImage& img, QRgb fill, QRgb* brightest) {
    QList<QPoint> pts;
    *brightest = fill;
    // Skips the three top rows, the two bottom rows and the outer columns, so that no bevel pixel
    // is taken for caption.
    for (int y = 3; y < img.height() - 2; ++y)
        for (int x = 1; x < img.width() - 1; ++x)
            if ((img.pixel(x, y) | 0xFF000000u) != (fill | 0xFF000000u)) {
                pts.append(QPoint(x, y));
                // Stays at the fill colour when no caption pixel is lighter than the fill.
                if (qGray(img.pixel(x, y)) > qGray(*brightest)) *brightest = img.pixel(x, y);
            }
    // The points are in reading order: the first lies in the caption's topmost row, the last in
    // its lowest.
    return pts;
}

TEST_F(ButtonsTest, PressingChangesFillAndBevelButNotTheCaption) {
    QFont font;
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);  // whole glyph pixels carry the text colour
    for (ButtonLook look : {ButtonLook::Grey, ButtonLook::Blue}) {
        const QImage normal = skin::RenderButton(look, ButtonState::Normal, QSize(52, 18), QStringLiteral("Hi"), font);
        const QImage pressed =
            skin::RenderButton(look, ButtonState::Pressed, QSize(52, 18), QStringLiteral("Hi"), font);
        QRgb nb, pb;
        // The fill is sampled from the image itself, as it differs between the states; the caption
        // must therefore leave (20, 8) uncovered.
        const auto n = CaptionPixels(normal, normal.pixel(20, 8), &nb);
        const auto p = CaptionPixels(pressed, pressed.pixel(20, 8), &pb);
        ASSERT_FALSE(n.isEmpty());
        // Equal first and last points show that the caption does not shift when the button is
        // pressed.
        EXPECT_EQ(n.first(), p.first());
        EXPECT_EQ(n.last(), p.last());
        const QRgb text = look == ButtonLook::Grey ? qRgb(210, 210, 210) : qRgb(240, 240, 240);
        EXPECT_EQ(nb | 0xFF000000u, text);
        EXPECT_EQ(pb | 0xFF000000u, text);
    }
}

TEST_F(ButtonsTest, CaptionIsCentredByTruncatingHalves) {
    QFont font;
    font.setPixelSize(12);
    const QImage img =
        skin::RenderButton(ButtonLook::Grey, ButtonState::Normal, QSize(60, 20), QStringLiteral("|||"), font);
    QRgb brightest;
    const auto pts = CaptionPixels(img, qRgb(65, 65, 65), &brightest);
    ASSERT_FALSE(pts.isEmpty());
    // Both start outside the 60-pixel width, so the first caption point replaces them.
    int minX = 1000, maxX = -1;
    for (QPoint p : pts) {
        minX = qMin(minX, p.x());
        maxX = qMax(maxX, p.x());
    }
    const int cx = QFontMetrics(font).horizontalAdvance(QStringLiteral("|||"));
    // Both halves are integer divisions: an advance of 11 gives x = 30 - 5 = 25, and the caption
    // must lie between 25 and 36.
    const int x = 60 / 2 - cx / 2;
    EXPECT_GE(minX, x);
    EXPECT_LE(maxX, x + cx);
}

// A single ampersand is dropped and marks the character after it, a doubled one becomes a plain
// ampersand, and one at the end vanishes. The marks are positions in the shown text: in "&&&x" the
// first two give "&" at 0 and the third marks x at 1.
TEST(PrefixText, AmpersandRules) {
    struct Case {
        const char* in;
        const char* shown;
        std::vector<int> underlined;
    } cases[] = {
        {"Open", "Open", {}}, {"&Open", "Open", {0}}, {"a&&b", "a&b", {}},      {"ab&", "ab", {}},
        {"&&&x", "&x", {1}},  {"&", "", {}},          {"x&y&z", "xyz", {1, 2}},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so marks cannot carry over from the one before.
        std::vector<int> marks;
        EXPECT_EQ(skin::StripPrefix(QString::fromUtf8(c.in), &marks), QString::fromUtf8(c.shown)) << c.in;
        EXPECT_EQ(marks, c.underlined) << c.in;
    }
}

// Compares a live widget with RenderButton's image for each state. The widget's own text and font
// go into the expected images, so only the choice of look and state can make a difference.
template <typename Button>
void ExpectWidgetStates(ButtonLook look) {
    Button button(QStringLiteral("搜索"));
    button.resize(42, 18);
    button.show();
    const QImage normal = skin::RenderButton(look, ButtonState::Normal, QSize(42, 18), button.text(), button.font());
    const QImage pressed = skin::RenderButton(look, ButtonState::Pressed, QSize(42, 18), button.text(), button.font());
    const QImage disabled =
        skin::RenderButton(look, ButtonState::Disabled, QSize(42, 18), button.text(), button.font());

    // QImage equality also compares the pixel format, so the grab is converted before it is
    // compared.
    auto grab = [&] { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(button.VisualState(), ButtonState::Normal);
    EXPECT_EQ(grab(), normal);

    // Focus and hover change nothing that is drawn.
    button.setFocus();
    EXPECT_EQ(grab(), normal);

    button.setDown(true);
    EXPECT_EQ(button.VisualState(), ButtonState::Pressed);
    EXPECT_EQ(grab(), pressed);
    // Raised again first, so that the disabled state is reached from an ordinary button and not
    // from a pressed one.
    button.setDown(false);

    button.setEnabled(false);
    EXPECT_EQ(button.VisualState(), ButtonState::Disabled);
    EXPECT_EQ(grab(), disabled);
}

TEST_F(ButtonsTest, WidgetsPaintTheirState) {
    ExpectWidgetStates<CMyButton>(ButtonLook::Grey);
    ExpectWidgetStates<CMyButtonBlue>(ButtonLook::Blue);
}

TEST_F(ButtonsTest, MousePressShowsPressedAndReleaseClicks) {
    CMyButton button(QStringLiteral("确定"));
    button.resize(42, 18);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    const QPointF at(10, 9);
    QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the state can be read at once without
    // running the event loop.
    QApplication::sendEvent(&button, &press);
    EXPECT_EQ(button.VisualState(), ButtonState::Pressed);
    EXPECT_EQ(clicks, 0);
    // The held buttons are those left after the event, hence NoButton. A release inside the button
    // completes the click; the press alone must not count as one.
    QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    EXPECT_EQ(button.VisualState(), ButtonState::Normal);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
