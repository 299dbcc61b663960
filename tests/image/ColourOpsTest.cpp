// SPDX-License-Identifier: MIT
// Grey conversion, the pseudo-colour palette and brightness/contrast.
#include <gtest/gtest.h>

#include <vector>

#include "image/Picture.h"
#include "support/ColourFixtures.h"

namespace {

// Checks CPicture's grey, hue-palette, brightness and lookup-table operations against results
// worked out separately. The operations change a picture in place, so tests that compare whole
// pictures keep a copy in `before` and read both sides afterwards. GrayOf is the reference for the
// grey tests: its weights 306, 601 and 117 add up to 1024, so the shift by 10 gives exactly 255
// for white. The shift drops the fraction: pure green is 255 * 601 / 1024 = 149.66, which becomes
// 149. The hue tests compare palette entries with fixed colours, with a reference palette or with
// HslToRgb.
uint8_t GrayOf(const PixelColor& c) { return static_cast<uint8_t>((c.blue * 117 + c.green * 601 + c.red * 306) >> 10); }

// A 256 x 1 true-colour picture whose pixel i holds (i, 255 - i, i / 2).
void Ramp24(CPicture& pic) {
    pic.Create(256, 1, 24, 0);
    for (int i = 0; i < 256; ++i)
        pic.SetPixelColor(
            i, 0, MakeColor(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)));
}

// ---- GrayScale -------------------------------------------------------------

TEST(GrayScale, LevelsOfSingleColours) {
    struct Case {
        PixelColor colour;
        uint8_t level;
    };
    // Levels are truncated, not rounded. For (10, 20, 30) the sum is 3060 + 12020 + 3510 = 18590,
    // and 18590 / 1024 = 18.15 gives 18.
    const Case cases[] = {
        {MakeColor(0, 0, 255), 29},      {MakeColor(0, 255, 0), 149}, {MakeColor(255, 0, 0), 76},
        {MakeColor(255, 255, 255), 255}, {MakeColor(0, 0, 0), 0},     {MakeColor(10, 20, 30), 18},
    };
    for (const Case& tc : cases) {
        CPicture pic;
        pic.Create(3, 1, 24, 0);
        // Pixels 0 and 2 are never set, so the checks below look at pixel 1 alone.
        pic.SetPixelColor(1, 0, tc.colour);
        ASSERT_TRUE(pic.GrayScale());
        EXPECT_EQ(pic.GetBpp(), 8u);
        EXPECT_EQ(pic.GetPixelIndex(1, 0), tc.level) << fixtures::ColorText(tc.colour);
    }
}

// The result's palette is a grey ramp in which entry n is grey n. A pixel's index is therefore its
// grey level and can be compared with GrayOf directly.
TEST(GrayScale, EveryKindBecomesAnIdentityGreyPicture) {
    for (const fixtures::Kind& kind : fixtures::AllKinds()) {
        CPicture pic, before;
        fixtures::Make(pic, 13, 6, kind, 21);
        before.Copy(pic);
        ASSERT_TRUE(pic.GrayScale()) << fixtures::Describe(kind);
        EXPECT_EQ(pic.GetBpp(), 8u);
        EXPECT_TRUE(pic.IsGrayScale());
        EXPECT_EQ(pic.HasAlpha(), kind.alpha);
        for (uint32_t y = 0; y < 6; ++y) {
            for (uint32_t x = 0; x < 13; ++x) {
                ASSERT_EQ(pic.GetPixelIndex(x, y), GrayOf(before.GetPixelColor(x, y, false)))
                    << fixtures::Describe(kind) << " at " << x << ", " << y;
                // Alpha must come through the change of depth unaltered. Kinds without an alpha
                // plane go through the same comparison, where both pictures have to give the same
                // answer.
                ASSERT_EQ(pic.AlphaGet(x, y), before.AlphaGet(x, y));
            }
        }
        // The transparent colour turns into the index of its own grey level. A picture that had
        // none must report -1, because 0 would be a real index, that of black.
        if (kind.transparent)
            EXPECT_EQ(pic.TransparentIndex(), GrayOf(before.TransparentColor())) << fixtures::Describe(kind);
        else
            EXPECT_EQ(pic.TransparentIndex(), -1);
    }
}

TEST(GrayScale, TransparentPixelsStayTransparent) {
    // Also for a true-colour picture whose transparent colour is in force:
    // its transparent index must not start to mean palette entry 0 (black).
    for (const fixtures::Kind& kind : fixtures::AllKinds()) {
        if (!kind.transparent || kind.alpha) continue;
        CPicture pic, before;
        fixtures::Make(pic, 13, 6, kind, 22);
        // The two planted pixels tell a right index from a wrong one: (12, 200, 99) has grey level
        // 135455 / 1024 = 132, while black has level 0. If the transparent index fell to 0, the
        // black pixel would turn transparent and the other one opaque.
        if (kind.bpp == 24) {
            pic.SetPixelColor(2, 3, MakeColor(12, 200, 99));  // the transparent colour
            pic.SetPixelColor(4, 1, MakeColor(0, 0, 0));
        }
        before.Copy(pic);
        ASSERT_TRUE(pic.GrayScale());
        for (uint32_t y = 0; y < 6; ++y)
            for (uint32_t x = 0; x < 13; ++x) {
                // The check runs one way. Different colours can share a grey level, so an opaque
                // pixel may become transparent when its level equals that of the transparent
                // colour.
                if (before.IsTransparent(x, y)) {
                    ASSERT_TRUE(pic.IsTransparent(x, y)) << fixtures::Describe(kind);
                }
            }
        if (kind.bpp == 24) {
            EXPECT_TRUE(pic.IsTransparent(2, 3));
            EXPECT_FALSE(pic.IsTransparent(4, 1));
        }
    }
}

TEST(GrayScale, TransparentIndexFollowsItsGreyLevel) {
    // A GIF-like 8-bit picture, transparent index 5: afterwards every pixel of
    // entry 5's grey level is transparent, and only those.
    CPicture pic;
    pic.Create(4, 2, 8, kFormatGif);
    // A pure red ramp gives grey levels from 0 to 76 (255 * 306 / 1024), so none of its entries
    // can reach 149. Entries 5 and 200, replaced below, are the two that do.
    for (int i = 0; i < 256; ++i) pic.SetPaletteColor(i, MakeColor(static_cast<uint8_t>(i), 0, 0));
    pic.SetPaletteColor(5, MakeColor(0, 255, 0));  // grey 149
    pic.SetPaletteColor(200, MakeColor(0, 255, 0));
    const uint8_t indices[8] = {5, 200, 1, 149, 5, 7, 255, 0};
    // The first four indices fill row 0 and the last four row 1, so index 149 lands at (3, 0).
    for (int i = 0; i < 8; ++i) pic.SetPixelIndex(i % 4, i / 4, indices[i]);
    pic.SetTransparentIndex(5);
    ASSERT_TRUE(pic.GrayScale());
    EXPECT_EQ(pic.TransparentIndex(), 149);
    EXPECT_TRUE(pic.IsTransparent(0, 0));
    EXPECT_TRUE(pic.IsTransparent(1, 0));   // entry 200 had the same colour
    EXPECT_FALSE(pic.IsTransparent(3, 0));  // entry 149 was red 149: grey 44
    EXPECT_EQ(pic.GetPixelIndex(3, 0), 44);
}

// Nine pixels need a second byte in a 1-bit row, so the read at x = 8 checks that unpacking goes
// on past the first eight bits.
TEST(GrayScale, OneBitPictureTakesTheLevelsOfItsTwoColours) {
    CPicture pic;
    pic.Create(9, 2, 1, 0);
    pic.SetPaletteColor(0, MakeColor(255, 0, 0));
    pic.SetPaletteColor(1, MakeColor(0, 0, 255));
    for (int x = 0; x < 9; ++x) {
        pic.SetPixelIndex(x, 1, x % 2);
        pic.SetPixelIndex(x, 0, 0);
    }
    ASSERT_TRUE(pic.GrayScale());
    EXPECT_EQ(pic.GetBpp(), 8u);
    EXPECT_EQ(pic.GetPixelIndex(0, 1), 76);
    EXPECT_EQ(pic.GetPixelIndex(1, 1), 29);
    EXPECT_EQ(pic.GetPixelIndex(8, 0), 76);
}

// ---- HuePalette and the colour helpers -------------------------------------

TEST(HuePalette, PseudoColourEntries) {
    struct Case {
        int index;
        uint8_t red, green, blue;
    };
    // The entries have saturation 240 and lightness 120 out of 255, which keeps their channels
    // between 7 and 232. The index spans the colour circle: 85 / 255 of 360 degrees is 120, green,
    // and 170 gives 240, blue. Entry 255 comes full circle to the red of entry 0.
    const Case cases[] = {
        {0, 232, 7, 7},  {1, 232, 12, 7},    {42, 232, 230, 7}, {43, 230, 232, 7},  {64, 118, 232, 7},
        {85, 7, 232, 7}, {128, 7, 230, 232}, {170, 7, 7, 232},  {200, 166, 7, 232}, {255, 232, 7, 7},
    };
    CPicture pic;
    pic.Create(2, 2, 24, 0);
    // GrayScale is used here to get an 8-bit picture with 256 palette entries. The pixels play no
    // part, so they are left unset.
    ASSERT_TRUE(pic.GrayScale());
    pic.HuePalette(1.0f);
    for (const Case& tc : cases)
        EXPECT_EQ(pic.GetPaletteColor(tc.index), MakeColor(tc.red, tc.green, tc.blue)) << "entry " << tc.index;
}

// HuePalette replaces colours and leaves the indices alone. White and black keep 255 and 0, yet
// look the same afterwards because both ends of the palette hold the same red.
TEST(HuePalette, WhiteAndBlackPixelsAfterPseudoColour) {
    CPicture pic;
    pic.Create(2, 1, 24, 0);
    pic.SetPixelColor(0, 0, MakeColor(255, 255, 255));
    pic.SetPixelColor(1, 0, MakeColor(0, 0, 0));
    ASSERT_TRUE(pic.GrayScale());
    pic.HuePalette(1.0f);
    EXPECT_EQ(pic.GetPixelIndex(0, 0), 255);
    EXPECT_EQ(pic.GetPixelIndex(1, 0), 0);
    EXPECT_EQ(pic.GetPixelColor(0, 0, false), MakeColor(232, 7, 7));
    EXPECT_EQ(pic.GetPixelColor(1, 0, false), MakeColor(232, 7, 7));
}

TEST(HuePalette, CorrectionAndPaletteSizeScaleTheHue) {
    // Entry `index` gets the colour of hue `hue`, which the editor's palette
    // (256 entries, correction 1) holds at entry `hue`.
    struct Case {
        uint32_t bpp;
        float correction;
        uint32_t index;
        uint32_t hue;
    };
    // The hue is index * 255 / (entries - 1) * correction, truncated and cut to its low byte. At 4
    // bits the step is 17, so entry 9 with correction 0.1 gives 15.3, hence 15. At 8 bits entry
    // 100 with correction 3 gives 300, which wraps to 300 - 256 = 44.
    const Case cases[] = {
        {8, 0.5f, 85, 42}, {8, 0.5f, 87, 43},  {4, 1.0f, 5, 85},     {4, 1.0f, 15, 255},
        {1, 1.0f, 1, 255}, {8, 3.0f, 100, 44}, {8, 1.25f, 200, 250}, {4, 0.1f, 9, 15},
    };
    CPicture editor;
    editor.Create(1, 1, 8, 0);
    editor.HuePalette(1.0f);
    for (const Case& tc : cases) {
        CPicture pic;
        pic.Create(2, 2, tc.bpp, 0);
        pic.HuePalette(tc.correction);
        EXPECT_EQ(pic.GetPaletteColor(tc.index), editor.GetPaletteColor(tc.hue))
            << tc.bpp << " bpp, correction " << tc.correction << ", entry " << tc.index;
    }
}

TEST(HuePalette, NegativeHuesKeepTheirLowByte) {
    // trunc(-1.5) = -1, whose low byte is 255.
    CPicture pic;
    pic.Create(2, 2, 8, 0);
    pic.HuePalette(-1.5f);
    EXPECT_EQ(pic.GetPaletteColor(1), CPicture::HslToRgb(255, 240, 120));
    EXPECT_EQ(pic.GetPaletteColor(0), CPicture::HslToRgb(0, 240, 120));
}

TEST(HuePalette, InvalidatesNearestColourLookups) {
    CPicture pic;
    pic.Create(2, 2, 8, 0);
    pic.SetGrayPalette();
    const PixelColor red = MakeColor(232, 7, 7);
    // This lookup has to come before HuePalette, so that an answer remembered for the old palette
    // would show up below. Grey 82 is the mean of 232, 7 and 7, the grey with the smallest squared
    // distance to this red.
    EXPECT_EQ(pic.NearestIndex(red), 82);
    pic.HuePalette(1.0f);
    pic.SetPixelColor(0, 0, red);
    // Entries 0 and 255 both hold this exact red, and the lower index is expected. An answer kept
    // from the grey palette would give 82.
    EXPECT_EQ(pic.GetPixelIndex(0, 0), 0);
}

// A 24-bit picture has no palette to fill, so the call must do nothing at all.
TEST(HuePalette, TrueColourPictureIsUntouched) {
    CPicture pic, before;
    fixtures::Make(pic, 5, 3, {24, false, false, false}, 3);
    before.Copy(pic);
    pic.HuePalette(1.0f);
    EXPECT_TRUE(fixtures::Same(pic, before));
}

TEST(HslToRgb, GreyAndHueHelper) {
    // With zero saturation the hue has no effect: the three channels equal the lightness, for hue
    // 0 and hue 77 alike.
    EXPECT_EQ(CPicture::HslToRgb(0, 0, 120), MakeColor(120, 120, 120));
    EXPECT_EQ(CPicture::HslToRgb(77, 0, 255), MakeColor(255, 255, 255));
    // Lightness above one half takes the other branch for m2.
    EXPECT_EQ(CPicture::HslToRgb(0, 255, 191), MakeColor(255, 127, 127));
    // In single precision l + s - l * s falls just short of 1 here.
    EXPECT_EQ(CPicture::HslToRgb(0, 255, 128), MakeColor(254, 1, 1));
    // Hue 30 is 42.35 degrees, between red and yellow. Red takes the upper bound 221.6, blue the
    // lower bound 178.4, and green lies 42.35 / 60 of the way up at 208.9, all truncated.
    EXPECT_EQ(CPicture::HslToRgb(30, 100, 200), MakeColor(221, 208, 178));
    struct Case {
        float hue;
        float result;
    };
    const float m1 = 0.25f, m2 = 0.75f;
    // The hue is in degrees and wraps once either way, so -330 and 390 both act as 30: 0.25 + 0.5
    // * 30 / 60 = 0.5. The result rises up to 60, stays at m2 up to 180, falls until 240 (210 is
    // halfway down) and is m1 after that.
    const Case cases[] = {{30, 0.5f}, {-330, 0.5f}, {390, 0.5f}, {100, m2}, {210, 0.5f}, {300, m1}};
    for (const Case& tc : cases) EXPECT_FLOAT_EQ(CPicture::HueToRgb(m1, m2, tc.hue), tc.result) << tc.hue;
}

// ---- Light and Lut ---------------------------------------------------------

TEST(Light, EditorTablesOnEveryByteValue) {
    struct Case {
        int32_t brightness, contrast;
        // A plain function pointer is enough because the lambdas below capture nothing. They
        // restate the rule (i - 128) * c + 128 + brightness with c = (100 + contrast) / 100,
        // clamped to 0..255 and truncated.
        int (*expected)(int);
    };
    const Case cases[] = {
        {20, 0, [](int i) { return i + 20 > 255 ? 255 : i + 20; }},
        {-20, 0, [](int i) { return i - 20 < 0 ? 0 : i - 20; }},
        // c = 1.25 and 0.75 are exact in single precision.
        {10, 25,
         [](int i) {
             const double v = (i - 128) * 1.25 + 138;
             return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
         }},
        {10, -25, [](int i) { return static_cast<int>((i - 128) * 0.75 + 138); }},
    };
    for (const Case& tc : cases) {
        CPicture pic, before;
        Ramp24(pic);
        before.Copy(pic);
        ASSERT_TRUE(pic.Light(tc.brightness, tc.contrast));
        // Red and green run through all 256 values in opposite directions, while blue covers 0 to
        // 127 twice over. A swapped channel would therefore show.
        for (int i = 0; i < 256; ++i) {
            const PixelColor b = before.GetPixelColor(i, 0, false), a = pic.GetPixelColor(i, 0, false);
            ASSERT_EQ(a.red, tc.expected(b.red)) << tc.brightness << "/" << tc.contrast << " at " << int(b.red);
            ASSERT_EQ(a.green, tc.expected(b.green));
            ASSERT_EQ(a.blue, tc.expected(b.blue));
        }
    }
}

TEST(Light, WorkedValues) {
    struct Case {
        int32_t brightness, contrast;
        uint8_t in, out;
    };
    // Contrast -100 makes c zero, so any input ends at 128. With both settings at 2000000000,
    // input 200 comes to about 3.44e9, more than an int32_t can hold, so the clamp has to come
    // before the conversion to an integer.
    const Case cases[] = {
        {20, 0, 240, 255},
        {10, 25, 0, 0},
        {10, 25, 128, 138},
        {10, 25, 255, 255},
        {10, 25, 100, 103},
        {10, -25, 0, 42},
        {10, -25, 128, 138},
        {10, -25, 255, 233},
        {0, -100, 17, 128},
        {-300, 0, 255, 0},
        {2000000000, 2000000000, 200, 255},
        {0, 33, 200, 223},  // c = 1.33 in single precision: 72 * 1.33000004 + 128 = 223.76
    };
    for (const Case& tc : cases) {
        CPicture pic;
        pic.Create(1, 1, 24, 0);
        pic.SetPixelColor(0, 0, MakeColor(tc.in, tc.in, tc.in));
        ASSERT_TRUE(pic.Light(tc.brightness, tc.contrast));
        EXPECT_EQ(pic.GetPixelColor(0, 0, false).red, tc.out)
            << tc.brightness << "/" << tc.contrast << " on " << int(tc.in);
    }
}

// In a palette picture the colours live in the palette, so the table is applied there once per
// entry. Changing the indices as well would point pixels at other entries.
TEST(Light, PalettePictureChangesOnlyThePalette) {
    for (uint32_t bpp : {1u, 4u, 8u}) {
        CPicture pic, before;
        fixtures::Make(pic, 7, 3, {bpp, false, true, true}, 13);
        before.Copy(pic);
        ASSERT_TRUE(pic.Light(20, 0));
        for (uint32_t i = 0; i < pic.GetNumColors(); ++i) {
            const PixelColor b = before.GetPaletteColor(i);
            // The sum is computed as int, so 240 + 20 is compared as 260 and clamped to 255
            // instead of wrapping to 4.
            auto up = [](uint8_t v) { return static_cast<uint8_t>(v + 20 > 255 ? 255 : v + 20); };
            // The reserved byte of the entry is not a colour channel and must stay as it was.
            ASSERT_EQ(pic.GetPaletteColor(i), MakeColor(up(b.red), up(b.green), up(b.blue), b.reserved));
        }
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 7; ++x) ASSERT_EQ(pic.GetPixelIndex(x, y), before.GetPixelIndex(x, y));
    }
}

TEST(Lut, AppliesTheTableToEveryChannel) {
    uint8_t table[256];
    // Multiplying by the odd number 7 modulo 256 and then flipping fixed bits gives 256 different
    // values, so a lookup at a wrong index cannot pass by chance. Index 0 gives 90 and index 1
    // gives 93.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>((i * 7) ^ 0x5A);
    CPicture pic, before;
    fixtures::Make(pic, 5, 4, {24, false, false, true}, 17);
    before.Copy(pic);
    ASSERT_TRUE(pic.Lut(table));
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x) {
            const PixelColor b = before.GetPixelColor(x, y, false);
            ASSERT_EQ(pic.GetPixelColor(x, y, false), MakeColor(table[b.red], table[b.green], table[b.blue]));
            // The alpha plane is not a colour channel, so the table must leave it alone.
            ASSERT_EQ(pic.AlphaGet(x, y), before.AlphaGet(x, y));
        }
}

TEST(Lut, FailsWithoutTable) {
    CPicture pic;
    // The picture itself is valid, which leaves the null table as the reason for the refusal.
    pic.Create(2, 2, 24, 0);
    EXPECT_FALSE(pic.Lut(nullptr));
}

}  // namespace
