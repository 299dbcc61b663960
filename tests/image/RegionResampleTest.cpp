// SPDX-License-Identifier: MIT
// Resampling a region with fractional edges: copies at scale one, area
// averages when shrinking, bilinear when growing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "image/RegionResample.h"
#include "image/support/TestPictures.h"

namespace {

// Pixel (x, y) with y counted from the top, as regions are.
PixelColor At(const CPicture& p, uint32_t x, uint32_t yFromTop) {
    return p.GetPixelColor(x, p.GetHeight() - 1 - yFromTop, false);
}

bool SameColour(PixelColor a, PixelColor b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

}  // namespace

TEST(RegionResample, WholePixelsAtScaleOneAreCopied) {
    CPicture source;
    MakePatternPicture(source, 6, 5, 24);
    CPicture out;
    ASSERT_TRUE(ResampleRegion(source, PictureRegion{2, 1, 5, 4}, 3, 3, out));
    ASSERT_EQ(out.GetBpp(), 24u);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 3; ++x) EXPECT_TRUE(SameColour(At(out, x, y), At(source, x + 2, y + 1))) << x << y;
}

TEST(RegionResample, ARegionAHairOffWholePixelsGivesThePixels) {
    // A framed region comes out of double-precision geometry, such as
    // 1079.9999999999998 pixels wide for 1080: its pixels are the picture's
    // own, also a hair outside the picture's edge.
    CPicture source;
    MakePatternPicture(source, 6, 5, 24);
    for (const double hair : {1e-13, -1e-9, 1e-4}) {
        CPicture out;
        ASSERT_TRUE(ResampleRegion(source, PictureRegion{2 + hair, 1 - hair, 5 + hair - 4e-16, 4 - 4e-16}, 3, 3, out));
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                EXPECT_TRUE(SameColour(At(out, x, y), At(source, x + 2, y + 1))) << hair << " " << x << y;
    }
    // A quarter of a pixel off is no hair: neighbours blend.
    CPicture out;
    ASSERT_TRUE(ResampleRegion(source, PictureRegion{2.25, 1, 5.25, 4}, 3, 3, out));
    int blended = 0;
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 3; ++x) blended += !SameColour(At(out, x, y), At(source, x + 2, y + 1));
    EXPECT_GT(blended, 0);
}

TEST(RegionResample, ShrinkingAveragesDetailFinerThanTheNewPixels) {
    // Black and white columns halved: every pixel grey, where picking
    // pixels would give all black or all white. (Near the edges, where the
    // edge column repeats, the filter's outer lobes see more of one colour.)
    CPicture stripes;
    stripes.Create(48, 3, 24, 0);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 48; ++x) {
            const uint8_t v = x % 2 ? 255 : 0;
            stripes.SetPixelColor(x, y, MakeColor(v, v, v));
        }
    CPicture out;
    ASSERT_TRUE(ResampleRegion(stripes, PictureRegion{0, 0, 48, 3}, 24, 3, out));
    for (uint32_t x = 3; x < 21; ++x) EXPECT_NEAR(At(out, x, 1).green, 127.5, 0.5) << x;

    // A red pixel on blue lands in the pixel that covers it, and in no
    // other as strongly; a plain picture stays plain at any scale.
    CPicture redOnBlue;
    MakeRedOnBlue(redOnBlue);  // red at (1, 1) from the top
    ASSERT_TRUE(ResampleRegion(redOnBlue, PictureRegion{0, 0, 6, 4}, 3, 2, out));
    EXPECT_GT(At(out, 0, 0).red, At(out, 1, 0).red);
    EXPECT_GT(At(out, 0, 0).red, At(out, 0, 1).red);
    CPicture plain;
    plain.Create(7, 5, 24, 0);
    plain.Clear(0);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 7; ++x) plain.SetPixelColor(x, y, MakeColor(10, 200, 77));
    for (const PictureRegion r : {PictureRegion{0.3, 0.2, 6.1, 4.9}, PictureRegion{-1, -1, 8, 6}}) {
        ASSERT_TRUE(ResampleRegion(plain, r, 3, 11, out));
        for (uint32_t y = 0; y < 11; ++y)
            for (uint32_t x = 0; x < 3; ++x) EXPECT_TRUE(SameColour(At(out, x, y), MakeColor(10, 200, 77)));
    }
}

TEST(RegionResample, GrowingIsSmoothNotBlocky) {
    // Two pixels, black and white, grown eight times: a ramp, each step
    // between its neighbours, never a run of eight equal pixels.
    CPicture source;
    source.Create(2, 1, 24, 0);
    source.SetPixelColor(0, 0, MakeColor(0, 0, 0));
    source.SetPixelColor(1, 0, MakeColor(255, 255, 255));
    CPicture out;
    ASSERT_TRUE(ResampleRegion(source, PictureRegion{0, 0, 2, 1}, 16, 1, out));
    int equalNeighbours = 0;
    for (uint32_t x = 1; x < 16; ++x) {
        EXPECT_GE(At(out, x, 0).red, At(out, x - 1, 0).red);
        equalNeighbours += At(out, x, 0).red == At(out, x - 1, 0).red;
    }
    // Only the ends, beyond the outer centres, stay flat (4 + 4 pixels).
    EXPECT_EQ(equalNeighbours, 6);
    EXPECT_EQ(At(out, 0, 0).red, 0);
    EXPECT_EQ(At(out, 15, 0).red, 255);
}

TEST(RegionResample, PalettePicturesByTheirColoursAndRefusals) {
    CPicture palette;
    MakePatternPicture(palette, 6, 5, 8);
    CPicture out;
    ASSERT_TRUE(ResampleRegion(palette, PictureRegion{0, 0, 6, 5}, 6, 5, out));
    EXPECT_EQ(out.GetBpp(), 24u);
    EXPECT_TRUE(SameColour(At(out, 4, 2), At(palette, 4, 2)));

    EXPECT_FALSE(ResampleRegion(palette, PictureRegion{1, 1, 1, 3}, 4, 4, out));  // no width
    EXPECT_FALSE(ResampleRegion(palette, PictureRegion{0, 0, 6, 5}, 0, 4, out));
    EXPECT_FALSE(ResampleRegion(CPicture(), PictureRegion{0, 0, 6, 5}, 4, 4, out));
    EXPECT_FALSE(out.IsValid());
}

namespace {

// The filters the header describes, in double precision from their
// definitions: Lanczos-3 stretched to the destination pixel where a side
// shrinks or keeps its scale, Catmull-Rom's cubic where it grows. The taps
// of destination pixel `i` of a side and their normalised weights.
double Sinc(double x) { return x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x); }

std::vector<std::pair<uint32_t, double>> ReferenceTaps(double from, double span, uint32_t count, uint32_t length,
                                                       uint32_t i) {
    const double scale = span / count, centre = from + (i + 0.5) * scale;
    const bool growing = scale < 1.0;
    const double radius = growing ? 2.0 : 3.0 * scale;
    std::vector<std::pair<uint32_t, double>> taps;
    double total = 0;
    for (long k = static_cast<long>(std::floor(centre - radius)) - 1; k <= static_cast<long>(centre + radius) + 1; ++k) {
        const double d = std::fabs(k + 0.5 - centre);
        if (d >= radius) continue;
        double w;
        if (growing)
            w = d < 1 ? 1.5 * d * d * d - 2.5 * d * d + 1 : -0.5 * d * d * d + 2.5 * d * d - 4 * d + 2;
        else
            w = Sinc(d / scale) * Sinc(d / scale / 3.0);
        taps.emplace_back(static_cast<uint32_t>(std::clamp<double>(k, 0.0, length - 1.0)), w);
        total += w;
    }
    for (auto& t : taps) t.second /= total;
    return taps;
}

}  // namespace

TEST(RegionResample, EveryTapCountMatchesTheFilters) {
    // Noise, so that a tap read from the wrong column or a weight given to
    // the wrong pixel shows; scales from growing (two taps) to shrinking
    // twelve times (more taps than the unrolled blends take), odd widths
    // whose last pixel is stored apart from the others.
    CPicture source;
    source.Create(97, 9, 24, 0);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < 9; ++y)
        for (uint32_t x = 0; x < 97; ++x) {
            seed = seed * 1103515245u + 12345u;
            source.SetPixelColor(x, y, MakeColor(seed >> 24, (seed >> 16) & 255, (seed >> 8) & 255));
        }
    struct Case {
        PictureRegion region;
        int32_t width, height;
    };
    for (const Case& c : {Case{{0, 0, 97, 9}, 7, 3}, Case{{3.3, 0.5, 90.1, 8.2}, 61, 5}, Case{{0, 0, 97, 9}, 26, 2},
                          Case{{1.7, 0, 50.2, 9}, 19, 9}, Case{{10.25, 2, 14.75, 5}, 13, 7}, Case{{-2, -1, 99, 10}, 33, 4},
                          Case{{0, 0, 97, 9}, 1, 1}, Case{{0, 0, 97, 9}, 8, 1}}) {
        CPicture out;
        ASSERT_TRUE(ResampleRegion(source, c.region, c.width, c.height, out));
        for (uint32_t y = 0; y < static_cast<uint32_t>(c.height); ++y) {
            const auto ty = ReferenceTaps(c.region.top, c.region.Height(), c.height, 9, y);
            for (uint32_t x = 0; x < static_cast<uint32_t>(c.width); ++x) {
                const auto tx = ReferenceTaps(c.region.left, c.region.Width(), c.width, 97, x);
                double red = 0, green = 0, blue = 0;
                for (const auto& [row, wy] : ty)
                    for (const auto& [column, wx] : tx) {
                        const PixelColor s = At(source, column, row);
                        red += wy * wx * s.red;
                        green += wy * wx * s.green;
                        blue += wy * wx * s.blue;
                    }
                const PixelColor got = At(out, x, y);
                EXPECT_NEAR(got.red, std::clamp(red, 0.0, 255.0), 1.0) << c.width << "x" << c.height << " at " << x << "," << y;
                EXPECT_NEAR(got.green, std::clamp(green, 0.0, 255.0), 1.0) << c.width << "x" << c.height << " at " << x << "," << y;
                EXPECT_NEAR(got.blue, std::clamp(blue, 0.0, 255.0), 1.0) << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
    }
}
