// SPDX-License-Identifier: MIT
// Convolution filter, noise and negative.
//
// Besides the worked cases, each operation is compared with a plain
// pixel-by-pixel version written only with the picture's public accessors
// (GetPixelColor, SetPixelColor, NearestIndex), on small odd pictures of
// every kind: the operations work on rows directly and must give exactly
// what the accessors give, borders and palettes included.
#include <gtest/gtest.h>

#include <vector>

#include "image/Picture.h"
#include "image/ops/Random.h"
#include "support/ColourFixtures.h"

namespace {

// Kernel entries run bottom row first, because row 0 of a picture is its lowest row: entry 2 is
// the lower-right neighbour (-1) and entry 6 the upper-left one (+1). The weights sum to 0, so
// flat areas come out as the bare offset.
const std::vector<int32_t> kEmboss = {0, 0, -1, 0, 0, 0, 1, 0, 0};
// Eight neighbours of weight 1 and a centre of 8 sum to 16, which is why the tests pair this
// kernel with divisor 16: a flat area keeps its colour.
const std::vector<int32_t> kSoften = {1, 1, 1, 1, 8, 1, 1, 1, 1};
// The weights sum to 15 - 8 = 7, the divisor used with it, so flat areas stay as they are and only
// differences from the neighbours are amplified.
const std::vector<int32_t> kSharpen = {-1, -1, -1, -1, 15, -1, -1, -1, -1};

// The argument is 64 bits wide so that a large sum is compared with 0 and 255 before it is
// narrowed; narrowing first would wrap it around.
uint8_t Clamp(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The filter pixel by pixel through the accessors.
void SlowFilter(CPicture& pic, const int32_t* kernel, int32_t size, int32_t divisor, int32_t offset) {
    // Results go into a second picture, since every pixel's window must see the original
    // neighbours and not ones already filtered.
    CPicture work;
    work.Copy(pic, false, true);
    // The window covers offsets -k2 to kmax - 1. Size 3 gives -1 to 1, the even size 4 gives -2 to
    // 1 (one more to the left and below), and size 0 gives no offsets at all.
    const int64_t k2 = size / 2, kmax = size - k2;
    const int64_t w = pic.GetWidth(), h = pic.GetHeight();
    const bool gray = pic.GetBpp() == 8 && pic.IsGrayScale();
    // Adding k2 turns the signed offsets into kernel positions: with size 3, (j, k) = (-1, 1)
    // reads entry 0 + 3 * 2 = 6.
    auto weight = [&](int64_t j, int64_t k) { return kernel[(j + k2) + size * (k + k2)]; };
    for (int64_t y = 0; y < h; ++y) {
        for (int64_t x = 0; x < w; ++x) {
            if (gray) {
                // Grey pictures are filtered on their indices, and only where the whole window
                // lies inside. With size 4 that leaves out two columns on the left but one on the
                // right.
                if (x - k2 >= 0 && x + kmax - 1 < w && y - k2 >= 0 && y + kmax - 1 < h) {
                    int64_t sum = 0;
                    for (int64_t k = -k2; k < kmax; ++k)
                        for (int64_t j = -k2; j < kmax; ++j)
                            sum += pic.GetPixelIndex(x + j, y + k) * int64_t(weight(j, k));
                    // The division truncates towards zero and comes before the offset: a sum of
                    // -10 with divisor 7 and offset 5 gives -1 + 5 = 4. Adding the offset first
                    // would change the result.
                    work.SetPixelIndex(x, y, Clamp(sum / (divisor ? divisor : 1) + offset));
                } else {
                    work.SetPixelIndex(x, y, pic.GetPixelIndex(x, y));
                }
                continue;
            }
            int64_t r = 0, g = 0, b = 0;
            for (int64_t k = -k2; k < kmax; ++k) {
                for (int64_t j = -k2; j < kmax; ++j) {
                    // Coordinates outside the picture are passed on purpose: in the colour path
                    // border pixels are filtered too, and the accessor supplies a substitute
                    // colour for the outside neighbours.
                    const PixelColor c = pic.GetPixelColor(x + j, y + k, true);
                    r += c.red * int64_t(weight(j, k));
                    g += c.green * int64_t(weight(j, k));
                    b += c.blue * int64_t(weight(j, k));
                }
            }
            // A zero divisor leaves the sums as they are, which equals dividing by 1 as the grey
            // path does.
            if (divisor) {
                r /= divisor;
                g /= divisor;
                b /= divisor;
            }
            work.SetPixelColor(x, y, MakeColor(Clamp(r + offset), Clamp(g + offset), Clamp(b + offset)), false);
        }
    }
    // The caller's picture is replaced only after the last window has been read.
    pic = std::move(work);
}

// The order of the draws is part of the expected result: bottom row first, left to right, then
// red, green and blue, with one draw per channel. Any other order gives each channel a different
// random number.
void SlowNoise(CPicture& pic, int32_t level) {
    for (uint32_t y = 0; y < pic.GetHeight(); ++y) {
        for (uint32_t x = 0; x < pic.GetWidth(); ++x) {
            PixelColor c = pic.GetPixelColor(x, y, true);
            // The loop goes over pointers so that the clamped value is stored back into c before
            // the pixel is written.
            for (uint8_t* ch : {&c.red, &c.green, &c.blue}) {
                const int r = PictureRand();
                // The cast truncates towards zero, and a negative level turns the sign round: a
                // draw of 41 with level -70 gives (0.00125 - 0.5) * -70 = 34.9, so the channel
                // rises by 34.
                const int n = static_cast<int>((r / 32767.0 - 0.5) * level);
                *ch = Clamp(*ch + n);
            }
            pic.SetPixelColor(x, y, c, false);
        }
    }
}

// Takes the values as they look on screen, top row first, and so fills from y = 2 down to 0. The
// list must hold nine values, because the iterator advances nine times without checking for the
// end.
CPicture* Gray3x3(std::initializer_list<uint8_t> rowsTopDown, CPicture& pic) {
    pic.Create(3, 3, 8, 0);
    pic.SetGrayPalette();
    auto it = rowsTopDown.begin();
    for (int y = 2; y >= 0; --y)
        for (int x = 0; x < 3; ++x) pic.SetPixelIndex(x, y, *it++);
    return &pic;
}

void Uniform24(CPicture& pic, uint32_t w, uint32_t h, PixelColor c) {
    pic.Create(w, h, 24, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) pic.SetPixelColor(x, y, c);
}

// ---- Filter ----------------------------------------------------------------

TEST(Filter, MatchesPixelByPixelOnEveryKindOfPicture) {
    struct KernelCase {
        const char* name;
        std::vector<int32_t> kernel;
        int32_t size, divisor, offset;
    };
    std::vector<int32_t> asym4(16), wide5(25), huge3(9, 0);
    // The weights repeat -2, 0, 2, -1, 1, which does not line up with rows of four. The kernel
    // therefore has no symmetry, and swapped axes or a mirrored window would change the result.
    for (int i = 0; i < 16; ++i) asym4[i] = (i * 7) % 5 - 2;
    for (int i = 0; i < 25; ++i) wide5[i] = (i % 3) - (i % 4);
    // With the divisor 1 << 28 these weights act as 2 for the centre and -1 for the lower-left
    // neighbour: centre 100 and neighbour 50 give 200 - 50 + 3 = 153. The sums on the way there
    // need 64-bit arithmetic.
    huge3[4] = 1 << 29;  // sums beyond 32 bits
    huge3[0] = -(1 << 28);
    // The divisors include zero and a negative one, and the offsets take both signs. The 1x1 case
    // shows the rounding: a value of 5 gives 15 / 2 = 7, then 7 - 5 = 2.
    const std::vector<KernelCase> kernels = {
        {"emboss", kEmboss, 3, 0, 127},         {"soften", kSoften, 3, 16, 0},      {"sharpen", kSharpen, 3, 7, 0},
        {"asymmetric 4x4", asym4, 4, -3, 40},   {"5x5 undivided", wide5, 5, 0, 10}, {"1x1", {3}, 1, 2, -5},
        {"huge weights", huge3, 3, 1 << 28, 3},
    };
    for (const fixtures::Kind& kind : fixtures::AllKinds()) {
        for (const KernelCase& kc : kernels) {
            CPicture fast, slow;
            fixtures::Make(fast, 11, 7, kind, 5);
            // The copy has to be taken before Filter runs, as Filter changes the picture in place.
            slow.Copy(fast);
            ASSERT_TRUE(fast.Filter(kc.kernel.data(), kc.size, kc.divisor, kc.offset));
            SlowFilter(slow, kc.kernel.data(), kc.size, kc.divisor, kc.offset);
            EXPECT_TRUE(fixtures::Same(fast, slow)) << fixtures::Describe(kind) << ", " << kc.name;
        }
    }
}

TEST(Filter, WindowLargerThanThePicture) {
    // A 7x7 window reaches three pixels to each side, so it fits nowhere in a 3 x 2 picture. The
    // grey kind must come back unchanged, while the other kinds take many of their neighbours from
    // outside.
    std::vector<int32_t> kernel(49);
    for (int i = 0; i < 49; ++i) kernel[i] = i % 4 - 1;
    for (const fixtures::Kind& kind : {fixtures::Kind{24, false, false, false}, fixtures::Kind{8, true, false, false},
                                       fixtures::Kind{4, false, true, false}}) {
        CPicture fast, slow;
        fixtures::Make(fast, 3, 2, kind, 9);
        slow.Copy(fast);
        ASSERT_TRUE(fast.Filter(kernel.data(), 7, 5, 1));
        SlowFilter(slow, kernel.data(), 7, 5, 1);
        EXPECT_TRUE(fixtures::Same(fast, slow)) << fixtures::Describe(kind);
    }
}

TEST(Filter, EmptyWindowGivesTheOffsetEverywhere) {
    CPicture pic;
    Uniform24(pic, 4, 3, MakeColor(9, 80, 200));
    // The pointer must not be null, because Filter refuses a null kernel, but with size 0 no
    // weight takes part: 0 / 3 + 300 clamps to 255.
    const int32_t unused = 77;
    ASSERT_TRUE(pic.Filter(&unused, 0, 3, 300));
    EXPECT_EQ(pic.GetPixelColor(2, 1), MakeColor(255, 255, 255));
}

TEST(Filter, SharpenWorkedExample) {
    // (1500 - 720) div 7 = 111, in the grey path and the colour path alike.
    CPicture gray;
    Gray3x3({90, 90, 90, 90, 100, 90, 90, 90, 90}, gray);
    ASSERT_TRUE(gray.Filter(kSharpen.data(), 3, 7, 0));
    EXPECT_EQ(gray.GetPixelIndex(1, 1), 111);
    EXPECT_EQ(gray.GetPixelIndex(0, 0), 90);  // border pixels keep their index

    CPicture colour;
    Uniform24(colour, 3, 3, MakeColor(90, 90, 90));
    colour.SetPixelColor(1, 1, MakeColor(100, 100, 100));
    ASSERT_TRUE(colour.Filter(kSharpen.data(), 3, 7, 0));
    EXPECT_EQ(colour.GetPixelColor(1, 1, false), MakeColor(111, 111, 111));
}

TEST(Filter, EmbossWeighsUpperLeftAgainstLowerRight) {
    // Rows count from the bottom: the centre becomes 127 + upper-left - lower-right.
    CPicture gray;
    Gray3x3({150, 0, 0,  //
             0, 60, 0,   //
             0, 0, 100},
            gray);
    ASSERT_TRUE(gray.Filter(kEmboss.data(), 3, 0, 127));
    EXPECT_EQ(gray.GetPixelIndex(1, 1), 177);

    CPicture colour;
    Uniform24(colour, 3, 3, MakeColor(0, 0, 0));
    colour.SetPixelColor(0, 2, MakeColor(150, 10, 200));  // upper left
    colour.SetPixelColor(2, 0, MakeColor(100, 30, 20));   // lower right
    ASSERT_TRUE(colour.Filter(kEmboss.data(), 3, 0, 127));
    // Each channel is worked separately: red 127 + 150 - 100 = 177, green 127 + 10 - 30 = 107, and
    // blue 127 + 200 - 20 = 307, which clamps to 255.
    EXPECT_EQ(colour.GetPixelColor(1, 1, false), MakeColor(177, 107, 255));
}

TEST(Filter, UniformPictures) {
    // Emboss: 127 everywhere inside; soften: inner pixels unchanged.
    CPicture emboss;
    Uniform24(emboss, 5, 4, MakeColor(33, 66, 99));
    ASSERT_TRUE(emboss.Filter(kEmboss.data(), 3, 0, 127));
    EXPECT_EQ(emboss.GetPixelColor(2, 2, false), MakeColor(127, 127, 127));

    CPicture soften;
    Uniform24(soften, 5, 4, MakeColor(33, 66, 99));
    // A different bottom-left pixel makes the colour used for outside neighbours visible in the
    // far corner. It lies outside the window of (2, 2), which therefore stays at 33.
    soften.SetPixelColor(0, 0, MakeColor(233, 66, 99));
    ASSERT_TRUE(soften.Filter(kSoften.data(), 3, 16, 0));
    EXPECT_EQ(soften.GetPixelColor(2, 2, false), MakeColor(33, 66, 99));
    // The top-right corner sees five outside neighbours, each the colour of
    // the bottom-left pixel: (33*11 + 233*5) / 16 = 95.
    EXPECT_EQ(soften.GetPixelColor(4, 3, false), MakeColor(95, 66, 99));
}

TEST(Filter, OutsideNeighboursTakeTheTransparentColour) {
    CPicture pic;
    Uniform24(pic, 4, 4, MakeColor(100, 100, 100));
    // With transparency set, the outside neighbours take the transparent colour instead of the
    // bottom-left pixel's. Only red differs between the two colours, so only red may change.
    pic.SetTransparentIndex(0);
    pic.SetTransparentColor(MakeColor(20, 100, 100));
    ASSERT_TRUE(pic.Filter(kSoften.data(), 3, 16, 0));
    // Three outside neighbours on the bottom edge: (100*13 + 20*3) / 16 = 85.
    EXPECT_EQ(pic.GetPixelColor(1, 0, false), MakeColor(85, 100, 100));
    // The window of (1, 1) covers columns and rows 0 to 2 and never leaves the picture.
    EXPECT_EQ(pic.GetPixelColor(1, 1, false), MakeColor(100, 100, 100));
}

TEST(Filter, GrayEmbossLeavesTheOuterRing) {
    CPicture pic, before;
    fixtures::Make(pic, 6, 5, {8, true, false, false}, 3);
    before.Copy(pic);
    ASSERT_TRUE(pic.Filter(kEmboss.data(), 3, 0, 127));
    for (uint32_t y = 0; y < 5; ++y) {
        for (uint32_t x = 0; x < 6; ++x) {
            const bool ring = x == 0 || y == 0 || x == 5 || y == 4;
            // The ring test has to come first: x and y are unsigned, so x - 1 or y - 1 at 0 would
            // wrap round to a huge coordinate.
            const int expected =
                ring ? before.GetPixelIndex(x, y)
                     : Clamp(127 + before.GetPixelIndex(x - 1, y + 1) - before.GetPixelIndex(x + 1, y - 1));
            EXPECT_EQ(pic.GetPixelIndex(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(Filter, ZeroDivisor) {
    // Grey path: as divisor 1. Colour path: the sums undivided.
    const int32_t doubler[1] = {2};
    CPicture gray;
    Gray3x3({10, 20, 30, 40, 50, 60, 70, 80, 90}, gray);
    ASSERT_TRUE(gray.Filter(doubler, 1, 0, 1));
    // 50 * 2 + 1 = 101; a 1x1 window fits at every pixel, so the grey path has no untouched border
    // here.
    EXPECT_EQ(gray.GetPixelIndex(1, 1), 101);
    CPicture colour;
    Uniform24(colour, 2, 2, MakeColor(50, 100, 200));
    ASSERT_TRUE(colour.Filter(doubler, 1, 0, 1));
    EXPECT_EQ(colour.GetPixelColor(1, 1, false), MakeColor(101, 201, 255));
}

TEST(Filter, KeepsAlphaAndFailsWithoutKernel) {
    CPicture pic;
    fixtures::Make(pic, 5, 3, {24, false, false, true}, 2);
    const uint8_t a = pic.AlphaGet(2, 1);
    ASSERT_TRUE(pic.Filter(kSoften.data(), 3, 16, 0));
    EXPECT_EQ(pic.AlphaGet(2, 1), a);

    EXPECT_FALSE(pic.Filter(nullptr, 3, 16, 0));
}

// ---- Noise -----------------------------------------------------------------

TEST(Noise, FirstDrawsAfterStartUp) {
    // The generator's first values are 41, 18467 and 6334: red moves by
    // trunc((41/32767 - 0.5) * 50) = -24, green by 3, blue by -15.
    PictureSrand();
    CPicture pic;
    Uniform24(pic, 1, 1, MakeColor(100, 100, 100));
    ASSERT_TRUE(pic.Noise(50));
    EXPECT_EQ(pic.GetPixelColor(0, 0, false), MakeColor(76, 103, 85));
}

TEST(Noise, SequenceContinuesAcrossCalls) {
    CPicture one, two, both;
    Uniform24(one, 1, 1, MakeColor(10, 128, 250));
    Uniform24(two, 1, 1, MakeColor(10, 128, 250));
    Uniform24(both, 2, 1, MakeColor(10, 128, 250));
    PictureSrand();
    one.Noise(400);
    two.Noise(400);
    // Restarting the generator gives the two-pixel picture the same six draws that one and two
    // used between them, three per pixel. A Noise that restarted the generator itself would give
    // both pixels the same change.
    PictureSrand();
    both.Noise(400);
    EXPECT_EQ(both.GetPixelColor(0, 0), one.GetPixelColor(0, 0));
    EXPECT_EQ(both.GetPixelColor(1, 0), two.GetPixelColor(0, 0));
}

TEST(Noise, ChannelsClampAtBothEnds) {
    // A level of 2000 pushes most channels past 0 or 255.
    CPicture pic;
    Uniform24(pic, 8, 8, MakeColor(250, 10, 128));
    // A fixed start value makes the counts below repeatable.
    PictureSrand(7);
    ASSERT_TRUE(pic.Noise(2000));
    int low = 0, high = 0;
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            const PixelColor c = pic.GetPixelColor(x, y, false);
            for (uint8_t v : {c.red, c.green, c.blue}) {
                low += v == 0;
                high += v == 255;
            }
        }
    // There are 8 * 8 * 3 = 192 channel values, and the level moves them by up to 1000 either way,
    // so both ends should collect well over 40.
    EXPECT_GT(low, 40);
    EXPECT_GT(high, 40);
}

TEST(Noise, MatchesPixelByPixelOnEveryKindOfPicture) {
    for (const fixtures::Kind& kind : fixtures::AllKinds()) {
        for (int32_t level : {50, 300, -70}) {
            CPicture fast, slow;
            fixtures::Make(fast, 9, 5, kind, 11);
            slow.Copy(fast);
            PictureSrand(1234);
            ASSERT_TRUE(fast.Noise(level));
            // The same start value is set again so that the slow version sees the draws Noise saw.
            // Noise must therefore use exactly three per pixel, in the same order.
            PictureSrand(1234);
            SlowNoise(slow, level);
            EXPECT_TRUE(fixtures::Same(fast, slow)) << fixtures::Describe(kind) << ", level " << level;
        }
    }
}

TEST(Noise, NearestMatchHandlesLargePalettesLikeNearestIndex) {
    // Noise on a grey ramp lands between entries; every choice must be the
    // one NearestIndex makes, ties going to the lower index.
    CPicture fast, slow;
    fixtures::Make(fast, 64, 40, {8, true, false, false}, 1);
    slow.Copy(fast);
    PictureSrand(99);
    fast.Noise(120);
    PictureSrand(99);
    SlowNoise(slow, 120);
    EXPECT_TRUE(fixtures::Same(fast, slow));
}

// ---- Negative --------------------------------------------------------------

TEST(Negative, TrueColourTwiceRestoresPixelsAndTransparentColour) {
    CPicture pic, before;
    fixtures::Make(pic, 7, 3, {24, false, true, true}, 4);
    before.Copy(pic);
    ASSERT_TRUE(pic.Negative());
    const PixelColor c = before.GetPixelColor(3, 2, false);
    EXPECT_EQ(pic.GetPixelColor(3, 2, false), MakeColor(255 - c.red, 255 - c.green, 255 - c.blue));
    // 12, 200 and 99 are the channels of the transparent colour the fixture sets; it is inverted
    // with the pixels so that it still matches them.
    EXPECT_EQ(pic.TransparentColor(), MakeColor(255 - 12, 255 - 200, 255 - 99));
    // Alpha is not a colour channel and stays as it was.
    EXPECT_EQ(pic.AlphaGet(3, 2), before.AlphaGet(3, 2));
    ASSERT_TRUE(pic.Negative());
    EXPECT_TRUE(fixtures::Same(pic, before));
}

TEST(Negative, PalettePicturesChangeEitherPaletteOrIndices) {
    struct Case {
        fixtures::Kind kind;
        bool indicesChange;  // only the identity grey ramp inverts the indices
    };
    const Case cases[] = {
        {{8, false, true, false}, false}, {{8, true, true, false}, true},
        {{4, true, false, false}, false},  // a 16-step grey ramp is not the identity ramp
        {{1, true, false, false}, false}, {{1, false, false, true}, false},
    };
    for (const Case& tc : cases) {
        CPicture pic, before;
        fixtures::Make(pic, 9, 4, tc.kind, 8);
        before.Copy(pic);
        ASSERT_TRUE(pic.Negative());
        for (uint32_t i = 0; i < pic.GetNumColors(); ++i) {
            const PixelColor b = before.GetPaletteColor(i);
            // When the palette is inverted, the reserved byte of each entry must be carried over
            // unchanged.
            const PixelColor expected =
                tc.indicesChange ? b : MakeColor(255 - b.red, 255 - b.green, 255 - b.blue, b.reserved);
            ASSERT_EQ(pic.GetPaletteColor(i), expected) << fixtures::Describe(tc.kind) << " entry " << i;
        }
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 9; ++x) {
                const int b = before.GetPixelIndex(x, y);
                ASSERT_EQ(pic.GetPixelIndex(x, y), tc.indicesChange ? 255 - b : b)
                    << fixtures::Describe(tc.kind) << " at " << x << ", " << y;
            }
        // Transparency stays with the same pixels.
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 9; ++x)
                ASSERT_EQ(pic.IsTransparent(x, y), before.IsTransparent(x, y)) << fixtures::Describe(tc.kind);
        const int32_t t = before.TransparentIndex();
        // Where the indices are inverted, the transparent index has to follow: pixels of index 3
        // become 252, and so must it. A negative value means no transparency and is kept, since
        // 255 - (-1) = 256 would be no index.
        EXPECT_EQ(pic.TransparentIndex(), tc.indicesChange && t >= 0 ? 255 - t : t);
    }
}

TEST(Negative, NewPaletteIsUsedForLaterColourLookups) {
    CPicture pic;
    fixtures::Make(pic, 4, 4, {8, false, false, false}, 6);
    const PixelColor entry = pic.GetPaletteColor(10);
    // This lookup runs before the palette changes, so any answer remembered from the old palette
    // would show up in the lookup below.
    EXPECT_EQ(pic.NearestIndex(entry), 10);
    ASSERT_TRUE(pic.Negative());
    const PixelColor inverted = MakeColor(255 - entry.red, 255 - entry.green, 255 - entry.blue);
    pic.SetPixelColor(0, 0, inverted);
    // The test compares the colour of the entry chosen, not its number, as another entry may hold
    // an equally good match.
    EXPECT_EQ(pic.GetPaletteColor(pic.GetPixelIndex(0, 0)).blue, inverted.blue);
}

}  // namespace
