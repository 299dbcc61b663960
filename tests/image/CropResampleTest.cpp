// SPDX-License-Identifier: MIT
// Crop (rows counted from the top, clamped, normalised) and Resample (nearest
// pixel with single-precision sampling, bicubic, bilinear/area averaging).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "image/Picture.h"
#include "image/support/GeometryFixtures.h"

using geomtest::kAllDepths;
using geomtest::MakeNoisePicture;
using geomtest::PixelValue;
using geomtest::SamePixels;

// ---- Crop -----------------------------------------------------------------

TEST(Crop, KeepsTheClampedRectangleCountedFromTheTop) {
    struct Case {
        // Right and bottom are exclusive: 2, 2, 5, 5 keeps columns and rows 2 to 4. Corners are
        // put in order and then clamped to the 10 x 9 picture, so 1, 8, 0, 0 keeps column 0 and
        // rows 0 to 7. A rectangle with no area left after that is refused.
        int32_t left, top, right, bottom;
        bool ok;
        int firstCol, lastCol, firstTopRow, lastTopRow;  // inclusive, rows from the top
    } cases[] = {
        {0, 0, 10, 9, true, 0, 9, 0, 8},     {2, 2, 5, 5, true, 2, 4, 2, 4},
        {5, 5, 2, 2, true, 2, 4, 2, 4},      // reversed corners crop the same area
        {-20, -20, 5, 5, true, 0, 4, 0, 4},  // clamped to the picture
        {7, 6, 30, 40, true, 7, 9, 6, 8},    {1, 8, 0, 0, true, 0, 0, 0, 7},
        {3, 0, 3, 9, false, 0, 0, 0, 0},      // empty width
        {0, 4, 10, 4, false, 0, 0, 0, 0},     // empty height
        {20, 20, 30, 30, false, 0, 0, 0, 0},  // wholly outside
        {-9, 0, -1, 9, false, 0, 0, 0, 0},
    };
    for (uint32_t bpp : kAllDepths) {
        CPicture source;
        MakeNoisePicture(source, 10, 9, bpp);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "bpp " << bpp << " crop " << c.left << "," << c.top << "," << c.right << "," << c.bottom);
            CPicture pic;
            // Crop without a destination replaces the picture, so each case starts from a new copy
            // of the source.
            pic.Copy(source);
            ASSERT_EQ(pic.Crop(c.left, c.top, c.right, c.bottom), c.ok);
            if (!c.ok) {
                // A refused crop must leave the picture as it was, pixels included.
                EXPECT_TRUE(SamePixels(pic, source));
                continue;
            }
            const uint32_t w = c.lastCol - c.firstCol + 1, h = c.lastTopRow - c.firstTopRow + 1;
            ASSERT_EQ(pic.GetWidth(), w);
            ASSERT_EQ(pic.GetHeight(), h);
            ASSERT_EQ(pic.GetBpp(), bpp);
            // PixelValue counts rows from the bottom while Crop counts them from the top, so both
            // sides are flipped. For the crop 2, 2, 5, 5 the height is 3, and r = 0 compares row 2
            // of the result with row 9 - 1 - 2 = 6 of the source.
            for (uint32_t r = 0; r < h; ++r)
                for (uint32_t x = 0; x < w; ++x)
                    ASSERT_EQ(PixelValue(pic, x, h - 1 - r),
                              PixelValue(source, c.firstCol + x, 9 - 1 - (c.firstTopRow + r)))
                        << "column " << x << ", row from top " << r;
            // The unused bytes at the end of each row must be zero, not leftovers from the source.
            // Three 24-bit pixels take 9 bytes of a 12-byte row, which leaves 3 to check.
            EXPECT_TRUE(geomtest::PaddingIsZero(pic));
        }
    }
}

// A crop builds a new picture and carries over the type, palette and transparency. Quality,
// resolution and the alpha-palette switch go back to their defaults, unlike in Resample, which
// keeps quality and resolution.
TEST(Crop, KeepsPaletteAndTransparencyButResetsOtherFields) {
    for (uint32_t bpp : kAllDepths) {
        CPicture pic;
        MakeNoisePicture(pic, 6, 5, bpp);
        pic.SetType(kFormatGif);
        pic.SetJpegQuality(40);
        pic.SetXDpi(300);
        pic.SetYDpi(72);
        pic.SetAlphaPaletteEnabled(true);
        // Index 1 exists even in a two-colour palette, so the same value works at every depth.
        pic.SetTransparentIndex(1);
        pic.SetTransparentColor(MakeColor(9, 8, 7));
        CPicture original;
        original.Copy(pic);

        // The rectangle covers the whole 6 x 5 picture, so the pixels cannot change and the checks
        // below show what happens to the other fields.
        ASSERT_TRUE(pic.Crop(0, 0, 6, 5));
        EXPECT_TRUE(SamePixels(pic, original)) << bpp;
        EXPECT_EQ(pic.GetType(), static_cast<uint32_t>(kFormatGif));
        EXPECT_EQ(pic.TransparentIndex(), 1);
        EXPECT_EQ(pic.GetInfo().transparentColor, MakeColor(9, 8, 7));
        EXPECT_EQ(pic.GetJpegQuality(), 90);
        EXPECT_EQ(pic.GetXDpi(), 96);
        EXPECT_EQ(pic.GetYDpi(), 96);
        // The header holds the resolution per metre and has to agree with the 96 dpi above: 96 /
        // 0.0254 = 3779.5, rounded to 3780.
        EXPECT_EQ(pic.GetHeader().xPelsPerMeter, 3780);
        EXPECT_FALSE(pic.AlphaPaletteEnabled());
    }
}

TEST(Crop, AlphaFollowsThePixelsAndDestinationLeavesTheSourceAlone) {
    for (uint32_t bpp : kAllDepths) {
        CPicture source;
        MakeNoisePicture(source, 7, 6, bpp);
        geomtest::AddNoiseAlpha(source);
        CPicture before;
        before.Copy(source);

        CPicture out;
        // With a destination the result goes into `out` and the source must stay whole. The area
        // is 5 - 1 = 4 columns by 5 - 2 = 3 rows.
        ASSERT_TRUE(source.Crop(1, 2, 5, 5, &out));
        EXPECT_TRUE(SamePixels(source, before));
        ASSERT_TRUE(out.HasAlpha());
        ASSERT_EQ(out.GetWidth(), 4u);
        ASSERT_EQ(out.GetHeight(), 3u);
        // Rows 2..4 from the top of a 6-row picture are rows 1..3 from the bottom.
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 4; ++x) {
                // Alpha is a separate plane and has to be cut with the same offsets as the pixels.
                // A row counted from the wrong end would pass the size checks and fail here.
                EXPECT_EQ(out.AlphaGet(x, y), source.AlphaGet(x + 1, y + 1));
                EXPECT_EQ(PixelValue(out, x, y), PixelValue(source, x + 1, y + 1));
            }
    }
}

// ---- Resample, nearest pixel ----------------------------------------------

// Mode 1 sampled one pixel at a time through the public accessors: the
// behaviour the row-walking implementation must reproduce exactly.
void ReferenceNearest(const CPicture& src, int32_t newWidth, int32_t newHeight, CPicture& out) {
    // The scale is deliberately a float, as is the product with x below. In double or integer
    // arithmetic a borderline column can land on the other neighbour, and the reference would
    // disagree with Resample.
    const float xScale = static_cast<float>(src.GetWidth()) / static_cast<float>(newWidth);
    const float yScale = static_cast<float>(src.GetHeight()) / static_cast<float>(newHeight);
    out.CopyInfo(src);
    out.Create(newWidth, newHeight, src.GetBpp(), src.GetType());
    // The palette has to be in place before the pixels are written, since SetPixelColor looks up
    // each colour in it. Where a colour occurs twice, that lookup gives the first entry, whatever
    // index the source pixel had.
    if (src.GetNumColors()) out.SetPalette(src.GetPalette(), src.GetNumColors());
    for (int32_t y = 0; y < newHeight; ++y) {
        const float fy = static_cast<float>(y) * yScale;
        for (int32_t x = 0; x < newWidth; ++x) {
            const float fx = static_cast<float>(x) * xScale;
            // The casts cut off the fraction, so a position of 1.9 still reads column 1.
            out.SetPixelColor(x, y, src.GetPixelColor(static_cast<int64_t>(fx), static_cast<int64_t>(fy), true), false);
        }
    }
    // Alpha is sampled at the same truncated positions as the colours, which keeps the two planes
    // aligned.
    if (src.HasAlpha()) {
        out.AlphaCreate();
        for (int32_t y = 0; y < newHeight; ++y)
            for (int32_t x = 0; x < newWidth; ++x)
                out.AlphaSet(x, y,
                             src.AlphaGet(static_cast<int64_t>(static_cast<float>(x) * xScale),
                                          static_cast<int64_t>(static_cast<float>(y) * yScale)));
    }
}

// Sampling starts at the corner of the pixel grid, not at pixel centres: going from 4 to 2 columns
// reads 0 and 2, where centres would give 1 and 3. From 6 to 4 the step is 1.5, so 0, 1.5, 3 and
// 4.5 read columns 0, 1, 3 and 4.
TEST(ResampleNearest, SamplesFromTheBottomLeftCorner) {
    struct Case {
        uint32_t w, h;
        int32_t nw, nh;
        std::vector<int> cols, rows;  // source column of each new column, row of each new row
    } cases[] = {
        {4, 4, 2, 2, {0, 2}, {0, 2}},
        {3, 1, 2, 1, {0, 1}, {0}},
        {6, 5, 4, 3, {0, 1, 3, 4}, {0, 1, 3}},
        {3, 2, 7, 5, {0, 0, 0, 1, 1, 2, 2}, {0, 0, 0, 1, 1}},
    };
    for (uint32_t bpp : kAllDepths)
        for (const Case& c : cases) {
            CPicture src;
            MakeNoisePicture(src, c.w, c.h, bpp);
            CPicture pic;
            pic.Copy(src);
            ASSERT_TRUE(pic.Resample(c.nw, c.nh, ResampleMode::kNearest));
            ASSERT_EQ(pic.GetWidth(), static_cast<uint32_t>(c.nw));
            ASSERT_EQ(pic.GetHeight(), static_cast<uint32_t>(c.nh));
            for (int y = 0; y < c.nh; ++y)
                for (int x = 0; x < c.nw; ++x)
                    EXPECT_EQ(PixelValue(pic, x, y), PixelValue(src, c.cols[x], c.rows[y]))
                        << geomtest::Describe(src) << " -> (" << x << ", " << y << ")";
        }
}

// The sampled column is trunc(x × scale) with the scale and the product both
// held in single precision: 2 / 50 rounds down to 0.039999999, yet 25 × it
// rounds back up to 1.0; 2 / 82 × 41 stays just below 1.
TEST(ResampleNearest, SinglePrecisionDecidesBorderlineSamples) {
    // In exact arithmetic columns 25 of 50, 41 of 82, 47 of 94 and 50 of 100 all fall on 1. Single
    // precision puts the second and third just below it, so they read column 0. An integer formula
    // such as x * 2 / nw would give 1 for all four.
    struct Case {
        int32_t nw;
        int x;
        int expectedColumn;
    } cases[] = {{50, 24, 0}, {50, 25, 1}, {82, 41, 0}, {82, 42, 1}, {94, 47, 0}, {100, 50, 1}};
    // Two pixels of different colours are enough: the colour of the result tells which column was
    // read.
    CPicture src;
    src.Create(2, 1, 24);
    src.SetPixelColor(0, 0, MakeColor(255, 0, 0));
    src.SetPixelColor(1, 0, MakeColor(0, 0, 255));
    for (const Case& c : cases) {
        CPicture out;
        ASSERT_TRUE(src.Resample(c.nw, 1, ResampleMode::kNearest, &out));
        EXPECT_EQ(PixelValue(out, c.x, 0), PixelValue(src, c.expectedColumn, 0)) << c.nw << " column " << c.x;
    }
}

// Source widths 11 (rows with padding) and 4 (no padding at 8 and 24 bits,
// so a read past the last pixel of the top row leaves the block).
TEST(ResampleNearest, MatchesPerPixelSamplingAtEveryDepth) {
    // The sizes shrink to a single pixel, enlarge both ways, and also enlarge one side while
    // shrinking the other, so a mix-up of the two scales shows.
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {2, 3}, {5, 4}, {13, 7}, {17, 29}, {50, 1}, {3, 41}};
    for (uint32_t bpp : kAllDepths)
        for (int variant = 0; variant < 6; ++variant) {
            // The variants add features in pairs, the even one 11 pixels wide and the odd one 4: 0
            // and 1 are plain, 2 and 3 have alpha, 4 and 5 also have transparency and repeated
            // palette colours.
            CPicture src;
            MakeNoisePicture(src, variant % 2 ? 4 : 11, 7, bpp, variant + 3);
            if (variant >= 2) geomtest::AddNoiseAlpha(src);
            if (variant >= 4) {
                src.SetTransparentIndex(0);
                src.SetTransparentColor(src.GetPixelColor(4, 4, false));
                // Duplicate colours: every later copy maps to the first entry.
                for (uint32_t i = 1; i < src.GetNumColors(); i += 2) src.SetPaletteColor(i, src.GetPaletteColor(i / 2));
            }
            for (auto [nw, nh] : sizes) {
                CPicture expected;
                ReferenceNearest(src, nw, nh, expected);
                CPicture pic;
                pic.Copy(src);
                ASSERT_TRUE(pic.Resample(nw, nh, ResampleMode::kNearest));
                EXPECT_TRUE(SamePixels(pic, expected))
                    << geomtest::Describe(src) << " -> " << nw << "x" << nh << " variant " << variant;
                // The reference comparison looks at pixels, so the bytes behind them in each row
                // need a check of their own.
                EXPECT_TRUE(geomtest::PaddingIsZero(pic));
            }
        }
}

// Nearest sampling on a palette picture goes by colour, not by raw index. Pixels stored as 200
// come back as 12, the first entry with the same colour.
TEST(ResampleNearest, PaletteDuplicatesMapToTheFirstEntry) {
    CPicture pic;
    ASSERT_NE(pic.Create(4, 4, 8, kFormatGif), nullptr);
    // Red differs from entry to entry, so the colours are distinct until `key` is written twice.
    // Entry 40 therefore maps to itself.
    for (uint32_t i = 0; i < 256; ++i) pic.SetPaletteColor(i, MakeColor(static_cast<uint8_t>(i), 1, 2));
    const PixelColor key = MakeColor(250, 250, 250);
    pic.SetPaletteColor(12, key);
    pic.SetPaletteColor(200, key);
    pic.SetTransparentIndex(200);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pic.SetPixelIndex(x, y, (x + y) % 2 ? 200 : 40);

    ASSERT_TRUE(pic.Resample(8, 8, ResampleMode::kNearest));
    // Doubling the size makes the scale 0.5, so x / 2 and y / 2 give the source pixel, and the
    // checkerboard returns in 2 x 2 blocks.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(pic.GetPixelIndex(x, y), (x / 2 + y / 2) % 2 ? 12 : 40);
    // The transparent index is carried over as a number and is not mapped to 12 along with the
    // pixels.
    EXPECT_EQ(pic.TransparentIndex(), 200);
}

TEST(ResampleNearest, KeepsFieldsAndAlphaOfTheNewSize) {
    CPicture pic;
    MakeNoisePicture(pic, 6, 5, 24);
    geomtest::AddNoiseAlpha(pic);
    pic.SetJpegQuality(33);
    pic.SetXDpi(150);
    pic.SetType(kFormatJpeg);
    // One side shrinks and the other grows, so an alpha plane or field tied to the old size would
    // not fit the new one.
    ASSERT_TRUE(pic.Resample(3, 10, ResampleMode::kNearest));
    ASSERT_TRUE(pic.HasAlpha());
    EXPECT_EQ(pic.GetJpegQuality(), 33);
    EXPECT_EQ(pic.GetXDpi(), 150);
    EXPECT_EQ(pic.GetType(), static_cast<uint32_t>(kFormatJpeg));
}

TEST(Resample, RefusesOrSkipsDegenerateRequests) {
    CPicture src;
    MakeNoisePicture(src, 6, 5, 8);
    struct Case {
        int32_t nw, nh;
        bool ok;
    } cases[] = {{0, 5, false}, {6, 0, false}, {-3, 4, false}, {4, -1, false}, {6, 5, true}};
    for (int mode : {1, 2, 3})
        for (const Case& c : cases) {
            CPicture pic;
            pic.Copy(src);
            EXPECT_EQ(pic.Resample(c.nw, c.nh, static_cast<ResampleMode>(mode)), c.ok) << c.nw << "x" << c.nh;
            // This holds for the accepted case too, so one check serves both the refusals and the
            // request for the same size.
            EXPECT_TRUE(SamePixels(pic, src));
        }
    // A picture that was never created has no pixels to sample, and a valid target size does not
    // help.
    CPicture empty;
    EXPECT_FALSE(empty.Resample(4, 4, ResampleMode::kNearest));
}

// The shortcut for an unchanged size must still fill the destination, with alpha and transparent
// index. Returning early with success would leave `out` empty.
TEST(Resample, SameSizeWithDestinationMakesAFullCopy) {
    CPicture src;
    MakeNoisePicture(src, 6, 5, 4);
    geomtest::AddNoiseAlpha(src);
    src.SetTransparentIndex(3);
    CPicture out;
    ASSERT_TRUE(src.Resample(6, 5, ResampleMode::kNearest, &out));
    EXPECT_TRUE(SamePixels(out, src));
    EXPECT_EQ(out.TransparentIndex(), 3);

    CPicture other;
    // At a different size the result goes to `other`, and the source keeps its own dimensions.
    ASSERT_TRUE(src.Resample(9, 2, ResampleMode::kNearest, &other));
    EXPECT_EQ(src.GetWidth(), 6u);
    EXPECT_EQ(other.GetWidth(), 9u);
}

// ---- Resample, bicubic and bilinear ---------------------------------------

TEST(ResampleSmooth, FlatPicturesStayFlatAndEveryPixelIsWritten) {
    // From 7 x 6 these sizes shrink both sides, enlarge both sides, and shrink the width while
    // enlarging the height.
    const std::pair<int32_t, int32_t> sizes[] = {{3, 2}, {11, 9}, {25, 17}, {4, 30}};
    for (int mode : {2, 3, 0})
        for (uint32_t bpp : kAllDepths)
            for (auto [nw, nh] : sizes) {
                CPicture pic;
                ASSERT_NE(pic.Create(7, 6, bpp), nullptr);
                const PixelColor flat = MakeColor(201, 77, 13);
                if (bpp < 24) {
                    // The other entries get dark reds far from the flat colour, so a pixel that
                    // was skipped or read from a wrong entry stands out.
                    for (uint32_t i = 0; i < pic.GetNumColors(); ++i)
                        pic.SetPaletteColor(i, MakeColor(static_cast<uint8_t>(i), 0, 0));
                    // Entry 1 exists at every palette depth. At 1 bit the fill byte 255 sets all
                    // eight bits, which makes each pixel use this entry.
                    pic.SetPaletteColor(1, flat);
                    pic.Clear(bpp == 1 ? 255 : (bpp == 4 ? 1 : 1));
                } else {
                    for (int y = 0; y < 6; ++y)
                        for (int x = 0; x < 7; ++x) pic.SetPixelColor(x, y, flat);
                }
                ASSERT_TRUE(pic.Resample(nw, nh, static_cast<ResampleMode>(mode)));
                ASSERT_EQ(pic.GetWidth(), static_cast<uint32_t>(nw));
                // Weights that do not add up to one would shift the flat colour, and a skipped
                // pixel would hold something else. Comparing colours instead of indices keeps the
                // check valid whatever depth the result has.
                for (int y = 0; y < nh; ++y)
                    for (int x = 0; x < nw; ++x)
                        ASSERT_EQ(pic.GetPixelColor(x, y, false), flat)
                            << "mode " << mode << " bpp " << bpp << " " << nw << "x" << nh << " at " << x << "," << y;
                EXPECT_TRUE(geomtest::PaddingIsZero(pic));
            }
}

TEST(ResampleSmooth, AreaAveragingAndBilinearStayBetweenNeighbours) {
    // A horizontal ramp: every result lies within the ramp's range and the
    // ramp still rises from left to right.
    for (auto [nw, nh, mode] : {std::tuple{5, 3, 3}, std::tuple{30, 8, 3}, std::tuple{9, 4, 2}}) {
        CPicture pic;
        ASSERT_NE(pic.Create(20, 6, 24), nullptr);
        // Red climbs by 10 per column, from 0 to 190 in column 19. Green and blue are constant, so
        // they must come out exactly, with no drift from rounding.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 20; ++x) pic.SetPixelColor(x, y, MakeColor(static_cast<uint8_t>(10 * x), 50, 200));
        ASSERT_TRUE(pic.Resample(nw, nh, static_cast<ResampleMode>(mode)));
        for (int y = 0; y < nh; ++y)
            for (int x = 1; x < nw; ++x) {
                const PixelColor a = pic.GetPixelColor(x - 1, y, false), b = pic.GetPixelColor(x, y, false);
                // Equal neighbours are allowed because enlarging 20 columns to 30 may repeat a
                // level. A drop would mean overshoot or columns read out of order.
                EXPECT_LE(a.red, b.red);
                EXPECT_LE(b.red, 190);
                EXPECT_EQ(b.green, 50);
                EXPECT_EQ(b.blue, 200);
            }
    }
}

// Colours are blended in these modes but alpha is not: it is taken from one source pixel, as in
// nearest mode.
TEST(ResampleSmooth, AlphaIsSampledByNearestPixel) {
    CPicture src;
    MakeNoisePicture(src, 8, 6, 24);
    geomtest::AddNoiseAlpha(src);
    for (int mode : {2, 3}) {
        CPicture out;
        ASSERT_TRUE(src.Resample(3, 4, static_cast<ResampleMode>(mode), &out));
        ASSERT_TRUE(out.HasAlpha());
        CPicture nearest;
        // The reference is used here for its alpha plane alone. Its colours differ from the smooth
        // result and are not compared.
        ReferenceNearest(src, 3, 4, nearest);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(out.AlphaGet(x, y), nearest.AlphaGet(x, y));
    }
}

// Every operation that makes a picture asks the memory limit first: past it
// the operation fails with the sizes in its message and the picture stays as
// it was. 1-bit rows are padded to 4 bytes, so a 8,000,000 x 1 picture (1 MB)
// turned on its side needs 32 MB.
TEST(PictureLimit, OperationsThatMakePicturesRefuseBeyondIt) {
    // The limit is taken from the environment, so it has to be set before the first picture is
    // made. It is removed at the end so that later tests in the same process run without it.
    setenv("VEXLOR_MAX_PICTURE_MB", "2", 1);
    CPicture wide;
    // Eight million 1-bit pixels in a single row take 1,000,000 bytes, which fits under the limit
    // of 2 MB.
    ASSERT_NE(wide.Create(8000000, 1, 1), nullptr) << wide.LastError();
    EXPECT_FALSE(wide.RotateLeft());
    EXPECT_NE(std::string(wide.LastError()).find("1 x 8000000 pixels of 1 bits need 32000000 bytes"), std::string::npos)
        << wide.LastError();
    // The refusal must come before the old pixels are given up, so the picture still has its first
    // width.
    EXPECT_EQ(wide.GetWidth(), 8000000u);

    CPicture small;
    ASSERT_NE(small.Create(100, 100, 24), nullptr);
    small.Clear(7);
    for (int mode : {1, 2, 3}) {
        // The message is emptied before each mode, otherwise the text left by the previous one
        // would satisfy the search below.
        small.SetLastError("");
        // The source takes about 30,000 bytes, but the result needs 1000 * 1000 * 3 = 3,000,000,
        // more than 2 MiB. Each mode has to ask for itself.
        EXPECT_FALSE(small.Resample(1000, 1000, static_cast<ResampleMode>(mode)));
        EXPECT_NE(std::string(small.LastError()).find("1000 x 1000 pixels of 24 bits"), std::string::npos);
        EXPECT_EQ(small.GetWidth(), 100u);
    }
    // A zero size is a refused argument: no message.
    small.SetLastError("");
    EXPECT_FALSE(small.Resample(0, 10));
    EXPECT_STREQ(small.LastError(), "");

    // Mixing alpha in needs an alpha plane: 1.92 MB of rows and 0.64 MB of
    // alpha cross the 2 MiB line.
    CPicture base;
    ASSERT_NE(base.Create(800, 800, 24), nullptr);
    base.Clear(0);
    CPicture overlay;
    ASSERT_NE(overlay.Create(10, 10, 24), nullptr);
    overlay.Clear(255);
    overlay.AlphaCreate();
    ASSERT_TRUE(overlay.HasAlpha());
    // The base has no alpha plane, so mixing alpha in has to add one of 800 * 800 bytes. Together
    // with its rows that makes 2,560,000 bytes, against a limit of 2,097,152.
    base.Mix(overlay, MixMode::kAdd, 0, 0, true);
    EXPECT_FALSE(base.HasAlpha());
    EXPECT_NE(std::string(base.LastError()).find("with alpha"), std::string::npos) << base.LastError();
    // The overlay is white and is added at the origin, so a mix that had started before the
    // refusal would have brightened this pixel.
    EXPECT_EQ(base.GetPixelColor(0, 0, false), MakeColor(0, 0, 0));
    unsetenv("VEXLOR_MAX_PICTURE_MB");
}
