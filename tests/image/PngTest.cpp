// SPDX-License-Identifier: MIT
// PNG reader: what each colour type and depth becomes, the transparency
// rules, interlaced files, and failures. The files are made here with the
// library's writer, so every case is small and its expected pixels known.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <png.h>
#include <zlib.h>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"
#include "image/codecs/PngLayout.h"

namespace {

// Sample of channel `c` at column x of file row `row` (top row 0).
using SampleFn = std::function<unsigned(unsigned x, unsigned row, unsigned c)>;

// What MakePng needs to write one file. The defaults give a plain 8-bit RGB file, but `sample` has
// none and must be set, since calling an empty std::function throws. At 7 x 5 every Adam-7 pass
// has at least one pixel: the second pass starts at column 4 and the third at row 4.
struct PngRecipe {
    unsigned width = 7;  // odd sizes: partial Adam-7 blocks and partial bytes
    unsigned height = 5;
    int colorType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;  // tRNS of a palette file
    bool hasKey = false;                // tRNS of a grey or RGB file
    // Given in the file's own sample scale, so 15 is the top grey of a 4-bit file. Ignored unless
    // hasKey is set.
    png_color_16 key{};
    bool hasBackground = false;
    png_color_16 background{};
    double gamma = 0;  // 0: no gAMA chunk
    SampleFn sample;
};

// Samples per pixel as stored in the file. Grey and palette files share the default: one grey
// level or one index.
int Channels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        default: return 1;
    }
}

// libpng's write callback. The I/O pointer is the vector that MakePng handed to png_set_write_fn,
// so the file grows in memory in the order libpng emits it.
void Append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Stores the header and optional chunks in the info struct, packs the samples into rows by hand,
// then lets png_write_png emit everything in file order. A libpng error records a test failure and
// gives an empty vector, which the reader then rejects.
std::vector<uint8_t> MakePng(const PngRecipe& recipe) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this has to stand before the first call that
    // can fail.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not write the test file";
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, recipe.width, recipe.height, recipe.depth, recipe.colorType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!recipe.palette.empty())
        png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
    // One alpha byte for each palette entry from the start. The list may be shorter than the
    // palette, and the entries past its end count as opaque.
    if (!recipe.paletteAlpha.empty())
        png_set_tRNS(png, info, recipe.paletteAlpha.data(), static_cast<int>(recipe.paletteAlpha.size()), nullptr);
    // Grey and RGB files use the other form of tRNS: no alpha list, just the one sample value or
    // colour that is transparent.
    if (recipe.hasKey) png_set_tRNS(png, info, nullptr, 0, &recipe.key);
    if (recipe.hasBackground) png_set_bKGD(png, info, &recipe.background);
    if (recipe.gamma > 0) png_set_gAMA(png, info, recipe.gamma);

    const int channels = Channels(recipe.colorType);
    // Rounds up to whole bytes: 7 pixels of 4 bits are 28 bits, and (28 + 7) / 8 gives 4 bytes,
    // the last one half used.
    const size_t rowBytes = (static_cast<size_t>(recipe.width) * channels * recipe.depth + 7) / 8;
    // The rows start at zero because samples below 8 bits are ORed in. Nothing resizes them
    // afterwards, so the pointers collected below stay valid.
    std::vector<std::vector<uint8_t>> rows(recipe.height, std::vector<uint8_t>(rowBytes, 0));
    std::vector<png_bytep> pointers;
    for (unsigned row = 0; row < recipe.height; ++row) {
        uint8_t* p = rows[row].data();
        for (unsigned x = 0; x < recipe.width; ++x)
            for (int c = 0; c < channels; ++c) {
                const unsigned v = recipe.sample(x, row, c);
                // Bit offset of the sample from the start of the row; dividing by 8 gives its byte
                // and the remainder its place inside that byte.
                const size_t bit = (static_cast<size_t>(x) * channels + c) * recipe.depth;
                if (recipe.depth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    p[bit / 8] = static_cast<uint8_t>(v >> 8);
                    p[bit / 8 + 1] = static_cast<uint8_t>(v);
                } else if (recipe.depth == 8) {
                    p[bit / 8] = static_cast<uint8_t>(v);
                } else {
                    // The leftmost pixel sits in the highest bits. At depth 2, column 3 starts at
                    // bit 6, so the shift is 8 - 2 - 6 = 0. A sample must be below 1 << depth, or
                    // its extra bits run into the pixels on its left; the samplers take a
                    // remainder for that reason.
                    p[bit / 8] |= static_cast<uint8_t>(v << (8 - recipe.depth - bit % 8));
                }
            }
        pointers.push_back(p);
    }
    // libpng keeps only the pointers, so `rows` and `pointers` must outlive the png_write_png
    // call.
    png_set_rows(png, info, pointers.data());
    // With no transforms the packed bytes go into the file as they are. The rows are full rows
    // even for an interlaced file; libpng picks out the pixels of each pass.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Calls the PNG reader directly, without the format choice made by CPicture::Load. On failure the
// message is left in `pic`, where the tests look for it.
bool Read(const std::vector<uint8_t>& bytes, CPicture& pic) {
    CMemStream in(bytes.data(), bytes.size());
    return ReadPng(in, pic);
}

// The picture pixel that shows file pixel (x, row).
PixelColor At(const CPicture& pic, unsigned x, unsigned row) {
    // Picture rows count from the bottom and file rows from the top: in a picture 5 high, file row
    // 0 is y = 4 and file row 4 is y = 0. IndexAt and AlphaAt flip the same way.
    return pic.GetPixelColor(x, pic.GetHeight() - 1 - row, false);
}
uint8_t IndexAt(const CPicture& pic, unsigned x, unsigned row) {
    return pic.GetPixelIndex(x, pic.GetHeight() - 1 - row);
}
uint8_t AlphaAt(const CPicture& pic, unsigned x, unsigned row) { return pic.AlphaGet(x, pic.GetHeight() - 1 - row); }

// Both pictures have the same size, depth, palette, pixels and alpha.
void ExpectSamePicture(const CPicture& a, const CPicture& b, const std::string& what) {
    // Size and depth come first because the loops below index both pictures by the bounds of `a`.
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.GetWidth(), b.GetWidth()) << what;
    ASSERT_EQ(a.GetHeight(), b.GetHeight()) << what;
    ASSERT_EQ(a.GetBpp(), b.GetBpp()) << what;
    for (uint32_t i = 0; i < a.GetNumColors(); ++i)
        EXPECT_EQ(a.GetPaletteColor(i), b.GetPaletteColor(i)) << what << " palette " << i;
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x) {
            EXPECT_EQ(a.GetPixelColor(x, y), b.GetPixelColor(x, y)) << what << " at " << x << "," << y;
            EXPECT_EQ(a.AlphaGet(x, y), b.AlphaGet(x, y)) << what << " alpha at " << x << "," << y;
        }
    EXPECT_EQ(a.HasAlpha(), b.HasAlpha()) << what;
}

// A picture can hold transparency as a transparent index, an alpha channel or an alpha palette.
// Files whose transparency was composed away must show none of the three, just like files that
// never had any.
void ExpectOpaque(const CPicture& pic, const std::string& what) {
    EXPECT_EQ(pic.TransparentIndex(), -1) << what;
    EXPECT_FALSE(pic.HasAlpha()) << what;
    EXPECT_FALSE(pic.AlphaPaletteEnabled()) << what;
}

// Entry 0 is (250, 5, 40) and entry 1 is (241, 18, 43). Larger values wrap to a byte, but the
// green step of 13 is odd, so greens do not repeat within 256 entries and a misplaced entry shows.
std::vector<png_color> SomeColours(int n) {
    std::vector<png_color> colours;
    for (int i = 0; i < n; ++i)
        colours.push_back(png_color{static_cast<png_byte>(250 - 9 * i), static_cast<png_byte>(13 * i + 5),
                                    static_cast<png_byte>(40 + 3 * i)});
    return colours;
}

TEST(PngTest, PaletteFilesKeepIndicesAndPaletteAtTheirDepth) {
    struct Case {
        int depth;
        int colours;
        uint32_t bpp;
    };
    // Depth 2 has no picture depth of its own and becomes 4 bits. The case with three colours
    // leaves even the file's own index range partly without palette entries.
    const Case cases[] = {{1, 2, 1}, {2, 4, 4}, {2, 3, 4}, {4, 11, 4}, {8, 200, 8}};
    for (const Case& c : cases)
        for (bool interlaced : {false, true}) {
            const std::string what = "depth " + std::to_string(c.depth) + (interlaced ? " interlaced" : "");
            PngRecipe recipe;
            recipe.colorType = PNG_COLOR_TYPE_PALETTE;
            recipe.depth = c.depth;
            recipe.interlaced = interlaced;
            recipe.palette = SomeColours(c.colours);
            const int n = c.colours;
            // The remainder keeps each index inside the palette: with 11 colours, column 6 of row
            // 4 gives 18 % 11 = 7.
            recipe.sample = [n](unsigned x, unsigned row, unsigned) { return (x + 3 * row) % n; };
            CPicture pic;
            ASSERT_TRUE(Read(MakePng(recipe), pic)) << what << ": " << pic.LastError();
            EXPECT_EQ(pic.GetType(), kFormatPng);
            ASSERT_EQ(pic.GetBpp(), c.bpp) << what;
            for (uint32_t i = 0; i < pic.GetNumColors(); ++i) {
                // The picture's palette can be longer than the file's. Three colours in a 4-bit
                // picture leave entries 3 to 15, which must hold the default colour and not
                // leftovers.
                const PixelColor expected =
                    static_cast<int>(i) < n
                        ? MakeColor(recipe.palette[i].red, recipe.palette[i].green, recipe.palette[i].blue)
                        : PixelColor();
                EXPECT_EQ(pic.GetPaletteColor(i), expected) << what << " entry " << i;
            }
            for (unsigned row = 0; row < recipe.height; ++row)
                for (unsigned x = 0; x < recipe.width; ++x)
                    EXPECT_EQ(IndexAt(pic, x, row), (x + 3 * row) % n) << what << " at " << x << "," << row;
            ExpectOpaque(pic, what);
        }
}

// A single fully transparent entry becomes the picture's transparent index, with the palette's
// alpha left off. Once the chunk holds a partial alpha the whole list goes into the palette's
// reserved bytes, even if one of its entries is 0, because an index alone could not express the
// rest.
TEST(PngTest, PaletteTransparencyChunkRules) {
    struct Case {
        std::vector<uint8_t> alpha;
        int32_t transparentIndex;
        bool alphaPalette;
        std::vector<uint8_t> reserved;  // first entries; the rest 255 when alphaPalette, else 0
    };
    const Case cases[] = {
        {{0}, 0, false, {0, 0, 0}},
        {{0, 128}, -1, true, {0, 128, 255}},
        {{77}, -1, true, {77, 255, 255}},
        {{255, 0, 9}, -1, true, {255, 0, 9}},
    };
    for (const Case& c : cases) {
        PngRecipe recipe;
        recipe.colorType = PNG_COLOR_TYPE_PALETTE;
        recipe.depth = 4;
        recipe.palette = SomeColours(5);
        recipe.paletteAlpha = c.alpha;
        recipe.sample = [](unsigned x, unsigned row, unsigned) { return (x + row) % 5; };
        // The label reads alpha[0], so each case needs at least one alpha byte.
        const std::string what =
            "tRNS of " + std::to_string(c.alpha.size()) + " starting " + std::to_string(c.alpha[0]);
        CPicture pic;
        ASSERT_TRUE(Read(MakePng(recipe), pic)) << what << ": " << pic.LastError();
        EXPECT_EQ(pic.TransparentIndex(), c.transparentIndex) << what;
        EXPECT_EQ(pic.AlphaPaletteEnabled(), c.alphaPalette) << what;
        EXPECT_FALSE(pic.HasAlpha()) << what;
        for (uint32_t i = 0; i < pic.GetNumColors(); ++i) {
            // For {77}, entry 0 expects 77 and each later one 255, including entries 5 to 15,
            // which the five-colour file never defines. For {0} the reserved bytes all stay 0.
            const uint8_t expected = i < c.reserved.size() ? c.reserved[i] : (c.alphaPalette ? 255 : 0);
            EXPECT_EQ(pic.GetPaletteColor(i).reserved, expected) << what << " entry " << i;
        }
        // Putting alpha into an entry must leave its colour alone: entry 1 still has red 250 - 9 =
        // 241.
        EXPECT_EQ(pic.GetPaletteColor(1).red, recipe.palette[1].red) << what;
    }
}

TEST(PngTest, GreyFilesBecomePalettePicturesWithTheirDepthsRamp) {
    struct Case {
        int depth;
        uint32_t bpp;
        std::vector<uint8_t> levels;  // palette grey levels, entry by entry
    };
    std::vector<uint8_t> ramp16, ramp256;
    // Sixteen levels spread evenly over 0 to 255: 15 * 17 = 255. The 2-bit ramp in the table does
    // the same in steps of 85.
    for (int i = 0; i < 16; ++i) ramp16.push_back(static_cast<uint8_t>(17 * i));
    for (int i = 0; i < 256; ++i) ramp256.push_back(static_cast<uint8_t>(i));
    // A 2-bit file fills four entries of a 4-bit palette and the other twelve are black. A 16-bit
    // file is cut to 8 bits and shares the 256-level ramp.
    const Case cases[] = {
        {1, 1, {0, 255}}, {2, 4, {0, 85, 170, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {4, 4, ramp16},   {8, 8, ramp256},
        {16, 8, ramp256},
    };
    for (const Case& c : cases)
        for (bool interlaced : {false, true}) {
            const std::string what = "grey " + std::to_string(c.depth) + (interlaced ? " interlaced" : "");
            const int depth = c.depth;
            auto value = [depth](unsigned x, unsigned row) -> unsigned {
                // With 7 columns, x + 7 * row differs for each pixel, and multiplying by 2311
                // (0x0907) sets both bytes of the 16-bit sample. The mask keeps it in range: 34 *
                // 2311 = 78574 becomes 13038.
                return depth == 16 ? ((x + 7 * row) * 2311u) & 0xFFFF : (x * 3 + row * 5) % (1u << depth);
            };
            PngRecipe recipe;
            recipe.colorType = PNG_COLOR_TYPE_GRAY;
            recipe.depth = depth;
            recipe.interlaced = interlaced;
            recipe.sample = [value](unsigned x, unsigned row, unsigned) { return value(x, row); };
            CPicture pic;
            ASSERT_TRUE(Read(MakePng(recipe), pic)) << what << ": " << pic.LastError();
            ASSERT_EQ(pic.GetBpp(), c.bpp) << what;
            // Has to hold before the loop, which indexes `levels` by the picture's palette size.
            ASSERT_EQ(pic.GetNumColors(), c.levels.size()) << what;
            for (uint32_t i = 0; i < pic.GetNumColors(); ++i)
                EXPECT_EQ(pic.GetPaletteColor(i), MakeColor(c.levels[i], c.levels[i], c.levels[i])) << what << " " << i;
            // Only the 8-bit pictures count as grey scale here, although the 1- and 4-bit palettes
            // hold nothing but greys too.
            EXPECT_EQ(pic.IsGrayScale(), c.bpp == 8) << what;
            for (unsigned row = 0; row < recipe.height; ++row)
                for (unsigned x = 0; x < recipe.width; ++x) {
                    // The reader keeps the high byte and does not round. The last pixel, 13038 or
                    // 0x32EE, must give 50, where scaling by 257 with rounding would give 51.
                    const unsigned expected = depth == 16 ? value(x, row) >> 8 : value(x, row);
                    EXPECT_EQ(IndexAt(pic, x, row), expected) << what << " at " << x << "," << row;
                }
            ExpectOpaque(pic, what);
        }
}

// Test colours that fit a byte for the default 7 x 5 size: red runs from 200 down to 20, green
// goes up to 104 and blue up to 180. Column 7 would make the unsigned red wrap. There are only
// three values, so samplers with an alpha channel must deal with channel 3 before calling this.
unsigned Channel(unsigned x, unsigned row, unsigned c) {
    const unsigned values[3] = {200 - 30 * x, 10 + 7 * x + 13 * row, 40 + 35 * row};  // red, green, blue
    return values[c];
}

TEST(PngTest, ColourFilesBecomeTrueColourInBlueGreenRedOrder) {
    for (int depth : {8, 16})
        for (bool interlaced : {false, true}) {
            const std::string what = "RGB " + std::to_string(depth) + (interlaced ? " interlaced" : "");
            PngRecipe recipe;
            recipe.depth = depth;
            recipe.interlaced = interlaced;
            // 16-bit low bytes differ from the high ones, so taking the wrong byte shows.
            recipe.sample = [depth](unsigned x, unsigned row, unsigned c) {
                return depth == 16 ? Channel(x, row, c) * 256 + 0x5A : Channel(x, row, c);
            };
            CPicture pic;
            ASSERT_TRUE(Read(MakePng(recipe), pic)) << what << ": " << pic.LastError();
            ASSERT_EQ(pic.GetBpp(), 24u) << what;
            for (unsigned row = 0; row < recipe.height; ++row)
                for (unsigned x = 0; x < recipe.width; ++x)
                    EXPECT_EQ(At(pic, x, row), MakeColor(Channel(x, row, 0), Channel(x, row, 1), Channel(x, row, 2)))
                        << what << " at " << x << "," << row;
            ExpectOpaque(pic, what);
        }
}

// These two kinds keep a value of alpha for each pixel in a 24-bit picture. Their counterparts,
// 8-bit grey+alpha and 16-bit RGBA, are composed onto a background instead, as
// OtherTransparencyIsComposedOntoTheBackground checks.
TEST(PngTest, RgbaEightBitAndGreyAlphaSixteenBitKeepAnAlphaChannel) {
    auto alphaOf = [](unsigned x, unsigned row) { return (x * 40 + row * 11) % 256; };
    for (bool interlaced : {false, true}) {
        PngRecipe rgba;
        rgba.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        rgba.interlaced = interlaced;
        rgba.sample = [&](unsigned x, unsigned row, unsigned c) {
            return c == 3 ? alphaOf(x, row) : Channel(x, row, c);
        };
        CPicture pic;
        ASSERT_TRUE(Read(MakePng(rgba), pic)) << pic.LastError();
        ASSERT_EQ(pic.GetBpp(), 24u);
        ASSERT_TRUE(pic.HasAlpha());
        for (unsigned row = 0; row < rgba.height; ++row)
            for (unsigned x = 0; x < rgba.width; ++x) {
                // Colours must come through unblended. The top left pixel has alpha 0 and still
                // reads (200, 10, 40).
                EXPECT_EQ(At(pic, x, row), MakeColor(Channel(x, row, 0), Channel(x, row, 1), Channel(x, row, 2)));
                EXPECT_EQ(AlphaAt(pic, x, row), alphaOf(x, row)) << x << "," << row;
            }

        PngRecipe greyAlpha;
        greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        greyAlpha.depth = 16;
        greyAlpha.interlaced = interlaced;
        greyAlpha.sample = [&](unsigned x, unsigned row, unsigned c) {
            // Channel 0 is the grey, borrowed from the green formula, and channel 1 the alpha. The
            // low byte 0xA5 has to be dropped: an alpha of 0 is written as 165, which rounding to
            // 8 bits would turn into 1.
            return (c == 1 ? alphaOf(x, row) : Channel(x, row, 1)) * 256 + 0xA5;
        };
        CPicture grey;
        ASSERT_TRUE(Read(MakePng(greyAlpha), grey)) << grey.LastError();
        ASSERT_EQ(grey.GetBpp(), 24u);
        ASSERT_TRUE(grey.HasAlpha());
        EXPECT_EQ(grey.TransparentIndex(), -1);
        for (unsigned row = 0; row < greyAlpha.height; ++row)
            for (unsigned x = 0; x < greyAlpha.width; ++x) {
                const uint8_t g = static_cast<uint8_t>(Channel(x, row, 1));
                EXPECT_EQ(At(grey, x, row), MakeColor(g, g, g));
                EXPECT_EQ(AlphaAt(grey, x, row), alphaOf(x, row));
            }
    }
}

// A 3 x 1 file whose pixels are fully transparent, half and fully opaque,
// composed onto a background: the first pixel takes the background, the last
// keeps its colour, the middle one is the straight blend of the two (no gamma
// curve, even when the file states a gamma).
TEST(PngTest, OtherTransparencyIsComposedOntoTheBackground) {
    struct Case {
        const char* what;
        int colorType;
        int depth;
        bool hasBackground;
        png_color_16 background;  // in the file's sample scale
        PixelColor expectedBackground;
        uint32_t bpp;
    };
    const png_color_16 none{};
    // Without a bKGD chunk the background depends on the kind of file: black for grey, light grey
    // 192 for colour. A grey file stays at 8 bits, since blending grey onto grey gives only greys.
    const Case cases[] = {
        {"grey+alpha 8, no bKGD", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, none, MakeColor(0, 0, 0), 8},
        {"grey+alpha 8, bKGD 200", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, png_color_16{0, 0, 0, 0, 200},
         MakeColor(200, 200, 200), 8},
        {"RGBA 16, no bKGD", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, none, MakeColor(192, 192, 192), 24},
        {"RGBA 16, bKGD yellow", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, png_color_16{0, 65535, 65535, 0, 0},
         MakeColor(255, 255, 0), 24},
    };
    for (const Case& c : cases)
        for (double gamma : {0.0, 0.45455}) {
            const std::string what = std::string(c.what) + (gamma > 0 ? " with gAMA" : "");
            PngRecipe recipe;
            recipe.width = 3;
            recipe.height = 1;
            recipe.colorType = c.colorType;
            recipe.depth = c.depth;
            recipe.gamma = gamma;
            recipe.hasBackground = c.hasBackground;
            recipe.background = c.background;
            const bool grey = c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
            // Stretches 8-bit values over the 16-bit range with equal high and low bytes: 255 *
            // 257 = 65535 and 128 * 257 = 32896 (0x8080).
            const unsigned scale = c.depth == 16 ? 257 : 1;
            recipe.sample = [&](unsigned x, unsigned, unsigned ch) -> unsigned {
                const unsigned alphaChannel = grey ? 1 : 3;
                if (ch == alphaChannel) return (x == 0 ? 0 : x == 1 ? 128 : 255) * scale;
                return (grey ? 100 : (ch == 0 ? 20 : ch == 1 ? 100 : 250)) * scale;
            };
            CPicture pic;
            ASSERT_TRUE(Read(MakePng(recipe), pic)) << what << ": " << pic.LastError();
            EXPECT_EQ(pic.GetBpp(), c.bpp) << what;
            if (c.bpp == 8) {
                EXPECT_TRUE(pic.IsGrayScale()) << what;
            }
            ExpectOpaque(pic, what);
            const PixelColor own = grey ? MakeColor(100, 100, 100) : MakeColor(20, 100, 250);
            EXPECT_EQ(At(pic, 0, 0), c.expectedBackground) << what;
            EXPECT_EQ(At(pic, 2, 0), own) << what;
            const PixelColor half = At(pic, 1, 0);
            const PixelColor& bg = c.expectedBackground;
            // Alpha 128 of 255 weighs the pixel's own colour by 128 and the background by 127.
            // Grey 100 over black gives 12800 / 255, about 50, and over 200 about 149. The
            // tolerance of 1 allows for rounding, yet catches a blend through the stated gamma,
            // which would put the first near 73.
            EXPECT_NEAR(half.red, (own.red * 128 + bg.red * 127) / 255, 1) << what;
            EXPECT_NEAR(half.green, (own.green * 128 + bg.green * 127) / 255, 1) << what;
            EXPECT_NEAR(half.blue, (own.blue * 128 + bg.blue * 127) / 255, 1) << what;
        }
}

// A key colour is resolved while reading: matching pixels take the background, the others keep
// their colour, and the picture remembers no transparency. The background defaults are the same as
// for alpha files.
TEST(PngTest, TransparentKeyColourTakesTheBackground) {
    struct Case {
        const char* what;
        int colorType;
        int depth;
        png_color_16 key;
        bool hasBackground;
        png_color_16 background;
        PixelColor expectedBackground;
    };
    const png_color_16 none{};
    // The 16-bit key 2570, 5140, 7710 is 10, 20, 30 times 257, the 8-bit key of the rows above at
    // full scale.
    const Case cases[] = {
        {"RGB 8, no bKGD", PNG_COLOR_TYPE_RGB, 8, png_color_16{0, 10, 20, 30, 0}, false, none,
         MakeColor(192, 192, 192)},
        {"RGB 8, bKGD red", PNG_COLOR_TYPE_RGB, 8, png_color_16{0, 10, 20, 30, 0}, true, png_color_16{0, 255, 0, 0, 0},
         MakeColor(255, 0, 0)},
        {"RGB 16, bKGD blue", PNG_COLOR_TYPE_RGB, 16, png_color_16{0, 2570, 5140, 7710, 0}, true,
         png_color_16{0, 0, 0, 65535, 0}, MakeColor(0, 0, 255)},
        {"grey 4, no bKGD", PNG_COLOR_TYPE_GRAY, 4, png_color_16{0, 0, 0, 0, 15}, false, none, MakeColor(0, 0, 0)},
        {"grey 16, bKGD white", PNG_COLOR_TYPE_GRAY, 16, png_color_16{0, 0, 0, 0, 65535}, true,
         png_color_16{0, 0, 0, 0, 65535}, MakeColor(255, 255, 255)},
    };
    for (const Case& c : cases) {
        PngRecipe recipe;
        recipe.colorType = c.colorType;
        recipe.depth = c.depth;
        recipe.hasKey = true;
        recipe.key = c.key;
        recipe.hasBackground = c.hasBackground;
        recipe.background = c.background;
        const bool grey = c.colorType == PNG_COLOR_TYPE_GRAY;
        const unsigned keyValues[3] = {c.key.red, c.key.green, c.key.blue};
        // Pixels on the diagonal carry the key colour; the others a colour of their own.
        auto isKey = [](unsigned x, unsigned row) { return x == row; };
        // No pixel off the diagonal may match the key. The 16-bit greys stay between 0x4000 and
        // 0x4606, far from 65535, and the RGB reds are never below 20 while the key's red is 10.
        auto own = [&](unsigned x, unsigned row, unsigned ch) -> unsigned {
            if (grey) return c.depth == 16 ? 0x4000 + x * 257 : (x + row) % 15;  // never the key 15
            return (c.depth == 16 ? 257 : 1) * (Channel(x, row, ch) % 256);
        };
        recipe.sample = [&](unsigned x, unsigned row, unsigned ch) -> unsigned {
            if (isKey(x, row)) return grey ? c.key.gray : keyValues[ch];
            return own(x, row, ch);
        };
        CPicture pic;
        ASSERT_TRUE(Read(MakePng(recipe), pic)) << c.what << ": " << pic.LastError();
        ExpectOpaque(pic, c.what);
        // A 4-bit grey file would normally give a 4-bit picture, but with a key it becomes 8-bit,
        // as the background need not be one of its sixteen levels.
        EXPECT_EQ(pic.GetBpp(), grey ? 8u : 24u) << c.what;
        for (unsigned row = 0; row < recipe.height; ++row)
            for (unsigned x = 0; x < recipe.width; ++x) {
                PixelColor expected = c.expectedBackground;
                if (!isKey(x, row)) {
                    if (grey) {
                        const unsigned v = own(x, row, 0);
                        // The same two conversions as for grey files without a key: 4-bit level 14
                        // becomes 14 * 17 = 238, and 16-bit 0x4101 becomes 65.
                        const uint8_t level = static_cast<uint8_t>(c.depth == 16 ? v >> 8 : v * 17);
                        expected = MakeColor(level, level, level);
                    } else {
                        expected =
                            MakeColor(Channel(x, row, 0) % 256, Channel(x, row, 1) % 256, Channel(x, row, 2) % 256);
                    }
                }
                EXPECT_EQ(At(pic, x, row), expected) << c.what << " at " << x << "," << row;
            }
    }
}

// At these sizes some Adam-7 passes hold no pixels. Passes 2 and 3 start at column 4 and row 4 and
// are empty throughout; a 1 x 1 file has only pass 1, and a 2 x 2 file passes 1, 6 and 7. The
// plain file is the reference for the interlaced one.
TEST(PngTest, TinyInterlacedFilesWithEmptyPassesMatchTheirTwins) {
    for (unsigned size = 1; size <= 4; ++size)
        for (int type : {PNG_COLOR_TYPE_PALETTE, PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_GRAY}) {
            PngRecipe recipe;
            recipe.width = recipe.height = size;
            recipe.colorType = type;
            recipe.depth = type == PNG_COLOR_TYPE_RGB_ALPHA ? 8 : 2;
            if (type == PNG_COLOR_TYPE_PALETTE) recipe.palette = SomeColours(4);
            recipe.sample = [](unsigned x, unsigned row, unsigned c) {
                // Palette and grey files are 2 bits deep here, so their samples must stay below 4.
                // Alpha, which only the RGBA files ask for, takes the values 10, 70, 130 and 190.
                return c == 3 ? 60 * ((x + row) % 4) + 10 : (x * 5 + row * 3 + c * 7) % 4;
            };
            CPicture plain, interlaced;
            ASSERT_TRUE(Read(MakePng(recipe), plain)) << plain.LastError();
            recipe.interlaced = true;
            ASSERT_TRUE(Read(MakePng(recipe), interlaced)) << interlaced.LastError();
            ExpectSamePicture(plain, interlaced, "size " + std::to_string(size) + " type " + std::to_string(type));
        }
}

// A PNG chunk with its length and checksum.
void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    // The length counts the data alone, without type or checksum, and is written with the high
    // byte first: 13 becomes 00 00 00 0D.
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(length >> shift));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
}

// The 13 data bytes of an IHDR chunk: width and height with the high byte first, depth and colour
// type, then zeros for compression, filter and no interlacing. libpng's writer is bypassed so that
// sizes without matching image data can be stated.
std::vector<uint8_t> Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType) {
    std::vector<uint8_t> d;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) d.push_back(static_cast<uint8_t>(v >> shift));
    d.insert(d.end(), {depth, colorType, 0, 0, 0});
    return d;
}

std::vector<uint8_t> HandMadePng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(out, "IHDR", Header(width, height, 8, PNG_COLOR_TYPE_RGB));
    // A zlib stream of a few zero bytes: far too little for the claimed rows.
    const std::vector<uint8_t> zeros(64, 0);
    // compressBound gives the worst case for the buffer; compress then lowers `size` to what it
    // used, and the buffer is cut to that before it becomes the chunk.
    uLongf size = compressBound(zeros.size());
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, zeros.data(), zeros.size());
    packed.resize(size);
    AppendChunk(out, "IDAT", packed);
    AppendChunk(out, "IEND", {});
    return out;
}

// Each case damages one thing, so the expected message shows which check caught it. Messages are
// compared whole, and a change in their wording has to be followed in the table.
TEST(PngTest, BadInputFailsWithAMessageAndNoPixels) {
    PngRecipe recipe;
    recipe.sample = Channel;
    const std::vector<uint8_t> good = MakePng(recipe);

    std::vector<uint8_t> notPng = good;
    notPng[1] = 'Q';
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> badCrc = good;
    // Offset 29 is the signature (8), the length (4), the type (4) and the 13 header bytes.
    badCrc[29] ^= 0xFF;  // first byte of the header chunk's checksum
    // The checksums are right here, so it is the missing IDAT that must be noticed, when IEND
    // turns up too early.
    std::vector<uint8_t> noData = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(noData, "IHDR", Header(4, 4, 8, PNG_COLOR_TYPE_RGB));
    AppendChunk(noData, "IEND", {});
    // Ends after the header, because the width alone must stop the read.
    std::vector<uint8_t> tooWide = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(tooWide, "IHDR", Header(2000000, 1, 8, PNG_COLOR_TYPE_RGB));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"signature", notPng, "Not a PNG file"},
        {"empty", {}, "Read Error"},
        {"truncated", truncated, "Read Error"},
        {"header checksum", badCrc, "IHDR: CRC error"},
        {"no image data", noData, "IEND: out of place"},
        {"beyond the side limit", tooWide, "Invalid IHDR data"},
        {"huge picture, tiny file", HandMadePng(30000, 30000), "PNG file too short for its picture size"},
    };
    for (const Case& c : cases) {
        // A new picture for each case, so neither the message nor the validity can be left over
        // from the one before.
        CPicture pic;
        EXPECT_FALSE(Read(c.bytes, pic)) << c.what;
        EXPECT_STREQ(pic.LastError(), c.message) << c.what;
        EXPECT_FALSE(pic.IsValid()) << c.what;
    }
}

TEST(PngTest, ShortImageDataFailsAfterAllocatingOnlyWhatTheFileCouldFill) {
    // 300 x 300 is within what 100-odd bytes could inflate to, so the picture
    // is made, and the missing rows end the read with the library's message.
    CPicture pic;
    // 300 rows of 1 filter byte and 900 colour bytes need 270300 bytes, and the stream holds 64.
    EXPECT_FALSE(Read(HandMadePng(300, 300), pic));
    EXPECT_STREQ(pic.LastError(), "Not enough image data");
    // The picture had already been allocated when the data ran out, so the reader must also drop
    // it on this late failure.
    EXPECT_FALSE(pic.IsValid());
}

TEST(PngTest, ContentFallbackFindsAPngNamedAsJpeg) {
    PngRecipe recipe;
    recipe.sample = Channel;
    const std::vector<uint8_t> bytes = MakePng(recipe);
    char path[] = "/tmp/vexlor-pngtest-XXXXXX.jpg";
    // mkstemps fills in the six X characters in place, which is why `path` is a writable array.
    // The 4 is the length of ".jpg", the suffix to be left alone.
    const int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    CPicture pic;
    // The caller asks for JPEG and the name agrees, but the content is PNG. Load must still
    // succeed and report the format it found.
    EXPECT_TRUE(pic.Load(path, kFormatJpeg)) << pic.LastError();
    EXPECT_EQ(pic.GetType(), kFormatPng);
    // File pixel (1, 2) is (170, 43, 110): three different values, so swapped channels would show.
    EXPECT_EQ(At(pic, 1, 2), MakeColor(Channel(1, 2, 0), Channel(1, 2, 1), Channel(1, 2, 2)));
    std::remove(path);
}

}  // namespace

// The reader's plan for every colour type and depth the format allows, and
// for a colour type it does not know.
TEST(PngLayout, PlanForEveryKindOfFile) {
    using L = PngRowLayout;
    // Colour types are the format's own numbers: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6
    // RGBA. The last column follows from the plan: five 4-bit pixels need 3 bytes, kWiden2 rows
    // take a byte per pixel, kSplitAlpha rows take four, and composed colour rows take three
    // because the alpha is gone. A palette with tRNS is not composed, since the palette can carry
    // the alpha.
    const struct {
        int colorType, depth;
        bool trns;
        int bpp;
        L layout;
        bool compose, grayPalette, grayToRgb;
        size_t rowBytesOf5;  // PlannedPngRowBytes for a width of 5
    } cases[] = {
        {3, 1, false, 1, L::kDirect, false, false, false, 1},
        {3, 2, false, 4, L::kWiden2, false, false, false, 5},
        {3, 4, true, 4, L::kDirect, false, false, false, 3},
        {3, 8, false, 8, L::kDirect, false, false, false, 5},
        {0, 1, false, 1, L::kDirect, false, true, false, 1},
        {0, 2, false, 4, L::kWiden2, false, true, false, 5},
        {0, 8, false, 8, L::kDirect, false, true, false, 5},
        {0, 16, false, 8, L::kDirect, false, true, false, 5},
        {0, 4, true, 8, L::kDirect, true, true, false, 5},
        {4, 8, false, 8, L::kDirect, true, true, false, 5},
        {4, 16, false, 24, L::kSplitAlpha, false, false, true, 20},
        {2, 8, false, 24, L::kDirect, false, false, false, 15},
        {2, 16, true, 24, L::kDirect, true, false, false, 15},
        {6, 8, false, 24, L::kSplitAlpha, false, false, false, 20},
        {6, 16, false, 24, L::kDirect, true, false, false, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.colorType) + "/" + std::to_string(c.depth) + (c.trns ? " tRNS" : ""));
        const PngLayoutPlan p = PlanPngLayout(c.colorType, c.depth, c.trns);
        EXPECT_TRUE(p.supported);
        EXPECT_EQ(p.bpp, c.bpp);
        EXPECT_EQ(p.layout, c.layout);
        EXPECT_EQ(p.compose, c.compose);
        EXPECT_EQ(p.grayPalette, c.grayPalette);
        EXPECT_EQ(p.grayToRgb, c.grayToRgb);
        EXPECT_EQ(PlannedPngRowBytes(p, 5), c.rowBytesOf5);
    }
    // PNG defines no colour type 5, so the plan must say it is unsupported.
    EXPECT_FALSE(PlanPngLayout(5, 8, false).supported);
}
