// SPDX-License-Identifier: MIT
// The five circle distortions.
//
// Besides the worked cases, every type is compared with a plain
// pixel-by-pixel version written with the picture's public accessors, on
// small odd pictures of every kind: the operation copies rows directly and
// must give what GetPixelColor/GetPixelIndex give, outside reads included.
#include <gtest/gtest.h>

#include <cmath>

#include "image/Picture.h"
#include "support/ColourFixtures.h"

namespace {

void SlowCircle(CPicture& pic, int type, int32_t rmax, float koeff) {
    CPicture work;
    work.Copy(pic, false, true);
    const int64_t w = pic.GetWidth(), h = pic.GetHeight();
    const int64_t xmid = w / 2, ymid = h / 2;
    if (rmax == 0) rmax = static_cast<int32_t>(std::sqrt(static_cast<float>(xmid * xmid + ymid * ymid)));
    if (koeff == 0.0f) koeff = 1.0f;
    for (int64_t y = 0; y < h; ++y) {
        for (int64_t x = 0; x < w; ++x) {
            const int64_t dx = xmid - x, dy = ymid - y;
            const double radius = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            int64_t nx = -1, ny = -1;
            if (radius < rmax) {
                double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
                double rnew = radius;
                if (type == 0) rnew = radius * radius / rmax;
                if (type == 1) rnew = std::sqrt(rmax * radius);
                if (type == 2) angle = angle + radius / koeff;
                if (type <= 2) {
                    nx = xmid + static_cast<int64_t>(rnew * std::cos(angle));
                    ny = ymid - static_cast<int64_t>(rnew * std::sin(angle));
                } else if (type == 3) {
                    nx = static_cast<int64_t>(std::fabs(angle * w / 6.2831852));
                    ny = static_cast<int64_t>(std::fabs(radius * h / rmax));
                } else {
                    nx = x + (x % 32) - 16;
                    ny = y;
                }
            }
            if (pic.GetNumColors())
                work.SetPixelIndex(x, y, pic.GetPixelIndex(nx, ny));
            else
                work.SetPixelColor(x, y, pic.GetPixelColor(nx, ny, true), false);
            work.AlphaSet(x, y, pic.AlphaGet(nx, ny));
        }
    }
    pic = std::move(work);
}

// A true-colour picture in which every pixel has its own colour.
void Unique24(CPicture& pic, uint32_t w, uint32_t h) {
    pic.Create(w, h, 24, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            pic.SetPixelColor(x, y, MakeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77));
}

TEST(CircleTransform, MatchesPixelByPixelOnEveryKindOfPicture) {
    struct Call {
        int type;
        int32_t rmax;
        float koeff;
    };
    const Call calls[] = {{0, 0, 100.0f}, {1, 0, 100.0f}, {2, 0, 100.0f}, {3, 0, 100.0f}, {4, 0, 1.0f}, {2, 0, 3.0f},
                          {2, 5, 0.0f},   {0, 4, 0.0f},   {3, 30, 1.0f},  {1, 40, 1.0f},  {7, 0, 1.0f}, {0, -3, 1.0f}};
    for (const fixtures::Kind& kind : fixtures::AllKinds()) {
        for (const Call& c : calls) {
            CPicture fast, slow;
            fixtures::Make(fast, 37, 23, kind, 31);
            slow.Copy(fast);
            ASSERT_TRUE(fast.CircleTransform(static_cast<CircleKind>(c.type), c.rmax, c.koeff));
            SlowCircle(slow, c.type, c.rmax, c.koeff);
            EXPECT_TRUE(fixtures::Same(fast, slow))
                << fixtures::Describe(kind) << ", type " << c.type << " rmax " << c.rmax << " koeff " << c.koeff;
        }
    }
}

// The distortions compute most positions without the C library's
// trigonometry and must still land on exactly the pixels it gives. Every
// pixel here has a colour of its own, so any position that differs shows;
// the sizes and turns reach large radii, long thin pictures, turns of many
// revolutions and turns too large for the fast path.
TEST(CircleTransform, LargePicturesMatchPixelByPixel) {
    struct Call {
        uint32_t width, height;
        int type;
        int32_t rmax;
        float koeff;
    };
    const Call calls[] = {
        {640, 480, 0, 0, 100.0f},   {640, 480, 1, 0, 100.0f}, {640, 480, 2, 0, 100.0f},
        {640, 480, 2, 900, -0.37f}, {1001, 777, 2, 0, 1.0f},  {1001, 777, 2, 0, 0.003f},
        {3001, 5, 2, 0, 12345.0f},  {5, 3001, 0, 4000, 1.0f}, {3001, 5, 1, 0, 1.0f},
    };
    for (const Call& c : calls) {
        CPicture fast;
        fast.Create(c.width, c.height, 24, 0);
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                fast.SetPixelColor(x, y,
                                   MakeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                             static_cast<uint8_t>((x >> 8) | ((y >> 8) << 4))));
        CPicture slow;
        slow.Copy(fast);
        ASSERT_TRUE(fast.CircleTransform(static_cast<CircleKind>(c.type), c.rmax, c.koeff));
        SlowCircle(slow, c.type, c.rmax, c.koeff);
        EXPECT_TRUE(fixtures::Same(fast, slow))
            << c.width << " x " << c.height << ", type " << c.type << " rmax " << c.rmax << " koeff " << c.koeff;
    }
}

TEST(CircleTransform, AutomaticRadiusOf176By208Is136) {
    // Only the bottom-left corner pixel (radius 136.2) lies outside; the pixel
    // next to it (135.6) is inside. Outside pixels lose their opacity.
    CPicture pic;
    Unique24(pic, 176, 208);
    pic.AlphaCreate();
    ASSERT_TRUE(pic.CircleTransform(CircleKind::kBulge, 0, 100.0f));
    EXPECT_EQ(pic.AlphaGet(0, 0), 0);
    EXPECT_EQ(pic.AlphaGet(1, 0), 255);
    EXPECT_EQ(pic.AlphaGet(175, 207), 255);
}

TEST(CircleTransform, CentreSamplesItself) {
    for (int type : {0, 1, 2}) {
        CPicture pic;
        Unique24(pic, 9, 7);
        ASSERT_TRUE(pic.CircleTransform(static_cast<CircleKind>(type), 0, 100.0f));
        EXPECT_EQ(pic.GetPixelColor(4, 3, false), MakeColor(4, 3, 77)) << "type " << type;
    }
}

TEST(CircleTransform, SwirlWithHugeKoeffMirrorsAboutTheCentreColumn) {
    struct Case {
        int x, y;    // destination pixel
        int sx, sy;  // where it samples
    };
    // 11 x 9: xmid 5, ymid 4.
    const Case cases[] = {
        {2, 4, 8, 4},  // dx 3, dy 0: straight mirror
        {5, 1, 5, 1},  // on the centre column
        {4, 3, 5, 4},  // dx = dy = 1: the float radius 1.4142135 falls short of sqrt 2
        {7, 4, 3, 4},  // angle pi: cos -1
    };
    CPicture pic;
    Unique24(pic, 11, 9);
    pic.SetPixelColor(0, 0, MakeColor(200, 200, 200));
    CPicture before;
    before.Copy(pic);
    ASSERT_TRUE(pic.CircleTransform(CircleKind::kSwirl, 0, 1.0e30f));
    for (const Case& tc : cases) {
        EXPECT_EQ(pic.GetPixelColor(tc.x, tc.y, false), before.GetPixelColor(tc.sx, tc.sy, false))
            << tc.x << ", " << tc.y;
    }
    // A 10-pixel-wide picture has xmid 5: column 0 mirrors to column 10,
    // beyond the picture, and takes the colour of the bottom-left pixel.
    CPicture even;
    Unique24(even, 10, 9);
    even.SetPixelColor(0, 0, MakeColor(200, 200, 200));
    ASSERT_TRUE(even.CircleTransform(CircleKind::kSwirl, 0, 1.0e30f));
    EXPECT_EQ(even.GetPixelColor(0, 4, false), MakeColor(200, 200, 200));
    EXPECT_EQ(even.GetPixelColor(1, 4, false), MakeColor(9, 4, 77));
}

TEST(CircleTransform, RibbedGlassColumns) {
    // 40 x 30 without transparency: columns 0 to 7 take the bottom-left
    // pixel's colour, column 8 samples column 0, column 20 column 24.
    CPicture pic;
    Unique24(pic, 40, 30);
    pic.SetPixelColor(0, 0, MakeColor(250, 1, 2));
    ASSERT_TRUE(pic.CircleTransform(CircleKind::kGlass, 0, 1.0f));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pic.GetPixelColor(x, 15, false), MakeColor(250, 1, 2)) << x;
    EXPECT_EQ(pic.GetPixelColor(8, 15, false), MakeColor(0, 15, 77));
    EXPECT_EQ(pic.GetPixelColor(20, 15, false), MakeColor(24, 15, 77));

    // With a transparent colour in force the same columns take it instead.
    CPicture transparent;
    Unique24(transparent, 40, 30);
    transparent.SetTransparentIndex(0);
    transparent.SetTransparentColor(MakeColor(1, 2, 3));
    ASSERT_TRUE(transparent.CircleTransform(CircleKind::kGlass, 0, 1.0f));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(transparent.GetPixelColor(x, 15, false), MakeColor(1, 2, 3)) << x;

    // With an alpha channel those columns become fully transparent.
    CPicture alpha;
    Unique24(alpha, 40, 30);
    alpha.AlphaCreate();
    ASSERT_TRUE(alpha.CircleTransform(CircleKind::kGlass, 0, 1.0f));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(alpha.AlphaGet(x, 15), 0) << x;
    EXPECT_EQ(alpha.AlphaGet(8, 15), 255);
}

TEST(CircleTransform, PolarUnwrap) {
    // 100 x 100 (rmax 70): the centre samples (0, 0); the pixel left of the
    // centre (angle 0, radius 1) samples column 0, row trunc(100 / 70) = 1.
    CPicture pic;
    Unique24(pic, 100, 100);
    ASSERT_TRUE(pic.CircleTransform(CircleKind::kPolar, 0, 100.0f));
    EXPECT_EQ(pic.GetPixelColor(50, 50, false), MakeColor(0, 0, 77));
    EXPECT_EQ(pic.GetPixelColor(49, 50, false), MakeColor(0, 1, 77));
    // Straight below the centre: angle pi/2, column trunc(pi/2 * 100 / 6.2831852) = 25,
    // radius 20 gives row trunc(2000 / 70) = 28.
    EXPECT_EQ(pic.GetPixelColor(50, 30, false), MakeColor(25, 28, 77));
}

TEST(CircleTransform, ExplicitRadiusLimitsTheEffect) {
    CPicture pic;
    Unique24(pic, 41, 31);
    pic.SetPixelColor(0, 0, MakeColor(123, 45, 67));
    ASSERT_TRUE(pic.CircleTransform(CircleKind::kBulge, 10, 1.0f));
    EXPECT_EQ(pic.GetPixelColor(20 - 10, 15, false), MakeColor(123, 45, 67));  // radius 10
    EXPECT_EQ(pic.GetPixelColor(40, 30, false), MakeColor(123, 45, 67));
    // Radius 9 samples 81 / 10 = 8.1 pixels from the centre, mirrored.
    EXPECT_EQ(pic.GetPixelColor(11, 15, false), MakeColor(28, 15, 77));
}

TEST(CircleTransform, PalettePicturesCopyIndices) {
    // Entries 3 and 7 hold the same colour; a copied 7 stays 7, where
    // re-matching the colour would give 3. The palette is kept.
    CPicture pic;
    pic.Create(20, 20, 8, 0);
    for (int i = 0; i < 256; ++i) pic.SetPaletteColor(i, MakeColor(static_cast<uint8_t>(i), 9, 9));
    pic.SetPaletteColor(7, pic.GetPaletteColor(3));
    pic.Clear(7);
    ASSERT_TRUE(pic.CircleTransform(CircleKind::kPinch, 0, 100.0f));
    EXPECT_EQ(pic.GetPixelIndex(10, 10), 7);
    EXPECT_EQ(pic.GetPixelIndex(3, 12), 7);
    EXPECT_EQ(pic.GetPaletteColor(7), MakeColor(3, 9, 9));
    EXPECT_EQ(pic.GetBpp(), 8u);
}

TEST(CircleTransform, NonFiniteKoeffIsSafe) {
    CPicture pic;
    Unique24(pic, 9, 9);
    EXPECT_TRUE(pic.CircleTransform(CircleKind::kSwirl, 0, std::nanf("")));
    EXPECT_TRUE(pic.CircleTransform(CircleKind::kSwirl, 0, INFINITY));
}

}  // namespace
