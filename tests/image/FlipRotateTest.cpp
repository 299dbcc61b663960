// SPDX-License-Identifier: MIT
// Flip, Mirror and the quarter turns: the pixel mappings at every depth,
// alpha travelling with its pixel, fields kept, and the round trips.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "image/Picture.h"
#include "image/support/GeometryFixtures.h"

using geomtest::kAllDepths;
using geomtest::MakeNoisePicture;
using geomtest::PixelValue;
using geomtest::SamePixels;

namespace {

// One row of the table that drives these tests. The mapping runs backwards, from new pixel to old,
// so walking over the new picture checks every one of its pixels once.
struct Transform {
    const char* name;
    std::function<bool(CPicture&)> apply;
    bool swapsSize;
    // The old pixel that new pixel (x, y) shows, given the new size.
    std::function<std::pair<int64_t, int64_t>(int64_t x, int64_t y, int64_t nw, int64_t nh)> source;
};

// Rows count from the bottom in these formulas. For RotateLeft of a 3 x 2 picture the new size is
// 2 x 3, and new pixel (1, 2), the top right, shows old (2, 2 - 1 - 1) = (2, 0), the bottom right.
const Transform kTransforms[] = {
    {"Flip", [](CPicture& p) { return p.Flip(); }, false,
     [](int64_t x, int64_t y, int64_t, int64_t nh) { return std::make_pair(x, nh - 1 - y); }},
    {"Mirror", [](CPicture& p) { return p.Mirror(); }, false,
     [](int64_t x, int64_t y, int64_t nw, int64_t) { return std::make_pair(nw - 1 - x, y); }},
    {"RotateLeft", [](CPicture& p) { return p.RotateLeft(); }, true,
     [](int64_t x, int64_t y, int64_t nw, int64_t) { return std::make_pair(y, nw - 1 - x); }},
    {"RotateRight", [](CPicture& p) { return p.RotateRight(); }, true,
     [](int64_t x, int64_t y, int64_t, int64_t nh) { return std::make_pair(nh - 1 - y, x); }},
};

}  // namespace

// Sizes that are odd, wider than a byte of 1-bit pixels, and larger than
// one 64 x 64 block of the rotations.
TEST(Geometry, EveryPixelAndItsAlphaLandWhereTheMappingSays) {
    // 67 x 130 is 64 + 3 by 2 * 64 + 2, so it has full blocks as well as partial ones at both
    // edges.
    const std::pair<uint32_t, uint32_t> sizes[] = {{6, 5}, {3, 2}, {1, 7}, {10, 3}, {67, 130}, {33, 1}};
    for (const Transform& t : kTransforms)
        for (uint32_t bpp : kAllDepths)
            for (auto [w, h] : sizes) {
                SCOPED_TRACE(std::string(t.name) + " " + std::to_string(w) + "x" + std::to_string(h) + "@" +
                             std::to_string(bpp));
                CPicture src;
                MakeNoisePicture(src, w, h, bpp, w + h);
                geomtest::AddNoiseAlpha(src);
                CPicture pic;
                // The transform works in place, so src stays behind as the reference for every
                // comparison.
                pic.Copy(src);
                ASSERT_TRUE(t.apply(pic));
                const uint32_t nw = t.swapsSize ? h : w, nh = t.swapsSize ? w : h;
                ASSERT_EQ(pic.GetWidth(), nw);
                ASSERT_EQ(pic.GetHeight(), nh);
                ASSERT_EQ(pic.GetBpp(), bpp);
                ASSERT_TRUE(pic.HasAlpha());
                for (int64_t y = 0; y < nh; ++y)
                    for (int64_t x = 0; x < nw; ++x) {
                        const auto [ox, oy] = t.source(x, y, nw, nh);
                        ASSERT_EQ(PixelValue(pic, x, y), PixelValue(src, ox, oy)) << "at " << x << "," << y;
                        ASSERT_EQ(pic.AlphaGet(x, y), src.AlphaGet(ox, oy)) << "alpha at " << x << "," << y;
                    }
                // Zero padding is asked of the quarter turns only.
                if (t.swapsSize) {
                    EXPECT_TRUE(geomtest::PaddingIsZero(pic));
                }
            }
}

TEST(Geometry, WorkedCornersOfAThreeByTwoPicture) {
    // Old pixels named by (x, y) from the bottom-left: a 3 x 2 picture.
    struct Case {
        // The old and new corners are written out by hand and not taken from the source functions,
        // so a mistake in those formulas cannot hide a matching one in the picture code.
        const char* name;
        int newX, newY, oldX, oldY;
    } cases[] = {
        {"RotateLeft", 0, 0, 0, 1},   // new bottom-left is the old top-left
        {"RotateLeft", 0, 2, 2, 1},   // new top-left is the old top-right
        {"RotateRight", 0, 0, 2, 0},  // new bottom-left is the old bottom-right
        {"RotateRight", 1, 2, 0, 1},  // new top-right is the old top-left
        {"Flip", 0, 0, 0, 1},        {"Mirror", 0, 0, 2, 0},
    };
    for (uint32_t bpp : kAllDepths)
        for (const Case& c : cases) {
            CPicture src;
            MakeNoisePicture(src, 3, 2, bpp, 21);
            CPicture pic;
            pic.Copy(src);
            for (const Transform& t : kTransforms) {
                // The transform is looked up by name; a name that matches no table row would leave
                // the picture unturned.
                if (std::string(t.name) == c.name) {
                    ASSERT_TRUE(t.apply(pic));
                }
            }
            EXPECT_EQ(PixelValue(pic, c.newX, c.newY), PixelValue(src, c.oldX, c.oldY)) << c.name << " @" << bpp;
        }
}

TEST(Geometry, RoundTripsGiveBackThePicture) {
    struct Case {
        const char* name;
        std::function<void(CPicture&)> run;
    } cases[] = {
        {"Flip twice",
         [](CPicture& p) {
             p.Flip();
             p.Flip();
         }},
        {"Mirror twice",
         [](CPicture& p) {
             p.Mirror();
             p.Mirror();
         }},
        {"left then right",
         [](CPicture& p) {
             p.RotateLeft();
             p.RotateRight();
         }},
        {"four lefts",
         [](CPicture& p) {
             for (int i = 0; i < 4; ++i) p.RotateLeft();
         }},
        {"two rights is flip plus mirror",
         [](CPicture& p) {
             // Two quarter turns make a half turn, which Flip and Mirror together undo. In a 13 x
             // 6 picture, pixel (0, 0) goes to (12, 5), then by Flip to (12, 0) and by Mirror back
             // to (0, 0).
             p.RotateRight();
             p.RotateRight();
             p.Flip();
             p.Mirror();
         }},
    };
    for (uint32_t bpp : kAllDepths)
        for (const Case& c : cases) {
            CPicture src;
            // The sides differ, so a round trip must also restore the size, and 13 pixels leave a
            // partly used last byte in a 1-bit row.
            MakeNoisePicture(src, 13, 6, bpp, 8);
            geomtest::AddNoiseAlpha(src);
            CPicture pic;
            pic.Copy(src);
            c.run(pic);
            EXPECT_TRUE(SamePixels(pic, src)) << c.name << " @" << bpp;
        }
}

TEST(Geometry, FieldsAndPaletteAreKept) {
    for (const Transform& t : kTransforms)
        for (uint32_t bpp : kAllDepths) {
            CPicture pic;
            MakeNoisePicture(pic, 5, 3, bpp);
            pic.SetType(kFormatGif);
            // Index 1 exists even in a palette of two colours, so the same value serves at every
            // depth.
            pic.SetTransparentIndex(1);
            pic.SetTransparentColor(MakeColor(4, 5, 6));
            pic.SetJpegQuality(55);
            pic.SetXDpi(300);
            pic.SetYDpi(150);
            CPicture before;
            before.Copy(pic);
            ASSERT_TRUE(t.apply(pic));
            EXPECT_EQ(pic.GetType(), static_cast<uint32_t>(kFormatGif)) << t.name;
            EXPECT_EQ(pic.TransparentIndex(), 1);
            EXPECT_EQ(pic.GetInfo().transparentColor, MakeColor(4, 5, 6));
            EXPECT_EQ(pic.GetJpegQuality(), 55);
            EXPECT_EQ(pic.GetXDpi(), 300);
            EXPECT_EQ(pic.GetYDpi(), 150);
            for (uint32_t i = 0; i < pic.GetNumColors(); ++i)
                EXPECT_EQ(pic.GetPaletteColor(i), before.GetPaletteColor(i)) << t.name << " entry " << i;
            // The picture was made without alpha, and a transform must not add any.
            EXPECT_FALSE(pic.HasAlpha());
        }
}

TEST(Geometry, OneBitRotationDropsRowPadding) {
    // Ten pixels of a 1-bit row use 10 of its 32 bits; the other 22 are set
    // here and must not appear anywhere in the turned picture.
    for (bool left : {true, false}) {
        CPicture pic;
        ASSERT_NE(pic.Create(10, 3, 1), nullptr);
        pic.SetPaletteColor(1, MakeColor(255, 255, 255));
        for (uint32_t y = 0; y < 3; ++y) {
            uint8_t* row = pic.GetRow(y);
            row[0] = 0;
            // The leftmost pixel sits in the highest bit: 0x3F is 00111111, so its two clear top
            // bits are pixels 8 and 9 and the other six are padding.
            row[1] = 0x3F;  // pixels 8, 9 clear, padding bits set
            row[2] = row[3] = 0xFF;
        }
        // This must follow the loop, which clears the first byte of every row. It is the only real
        // pixel that is set.
        pic.SetPixelIndex(0, 0, 1);
        ASSERT_TRUE(left ? pic.RotateLeft() : pic.RotateRight());
        ASSERT_EQ(pic.GetWidth(), 3u);
        ASSERT_EQ(pic.GetHeight(), 10u);
        int set = 0;
        for (uint32_t y = 0; y < 10; ++y)
            for (uint32_t x = 0; x < 3; ++x) set += pic.GetPixelIndex(x, y);
        // The indices are 0 or 1, so the sum counts the set pixels; a padding bit that leaked in
        // would raise it above 1.
        EXPECT_EQ(set, 1);
        // The old bottom-left pixel moves to the bottom right, (2, 0), in a left turn and to the
        // top left, (0, 9), in a right turn.
        EXPECT_EQ(pic.GetPixelIndex(left ? 2 : 0, left ? 0 : 9), 1);
        EXPECT_TRUE(geomtest::PaddingIsZero(pic));
    }
}

TEST(Geometry, MirrorOfOneColumnChangesNothing) {
    for (uint32_t bpp : kAllDepths) {
        CPicture src;
        MakeNoisePicture(src, 1, 5, bpp);
        CPicture pic;
        pic.Copy(src);
        // With a width of 1 the mapping gives 1 - 1 - 0 = 0, so each pixel is its own mirror
        // image.
        ASSERT_TRUE(pic.Mirror());
        EXPECT_TRUE(SamePixels(pic, src));
    }
}

TEST(Geometry, RotationIntoADestinationLeavesTheSource) {
    CPicture src;
    MakeNoisePicture(src, 5, 3, 8);
    CPicture before;
    before.Copy(src);
    CPicture left, right;
    // Given a destination, the rotation writes its result there, and src must still equal its copy
    // afterwards.
    ASSERT_TRUE(src.RotateLeft(&left));
    ASSERT_TRUE(src.RotateRight(&right));
    EXPECT_TRUE(SamePixels(src, before));
    // Two more right turns make three in all, which equal one left turn, so the two destinations
    // can be checked against each other.
    ASSERT_TRUE(right.RotateRight());
    ASSERT_TRUE(right.RotateRight());
    EXPECT_TRUE(SamePixels(right, left));
}
