// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include "qt_support/QtTestApp.h"
#include "ui/CaptionPictures.h"
#include "ui/SkinPainter.h"

using skin::CaptionCell;

namespace {

const QString kTitle = QStringLiteral("霓影手机壁纸编辑器 V2.0");
constexpr QRgb kFrame = qRgb(65, 65, 65);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kGrey = qRgb(160, 160, 160);

QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

class CaptionTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApp(); }
    const QSize editor{742, 545};
};

TEST_F(CaptionTest, EditorWindowGeometry) {
    EXPECT_EQ(skin::WindowSizeForClient(QSize(732, 512)), editor);
    EXPECT_EQ(skin::ClientRectInWindow(editor), QRect(5, 28, 732, 512));
    EXPECT_EQ(skin::WindowSizeForClient(QSize(366, 176)), QSize(376, 209));

    const skin::CaptionLayout l = skin::LayoutCaption(editor, kTitle, skin::CaptionParts::Editor());
    EXPECT_EQ(l.icon, QRect(6, 6, 16, 16));
    EXPECT_EQ(l.close, QRect(719, 8, 19, 19));
    EXPECT_EQ(l.minimize, QRect(697, 8, 19, 19));
    EXPECT_EQ(l.about, QRect(675, 8, 19, 19));
    EXPECT_EQ(l.title, QRect(QPoint(26, 6), QPoint(737, 35)));
    // The cells stay inside the 28-row top band.
    EXPECT_LE(l.close.bottom(), 27);

    // The link lies in the band, clear of the cells and of the title's text,
    // and still in the band when shifted by its hover pixel.
    ASSERT_FALSE(l.sponsor.isNull());
    EXPECT_TRUE(l.topBand.contains(l.sponsor.translated(1, 1)));
    for (const QRect& cell : {l.close, l.minimize, l.about}) EXPECT_FALSE(l.sponsor.intersects(cell));
    const int titleEnd = l.title.left() + QFontMetrics(skin::CaptionTitleFont()).horizontalAdvance(kTitle);
    EXPECT_GT(l.sponsor.left(), titleEnd);
}

TEST_F(CaptionTest, HitTesting) {
    const skin::CaptionLayout l = skin::LayoutCaption(editor, kTitle, skin::CaptionParts::Editor());
    const struct {
        QPoint at;
        CaptionCell cell;
    } cases[] = {
        {{719, 8}, CaptionCell::Close},
        {{737, 26}, CaptionCell::Close},
        {{738, 8}, CaptionCell::None},
        {{719, 27}, CaptionCell::None},
        {{718, 10}, CaptionCell::None},
        {{697, 8}, CaptionCell::Minimize},
        {{715, 26}, CaptionCell::Minimize},
        {{716, 8}, CaptionCell::None},
        {{675, 15}, CaptionCell::About},
        {{694, 15}, CaptionCell::None},
        {{100, 10}, CaptionCell::None},
        {{400, 300}, CaptionCell::None},
        {l.sponsor.center(), CaptionCell::Sponsor},
    };
    for (const auto& c : cases) EXPECT_EQ(skin::HitTestCaption(l, c.at), c.cell) << c.at.x() << "," << c.at.y();

    // The About box has only the close cell.
    const skin::CaptionLayout a = skin::LayoutCaption(QSize(376, 209), QStringLiteral("关于 霓影手机壁纸编辑器"),
                                                      skin::CaptionParts::CloseOnly());
    EXPECT_EQ(a.close, QRect(353, 8, 19, 19));
    EXPECT_TRUE(a.minimize.isNull());
    EXPECT_TRUE(a.about.isNull());
    EXPECT_TRUE(a.sponsor.isNull());
    EXPECT_EQ(skin::HitTestCaption(a, QPoint(353, 8)), CaptionCell::Close);
    EXPECT_EQ(skin::HitTestCaption(a, QPoint(331, 10)), CaptionCell::None);
}

// The cell at `cell` shows caption picture `number` in its top-left 16 x 16
// pixels and the frame colour in the rest of its 19 x 19 block.
void ExpectCellShows(const QImage& img, const QRect& cell, int number) {
    const QImage pic = skin::CaptionPicture(number);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x) {
            const QRgb expected = (x < 16 && y < 16) ? (pic.pixel(x, y) | 0xFF000000u) : kFrame;
            ASSERT_EQ(Px(img, cell.left() + x, cell.top() + y), expected)
                << "picture " << number << " at " << x << "," << y;
        }
}

TEST_F(CaptionTest, HoverPictures) {
    skin::SkinFrameState state{editor, kTitle, skin::CaptionParts::Editor(), CaptionCell::Minimize};
    const skin::CaptionLayout l = skin::LayoutCaption(editor, kTitle, state.parts);

    QImage img = skin::RenderSkinFrame(state);
    ExpectCellShows(img, l.minimize, 254);
    ExpectCellShows(img, l.close, 251);
    ExpectCellShows(img, l.about, 253);

    // Moved onto the title: every cell back to normal.
    state.hovered = CaptionCell::None;
    img = skin::RenderSkinFrame(state);
    ExpectCellShows(img, l.minimize, 255);
    ExpectCellShows(img, l.close, 251);
    ExpectCellShows(img, l.about, 253);

    state.hovered = CaptionCell::Close;
    ExpectCellShows(skin::RenderSkinFrame(state), l.close, 250);
    state.hovered = CaptionCell::About;
    ExpectCellShows(skin::RenderSkinFrame(state), l.about, 252);
}

TEST_F(CaptionTest, BandsTitleAndLink) {
    skin::SkinFrameState state{editor, kTitle, skin::CaptionParts::Editor(), CaptionCell::None};
    const skin::CaptionLayout l = skin::LayoutCaption(editor, kTitle, state.parts);
    const QImage img = skin::RenderSkinFrame(state);

    for (QPoint p : {QPoint(0, 0), QPoint(4, 300), QPoint(741, 300), QPoint(737, 300), QPoint(300, 540),
                     QPoint(300, 544), QPoint(600, 27), QPoint(741, 544)})
        EXPECT_EQ(Px(img, p.x(), p.y()), kFrame) << p.x() << "," << p.y();
    // The client area is not painted by the frame.
    for (QPoint p : {QPoint(5, 28), QPoint(736, 539), QPoint(300, 300)})
        EXPECT_EQ(Px(img, p.x(), p.y()), qRgb(80, 80, 80)) << p.x() << "," << p.y();

    auto count = [&](const QRect& r, auto pred) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += pred(Px(img, x, y)) ? 1 : 0;
        return n;
    };
    // White title text (its glyph edges blend into the frame colour).
    EXPECT_GT(count(QRect(26, 6, 200, 20), [](QRgb c) { return qGray(c) > 200; }), 40);
    EXPECT_EQ(count(QRect(26, 6, 200, 20), [](QRgb c) { return qRed(c) != qGreen(c) || qGreen(c) != qBlue(c); }), 0);
    // The icon is drawn.
    EXPECT_GT(count(l.icon, [](QRgb c) { return c != kFrame; }), 100);
    // The link is red on the frame colour; hovered, it moves by one pixel.
    const auto isRed = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; };
    EXPECT_GT(count(l.sponsor, isRed), 10);
    int firstRed = -1;
    for (int x = l.sponsor.left(); x <= l.sponsor.right() && firstRed < 0; ++x)
        for (int y = l.sponsor.top(); y <= l.sponsor.bottom(); ++y)
            if (isRed(Px(img, x, y))) {
                firstRed = x;
                break;
            }
    state.hovered = CaptionCell::Sponsor;
    const QImage hot = skin::RenderSkinFrame(state);
    int firstRedHot = -1;
    for (int x = l.sponsor.left(); x <= l.sponsor.right() + 1 && firstRedHot < 0; ++x)
        for (int y = l.sponsor.top(); y <= l.sponsor.bottom() + 1; ++y)
            if (isRed(Px(hot, x, y))) {
                firstRedHot = x;
                break;
            }
    EXPECT_EQ(firstRedHot, firstRed + 1);

    // The About box's caption has no link and no minimise or About cell.
    skin::SkinFrameState about{QSize(376, 209), QStringLiteral("关于 霓影手机壁纸编辑器"),
                               skin::CaptionParts::CloseOnly(), CaptionCell::None};
    const QImage small = skin::RenderSkinFrame(about);
    const skin::CaptionLayout al = skin::LayoutCaption(about.windowSize, about.title, about.parts);
    ExpectCellShows(small, al.close, 251);
    for (int y = 8; y < 27; ++y)
        for (int x = 309; x < 350; ++x) ASSERT_EQ(Px(small, x, y), kFrame) << x << "," << y;
}

TEST(CaptionPictures, KeyPixels) {
    EnsureTestApp();
    for (int n = 250; n <= 255; ++n) {
        const QImage pic = skin::CaptionPicture(n);
        ASSERT_EQ(pic.size(), QSize(16, 16)) << n;
        EXPECT_EQ(Px(pic, 15, 15), kFrame) << n;
    }
    EXPECT_TRUE(skin::CaptionPicture(249).isNull());
    EXPECT_TRUE(skin::CaptionPicture(256).isNull());

    // Minimise bars: exactly one row each.
    const QImage hot = skin::CaptionPicture(254), normal = skin::CaptionPicture(255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(Px(hot, x, y), (y == 11 && x <= 13) ? kWhite : kFrame) << "254 " << x << "," << y;
            EXPECT_EQ(Px(normal, x, y), (y == 12 && x >= 2 && x <= 13) ? kWhite : kFrame) << "255 " << x << "," << y;
        }

    // Close and About: the pointer-over picture is the normal shape in white,
    // the normal one in grey.
    for (int pair : {250, 252}) {
        const QImage bright = skin::CaptionPicture(pair), dim = skin::CaptionPicture(pair + 1);
        int inked = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool ink = Px(bright, x, y) != kFrame;
                inked += ink;
                EXPECT_EQ(Px(bright, x, y), ink ? kWhite : kFrame);
                EXPECT_EQ(Px(dim, x, y), ink ? kGrey : kFrame);
            }
        EXPECT_GT(inked, 15) << pair;
    }
    // The cross meets in the middle; the question mark has its dot.
    EXPECT_EQ(Px(skin::CaptionPicture(250), 7, 7), kWhite);
    EXPECT_EQ(Px(skin::CaptionPicture(252), 7, 12), kWhite);
}

TEST(AppIcon, ThreeSizes) {
    EnsureTestApp();
    const QIcon icon = skin::AppIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int s : {16, 32, 64}) {
        EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
        const QImage img = skin::AppIconImage(s);
        ASSERT_EQ(img.size(), QSize(s, s));
        int opaque = 0;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) opaque += qAlpha(img.pixel(x, y)) == 255;
        EXPECT_GT(opaque, s * s / 3) << s;  // a phone, not a speck
        EXPECT_LT(opaque, s * s) << s;      // upright: transparent at the sides
        EXPECT_EQ(qAlpha(img.pixel(0, s / 2)), 0) << s;
    }
}

}  // namespace
