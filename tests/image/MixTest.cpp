// SPDX-License-Identifier: MIT
// Mix: the ten combination modes, the unsigned bounds and the offsets, and
// the paste-with-transparency mode the editor lays its borders with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "image/Picture.h"
#include "image/support/GeometryFixtures.h"

using geomtest::kAllDepths;
using geomtest::MakeNoisePicture;
using geomtest::PixelValue;
using geomtest::SamePixels;

namespace {

// Fills through SetPixelColor because Clear writes a single byte value and cannot give the three
// channels different ones. The caller keeps ownership; the returned pointer is just the address of
// pic.
CPicture* MakeSolid(CPicture& pic, uint32_t w, uint32_t h, PixelColor c) {
    pic.Create(w, h, 24);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) pic.SetPixelColor(x, y, c);
    return &pic;
}

// The operation written out pixel by pixel through the public accessors, as
// its steps read; the fast paths must agree with it exactly.
void ReferenceMix(CPicture& dst, const CPicture& src, int mode, int32_t ox, int32_t oy, bool mixAlpha) {
    // The subtraction is unsigned on purpose. With a source 6 wide, ox = -3 gives 6 + 3 = 9, which
    // the target width then caps, and ox = 5 leaves 1 column. An offset beyond the source wraps to
    // a huge number, so the bound falls back to the target size and the IsInside test below has to
    // reject the pixels.
    const uint32_t w = std::min(dst.GetWidth(), src.GetWidth() - static_cast<uint32_t>(ox));
    const uint32_t h = std::min(dst.GetHeight(), src.GetHeight() - static_cast<uint32_t>(oy));
    const bool editAlpha = mixAlpha && src.HasAlpha();
    // The channel has to exist before the loop reads c1, so that c1.reserved starts as the opaque
    // 255 of a new channel and the alpha formula has a value to scale.
    if (editAlpha && !dst.HasAlpha()) dst.AlphaCreate();
    // Signed 64-bit counters keep x + ox negative when the offset is negative, so IsInside sees a
    // real outside position instead of a wrapped one.
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            if (!dst.IsInside(x, y) || !src.IsInside(x + ox, y + oy)) continue;
            const PixelColor c1 = dst.GetPixelColor(x, y, true);
            const PixelColor c2 = src.GetPixelColor(x + ox, y + oy, true);
            PixelColor d = c1;
            // Paste: the weight a is 0 for a transparent source pixel whatever its alpha says, the
            // alpha value if the source has a channel, and 255 otherwise.
            if (mode == 9) {
                uint32_t a =
                    src.IsTransparent(x + ox, y + oy) ? 0 : (src.HasAlpha() ? src.AlphaGet(x + ox, y + oy) : 255);
                if (a == 255) d = c2;
                // The two end values skip the blend because the shift divides by 256 while the
                // weights add up to 255. Blending 200 with 200 at a = 128 gives 51000 >> 8 = 199,
                // so a blend at a = 0 or 255 would darken pixels that must be kept or copied
                // exactly.
                if (a != 0 && a != 255) {
                    d.blue = static_cast<uint8_t>((c1.blue * (255 - a) + c2.blue * a) >> 8);
                    d.green = static_cast<uint8_t>((c1.green * (255 - a) + c2.green * a) >> 8);
                    d.red = static_cast<uint8_t>((c1.red * (255 - a) + c2.red * a) >> 8);
                }
                // This replaces the fourth byte that d = c2 may have brought along. Adding 1 first
                // makes a = 255 keep the target's alpha, as in (100 × 255) >> 8 = 99 for a stored
                // 99, and makes an opaque target take a itself.
                if (editAlpha) d.reserved = static_cast<uint8_t>(((c1.reserved + 1) * a) >> 8);
            } else if (mode == 0) {
                // The bytes are promoted to int before the addition, so 200 + 100 is 300 and is
                // cut to 255 instead of wrapping to 44.
                d = MakeColor(std::min(c1.red + c2.red, 255), std::min(c1.green + c2.green, 255),
                              std::min(c1.blue + c2.blue, 255), std::min(c1.reserved + c2.reserved, 255));
            } else {
                return;  // other modes are checked by the table below
            }
            // The write happens even when d is still c1. In a palette picture this looks the
            // colour up again, so a pixel whose colour occurs twice in the palette can move to the
            // first of the two entries.
            dst.SetPixelColor(x, y, d, editAlpha);
        }
}

}  // namespace

// bg is the target's transparent colour and decides modes 4, 5, 6 and 8. Mode 4 keeps c1 unless c2
// is black, which yields bg; mode 5 takes c2 where c1 is bg; mode 6 takes c2 unless it is bg. Mode
// 7 subtracts and stops at 0, so 100 - 120 gives 0. The numbers 12 and -1 name no mode and must
// leave c1 alone.
TEST(Mix, EachModeCombinesOnePixel) {
    const PixelColor bg = MakeColor(100, 100, 100);
    struct Case {
        int mode;
        PixelColor c1, c2, expected;
    } cases[] = {
        {0, MakeColor(200, 100, 50), MakeColor(100, 100, 10), MakeColor(255, 200, 60)},
        {1, MakeColor(0xF0, 0x0F, 0x3C), MakeColor(0x3C, 0xFF, 0x0F), MakeColor(0x30, 0x0F, 0x0C)},
        {2, MakeColor(0xF0, 0x0F, 0x3C), MakeColor(0x3C, 0xFF, 0x0F), MakeColor(0xCC, 0xF0, 0x33)},
        {3, MakeColor(0xF0, 0x0F, 0x3C), MakeColor(0x3C, 0xFF, 0x0F), MakeColor(0xFC, 0xFF, 0x3F)},
        {4, MakeColor(1, 2, 3), MakeColor(0, 0, 9), MakeColor(1, 2, 3)},
        {4, MakeColor(1, 2, 3), MakeColor(0, 0, 0), bg},
        {5, MakeColor(1, 2, 3), MakeColor(7, 8, 9), MakeColor(1, 2, 3)},
        {5, bg, MakeColor(7, 8, 9), MakeColor(7, 8, 9)},
        {6, MakeColor(1, 2, 3), MakeColor(7, 8, 9), MakeColor(7, 8, 9)},
        {6, MakeColor(1, 2, 3), bg, MakeColor(1, 2, 3)},
        {7, MakeColor(200, 100, 50), MakeColor(100, 120, 10), MakeColor(100, 0, 40)},
        {8, bg, MakeColor(7, 8, 9), MakeColor(7, 8, 9)},
        // avg = (6 + 0 + 10) div 3 = 5: d = trunc(c1 × 5/16 + c2 × 11/16)
        {8, MakeColor(94, 100, 110), MakeColor(255, 200, 0), MakeColor(204, 168, 34)},
        // avg = 17: too far from the transparent colour, c1 stays
        {8, MakeColor(151, 100, 100), MakeColor(255, 200, 0), MakeColor(151, 100, 100)},
        {9, MakeColor(1, 2, 3), MakeColor(7, 8, 9), MakeColor(7, 8, 9)},
        {12, MakeColor(1, 2, 3), MakeColor(7, 8, 9), MakeColor(1, 2, 3)},
        {-1, MakeColor(1, 2, 3), MakeColor(7, 8, 9), MakeColor(1, 2, 3)},
    };
    for (const Case& c : cases) {
        CPicture dst, src;
        MakeSolid(dst, 3, 2, c.c1);
        MakeSolid(src, 3, 2, c.c2);
        // A true-colour picture needs both calls: an index of 0 or more switches transparency on,
        // and the colour says which pixels it covers.
        dst.SetTransparentIndex(0);
        dst.SetTransparentColor(bg);
        dst.Mix(src, static_cast<MixMode>(c.mode), 0, 0, false);
        // Three pixels of 24 bits take 9 bytes in a 12-byte row, so checking both rows also shows
        // that the padding is stepped over correctly.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(dst.GetPixelColor(x, y, false), c.expected) << "mode " << c.mode << " at " << x << "," << y;
        EXPECT_FALSE(dst.HasAlpha());
    }
}

// a1 is the target's alpha and a2 the source's. Modes 0 to 3 and 7 treat the fourth byte like a
// colour channel, for example 0xF0 & 0x3C = 0x30 and 100 - 120 held at 0, while paste scales a1 by
// a2.
TEST(Mix, AlphaMixingCombinesTheFourthByte) {
    struct Case {
        int mode;
        uint8_t a1, a2, expected;
    } cases[] = {
        {0, 200, 100, 255}, {1, 0xF0, 0x3C, 0x30}, {2, 0xF0, 0x3C, 0xCC}, {3, 0xF0, 0x3C, 0xFC},
        {7, 100, 120, 0},   {7, 120, 100, 20},     {9, 255, 128, 128},  // ((255 + 1) × 128) >> 8
        {9, 99, 255, 99},                                               // ((99 + 1) × 255) >> 8
        {9, 200, 0, 0},                                                 // a transparent source pixel clears the alpha
    };
    for (const Case& c : cases) {
        CPicture dst, src;
        MakeSolid(dst, 2, 2, MakeColor(10, 20, 30));
        MakeSolid(src, 2, 2, MakeColor(50, 60, 70));
        dst.AlphaCreate();
        src.AlphaCreate();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                dst.AlphaSet(x, y, c.a1);
                src.AlphaSet(x, y, c.a2);
            }
        dst.Mix(src, static_cast<MixMode>(c.mode), 0, 0, true);
        EXPECT_EQ(dst.AlphaGet(1, 1), c.expected) << "mode " << c.mode;

        // Without mixAlpha this picture's alpha stays as it was.
        CPicture again;
        MakeSolid(again, 2, 2, MakeColor(10, 20, 30));
        again.AlphaCreate();
        again.AlphaSet(1, 1, c.a1);
        // The same source, still with its alpha channel, is mixed again with just the flag
        // changed, so a changed alpha here could come from nothing but a disregarded flag.
        again.Mix(src, static_cast<MixMode>(c.mode), 0, 0, false);
        EXPECT_EQ(again.AlphaGet(1, 1), c.a1);
    }
}

// Three source pixels cover the three paths of paste: alpha 128 blends, 0 keeps the target, and
// the opaque 255 that AlphaCreate leaves elsewhere copies the source. For the blended pixel the
// channels come to 99, 74 and 127. The source alpha weighs the colours even with mixAlpha off; the
// flag decides whether the target's own alpha is edited.
TEST(MixPaste, SourceAlphaBlendsWithoutTouchingThisAlpha) {
    CPicture dst, src;
    MakeSolid(dst, 4, 3, MakeColor(200, 100, 0));
    MakeSolid(src, 4, 3, MakeColor(0, 50, 255));
    src.AlphaCreate();
    src.AlphaSet(2, 1, 128);
    src.AlphaSet(3, 1, 0);
    dst.Mix(src, MixMode::kPaste, 0, 0, false);
    EXPECT_FALSE(dst.HasAlpha());
    // (c1 × 127 + c2 × 128) >> 8 per channel
    EXPECT_EQ(dst.GetPixelColor(2, 1, false),
              MakeColor((200 * 127) >> 8, (100 * 127 + 50 * 128) >> 8, (255 * 128) >> 8));
    EXPECT_EQ(dst.GetPixelColor(3, 1, false), MakeColor(200, 100, 0));
    EXPECT_EQ(dst.GetPixelColor(0, 0, false), MakeColor(0, 50, 255));

    // With mixAlpha this picture gets a channel, opaque except where mixed.
    CPicture withAlpha;
    MakeSolid(withAlpha, 4, 3, MakeColor(200, 100, 0));
    // The target starts without a channel, so Mix must create an opaque one before scaling it:
    // (256 × 128) >> 8 = 128, 256 × 0 = 0 and (256 × 255) >> 8 = 255.
    withAlpha.Mix(src, MixMode::kPaste, 0, 0, true);
    ASSERT_TRUE(withAlpha.HasAlpha());
    EXPECT_EQ(withAlpha.AlphaGet(2, 1), 128);
    EXPECT_EQ(withAlpha.AlphaGet(3, 1), 0);
    EXPECT_EQ(withAlpha.AlphaGet(0, 0), 255);
}

// The border case: a palette picture with a transparent index over a
// true-colour preview, at the offsets the right-button drag produces.
TEST(MixPaste, BorderOverPreviewAtOffsets) {
    // bw and bh are the border's size, laid over a 6 x 12 preview. Offset 10 with a width of 16
    // shows source columns 10 to 15; offset -5 puts source row 0 on preview row 5, and a border 12
    // high then loses its last five rows. Offsets 7, 99 and -99 leave no overlap, so the preview
    // must come through unchanged.
    struct Case {
        uint32_t bw, bh;
        int32_t ox, oy;
    } cases[] = {
        {6, 5, 0, 0},   {3, 2, 0, 0},  {9, 8, 0, 0}, {16, 5, 10, 0}, {6, 5, 0, -5},
        {6, 12, 0, -5}, {6, 5, -2, 3}, {6, 5, 7, 0}, {6, 5, 0, 99},  {6, 5, -99, 0},
    };
    CPicture preview;
    MakeNoisePicture(preview, 6, 12, 24, 9);
    for (const Case& c : cases) {
        CPicture border;
        MakeNoisePicture(border, c.bw, c.bh, 8, 4);
        // Taking the index from an existing pixel guarantees that at least one border pixel is
        // transparent.
        border.SetTransparentIndex(border.GetPixelIndex(1, 1));
        CPicture pic;
        pic.Copy(preview);
        pic.Mix(border, MixMode::kPaste, c.ox, c.oy, false);
        for (int64_t y = 0; y < 12; ++y)
            for (int64_t x = 0; x < 6; ++x) {
                // The offset is added to the target position to find the source position, so a
                // positive offset skips the source's first columns or rows and a negative one
                // moves the source further into the target.
                const int64_t bx = x + c.ox, by = y + c.oy;
                const bool covered =
                    border.IsInside(bx, by) && border.GetPixelIndex(bx, by) != border.TransparentIndex();
                const PixelColor expected =
                    covered ? border.GetPixelColor(bx, by, false) : preview.GetPixelColor(x, y, false);
                ASSERT_EQ(pic.GetPixelColor(x, y, false), expected)
                    << c.bw << "x" << c.bh << " offset " << c.ox << "," << c.oy << " at " << x << "," << y;
            }
    }
}

// With neither a transparent index nor an alpha channel the weight is 255 for each source pixel,
// so the colours must arrive exactly, here from 4-bit palette entries into 24-bit pixels. The
// surroundings of a smaller source are checked by the 3 x 2 border case above.
TEST(MixPaste, OpaqueSourceOverwritesTheOverlap) {
    CPicture dst, src;
    MakeNoisePicture(dst, 6, 5, 24, 1);
    MakeNoisePicture(src, 4, 3, 4, 2);
    dst.Mix(src, MixMode::kPaste, 0, 0, false);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            if (x < 4 && y < 3) {
                EXPECT_EQ(dst.GetPixelColor(x, y, false), src.GetPixelColor(x, y, false));
            }
}

// Every depth of both pictures, with transparency, alpha channels,
// duplicated palette colours and offsets in all directions, against the
// operation's steps done pixel by pixel.
TEST(MixPaste, MatchesPerPixelStepsForEveryCombination) {
    // For a 6 x 5 source on a 7 x 6 target, {2, -1} and {-3, 2} cut the overlap on different
    // sides, and {5, 4} leaves one pixel: source (5, 4) on target (0, 0).
    const std::pair<int32_t, int32_t> offsets[] = {{0, 0}, {2, -1}, {-3, 2}, {5, 4}};
    // Variant 0 is plain, 1 adds a transparent colour, 2 a source alpha channel, and 3 has both
    // plus a target alpha channel and repeated palette colours.
    for (uint32_t dstBpp : kAllDepths)
        for (uint32_t srcBpp : kAllDepths)
            for (int variant = 0; variant < 4; ++variant)
                for (auto [ox, oy] : offsets)
                    for (bool mixAlpha : {false, true}) {
                        CPicture dst, src;
                        MakeNoisePicture(dst, 7, 6, dstBpp, 11);
                        MakeNoisePicture(src, 6, 5, srcBpp, 12 + variant);
                        if (variant == 1 || variant == 3) {
                            // Palette pictures test transparency by index and true-colour ones by
                            // colour, so both are set from the same pixel and the variant works at
                            // each depth.
                            src.SetTransparentIndex(src.GetPixelIndex(2, 2));
                            src.SetTransparentColor(src.GetPixelColor(2, 2, false));
                        }
                        if (variant >= 2) {
                            geomtest::AddNoiseAlpha(src);
                            // Noise need not contain the two end values, so they are set by hand
                            // to reach the keep and copy branches.
                            src.AlphaSet(0, 0, 0);
                            src.AlphaSet(1, 0, 255);
                        }
                        if (variant == 3) {
                            geomtest::AddNoiseAlpha(dst, 77);
                            // Entry 1 becomes entry 0, entry 3 becomes entry 2 and so on, so the
                            // result depends on picking the first match. A true-colour target has
                            // 0 colours and skips the loop.
                            for (uint32_t i = 1; i < dst.GetNumColors(); i += 2)
                                dst.SetPaletteColor(i, dst.GetPaletteColor(i - 1));
                            // The palettes have 2, 16 or 256 entries, so more than 2 means that
                            // entry 3 exists.
                            if (src.GetNumColors() > 2) src.SetPaletteColor(3, dst.GetPaletteColor(0));
                        }
                        CPicture expected, actual;
                        expected.Copy(dst);
                        actual.Copy(dst);
                        ReferenceMix(expected, src, 9, ox, oy, mixAlpha);
                        actual.Mix(src, MixMode::kPaste, ox, oy, mixAlpha);
                        ASSERT_TRUE(SamePixels(actual, expected))
                            << "dst " << dstBpp << " src " << srcBpp << " variant " << variant << " offset " << ox
                            << "," << oy << " mixAlpha " << mixAlpha;
                    }
}

// The sum is 34 + 30 = 64. The neighbouring entries are 51 (index 3) and 68 (index 4), at
// distances 13 and 4, so index 4 is written.
TEST(Mix, PaletteTargetTakesNearestEntries) {
    // Adding a grey to a palette picture writes the nearest entry of the sum.
    CPicture dst, src;
    ASSERT_NE(dst.Create(3, 2, 4), nullptr);
    dst.SetGrayPalette();  // 0, 17, 34, ...
    dst.Clear(2);          // every pixel 34
    MakeSolid(src, 3, 2, MakeColor(30, 30, 30));
    CPicture expected;
    expected.Copy(dst);
    ReferenceMix(expected, src, 0, 0, 0, false);
    dst.Mix(src, MixMode::kAdd, 0, 0, false);
    EXPECT_TRUE(SamePixels(dst, expected));
    EXPECT_EQ(dst.GetPixelIndex(2, 1), 4);  // 64 is nearest to 68
}

TEST(Mix, AnEmptySourceChangesNothing) {
    CPicture empty, pic;
    MakeNoisePicture(pic, 3, 2, 24);
    CPicture before;
    before.Copy(pic);
    pic.Mix(empty, MixMode::kPaste, 0, 0, true);
    // With a source width of 0 and an offset of -4 the unsigned bound is 4, not 0, so the size
    // alone does not end the operation; the inside test on the source has to do it.
    pic.Mix(empty, MixMode::kPaste, -4, -4, false);
    EXPECT_TRUE(SamePixels(pic, before));
}
