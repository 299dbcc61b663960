// SPDX-License-Identifier: MIT
// Decodes every file of PngSuite and checks the outcome its README states:
// the bit depth each colour type and depth becomes, the transparency rules,
// files that must give identical pictures, and the corrupted files' clean
// failures with the library's messages. Each decoded picture is also checked
// pixel by pixel against the file's raw samples (read here with libpng and
// no transformations).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <png.h>
#include <sys/stat.h>

#include "image/Picture.h"

namespace {

// Checks the PNG reader by reading each file twice: once through CPicture, and once with plain
// libpng calls into a RawPng that keeps the stored samples. ExpectMatchesRaw works out from the
// raw data what each pixel should look like and compares, while the other tests compare decoded
// pictures with each other or with fixed values. File names steer the tests: a leading x marks a
// file that must fail, and the last four characters of an eight-character name give colour type
// and depth. RawPng counts rows from the top and CPicture from the bottom, so comparisons between
// the two flip the row.
std::string PngDir() { return std::string(VEXLOR_CORPUS_DIR) + "/png"; }
std::string PathOf(const std::string& stem) { return PngDir() + "/" + stem + ".png"; }

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// File stems ("basn0g01") of every PNG in the folder.
std::vector<std::string> PngStems() {
    std::vector<std::string> stems;
    if (DIR* d = opendir(PngDir().c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            // Names no longer than the extension are passed over, and the extension is cut off
            // because the tests pick files by parts of the stem.
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) stems.push_back(n.substr(0, n.size() - 4));
        }
        closedir(d);
    }
    return stems;
}

// The file as stored: samples unpacked to one value per channel, 16-bit
// samples whole, plus the chunks that decide what the picture becomes.
struct RawPng {
    uint32_t width = 0, height = 0;
    // Samples per pixel as stored in the file, from 1 for grey or palette to 4 for colour with
    // alpha.
    int depth = 0, colorType = 0, channels = 0;
    std::vector<std::vector<uint16_t>> rows;  // top row first
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;
    // Set only for files without a palette, where the tRNS chunk names one colour that counts as
    // transparent.
    bool hasKey = false;
    png_color_16 key{};
    bool hasBackground = false;
    png_color_16 background{};

    // Samples of a pixel lie side by side: with 3 channels, channel 1 of x 2 is entry 2 * 3 + 1 =
    // 7. The row counts from the top and nothing is range-checked.
    uint16_t Sample(uint32_t x, uint32_t row, int c) const { return rows[row][x * channels + c]; }
};

bool ReadRaw(const std::string& path, RawPng& raw) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below jumps back to this point, where the structures and the
    // file are released and the caller gets false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    raw.width = png_get_image_width(png, info);
    raw.height = png_get_image_height(png, info);
    raw.depth = png_get_bit_depth(png, info);
    raw.colorType = png_get_color_type(png, info);
    raw.channels = png_get_channels(png, info);
    // Gives every sample a byte of its own without scaling it, so a 2-bit sample stays between 0
    // and 3. Level does the scaling later.
    if (raw.depth < 8) png_set_packing(png);
    // Lets png_read_image run all passes of an interlaced file and deliver finished rows. Like the
    // packing, it must be requested before png_read_update_info.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row size is asked for after the update because the packing changes it: 32 pixels of 1
    // bit take 4 bytes in the file but 32 here.
    std::vector<std::vector<png_byte>> bytes(raw.height, std::vector<png_byte>(png_get_rowbytes(png, info)));
    std::vector<png_bytep> rows;
    // The row pointers stay valid because bytes is not resized after this.
    for (auto& row : bytes) rows.push_back(row.data());
    png_read_image(png, rows.data());
    raw.rows.assign(raw.height, std::vector<uint16_t>(static_cast<size_t>(raw.width) * raw.channels));
    // PNG stores 16-bit samples high byte first, so the bytes 1 and 2 become 1 * 256 + 2 = 258.
    // Smaller depths take one byte for each sample.
    for (uint32_t r = 0; r < raw.height; ++r)
        for (size_t i = 0; i < raw.rows[r].size(); ++i)
            raw.rows[r][i] =
                raw.depth == 16 ? static_cast<uint16_t>(rows[r][2 * i] << 8 | rows[r][2 * i + 1]) : rows[r][i];
    png_colorp palette = nullptr;
    int count = 0;
    // Copied, because the palette belongs to libpng and goes away with the structures at the end.
    if (png_get_PLTE(png, info, &palette, &count)) raw.palette.assign(palette, palette + count);
    png_bytep alpha = nullptr;
    png_color_16p key = nullptr;
    // The chunk has two forms: a list of alpha values for a palette file, which may be shorter
    // than the palette, or a single key colour for the others.
    if (png_get_tRNS(png, info, &alpha, &count, &key)) {
        if (raw.colorType == PNG_COLOR_TYPE_PALETTE) {
            raw.paletteAlpha.assign(alpha, alpha + count);
        } else if (key) {
            raw.hasKey = true;
            raw.key = *key;
        }
    }
    png_color_16p background = nullptr;
    if (png_get_bKGD(png, info, &background)) {
        raw.hasBackground = true;
        raw.background = *background;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

// A sample of `depth` bits as an 8-bit level: low depths scaled up, 16 bits
// cut to their high byte.
uint8_t Level(unsigned v, int depth) {
    if (depth == 16) return static_cast<uint8_t>(v >> 8);
    if (depth == 8) return static_cast<uint8_t>(v);
    // Scales the largest value to 255: a 2-bit 1 gives 255 / 3 = 85, a 4-bit 3 gives 765 / 15 =
    // 51, and a 1-bit 1 gives 255.
    return static_cast<uint8_t>(v * 255 / ((1u << depth) - 1));
}

// Checks the picture against the raw file: everything the reader promises
// that can be derived from the samples themselves.
void ExpectMatchesRaw(const CPicture& pic, const RawPng& raw, const std::string& name) {
    ASSERT_EQ(pic.GetWidth(), raw.width) << name;
    ASSERT_EQ(pic.GetHeight(), raw.height) << name;
    EXPECT_EQ(pic.GetType(), kFormatPng) << name;
    const bool grey = raw.colorType == PNG_COLOR_TYPE_GRAY || raw.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    // The cases in which transparency is worked into the colours against a background: a key
    // colour, 8-bit grey with alpha and 16-bit colour with alpha.
    const bool composed = raw.hasKey || (raw.colorType == PNG_COLOR_TYPE_GRAY_ALPHA && raw.depth == 8) ||
                          (raw.colorType == PNG_COLOR_TYPE_RGB_ALPHA && raw.depth == 16);
    // The two remaining alpha types keep their alpha beside unblended colours. This cannot overlap
    // with a key colour, since PNG forbids tRNS in files that have an alpha channel.
    const bool keepsAlpha = (raw.colorType == PNG_COLOR_TYPE_GRAY_ALPHA && raw.depth == 16) ||
                            (raw.colorType == PNG_COLOR_TYPE_RGB_ALPHA && raw.depth == 8);
    const uint32_t h = raw.height;
    int wrong = 0;
    // Counts each wrong pixel but prints only the first five, so a badly decoded file does not
    // flood the log. The first failure is enough to fail the test.
    auto check = [&](bool ok, uint32_t x, uint32_t row, const char* what) {
        if (!ok && ++wrong <= 5) ADD_FAILURE() << name << ": " << what << " at " << x << "," << row;
    };

    if (raw.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (size_t i = 0; i < raw.palette.size() && i < pic.GetNumColors(); ++i) {
            const PixelColor c = pic.GetPaletteColor(static_cast<uint32_t>(i));
            // Rebuilding both sides with MakeColor leaves the palette entry's reserved byte out of
            // it; that byte can hold alpha, as the test of tm3n3p02 shows.
            EXPECT_EQ(MakeColor(c.red, c.green, c.blue),
                      MakeColor(raw.palette[i].red, raw.palette[i].green, raw.palette[i].blue))
                << name << " entry " << i;
        }
        // The picture's palette can be longer than the file's, for instance 16 entries for a file
        // with 4 colours. The extra entries must be the default colour.
        for (uint32_t i = static_cast<uint32_t>(raw.palette.size()); i < pic.GetNumColors(); ++i) {
            const PixelColor c = pic.GetPaletteColor(i);
            EXPECT_EQ(MakeColor(c.red, c.green, c.blue), PixelColor()) << name << " entry " << i << " past the file's";
        }
        // Indexes are compared and not colours, so two equal palette entries cannot hide a wrong
        // index.
        for (uint32_t row = 0; row < h; ++row)
            for (uint32_t x = 0; x < raw.width; ++x)
                check(pic.GetPixelIndex(x, h - 1 - row) == raw.Sample(x, row, 0), x, row, "index");
        // Everything below concerns files without a palette.
        return;
    }
    if (keepsAlpha) {
        ASSERT_EQ(pic.GetBpp(), 24u) << name;
        ASSERT_TRUE(pic.HasAlpha()) << name;
    } else {
        EXPECT_FALSE(pic.HasAlpha()) << name;
    }
    // Transparency by palette entry belongs to palette files, so both forms of it must be off
    // here.
    EXPECT_EQ(pic.TransparentIndex(), -1) << name;
    EXPECT_FALSE(pic.AlphaPaletteEnabled()) << name;

    // The composition background as 8-bit levels.
    PixelColor background = grey ? MakeColor(0, 0, 0) : MakeColor(192, 192, 192);
    // Without a bKGD chunk the background is black for grey files and 192 in each channel for
    // colour files. The chunk's values have the file's own depth, so they pass through Level as
    // well: 65535 becomes 255.
    if (raw.hasBackground) {
        if (grey) {
            const uint8_t g = Level(raw.background.gray, raw.depth);
            background = MakeColor(g, g, g);
        } else {
            background = MakeColor(Level(raw.background.red, raw.depth), Level(raw.background.green, raw.depth),
                                   Level(raw.background.blue, raw.depth));
        }
    }
    // Also the position of the alpha sample: it follows one grey sample or three colour samples.
    const int colourChannels = grey ? 1 : 3;
    const unsigned opaque = raw.depth == 16 ? 65535 : 255;
    for (uint32_t row = 0; row < h; ++row)
        for (uint32_t x = 0; x < raw.width; ++x) {
            // Raw row 0 is the top of the image and therefore picture row h - 1.
            const PixelColor got = pic.GetPixelColor(x, h - 1 - row, false);
            // The pixel's colour as the file gives it, before any background comes in.
            PixelColor own;
            if (grey) {
                const uint8_t g = Level(raw.Sample(x, row, 0), raw.depth);
                own = MakeColor(g, g, g);
            } else {
                own = MakeColor(Level(raw.Sample(x, row, 0), raw.depth), Level(raw.Sample(x, row, 1), raw.depth),
                                Level(raw.Sample(x, row, 2), raw.depth));
            }
            // Leaves the reserved byte out of the colour comparisons; alpha is checked separately
            // through AlphaGet.
            const PixelColor shown = MakeColor(got.red, got.green, got.blue);
            if (keepsAlpha) {
                // A bKGD chunk has no influence here: the colour must be the file's own even where
                // alpha is 0.
                check(shown == own, x, row, "colour");
                check(pic.AlphaGet(x, h - 1 - row) == Level(raw.Sample(x, row, colourChannels), raw.depth), x, row,
                      "alpha");
            } else if (!composed) {
                check(shown == own, x, row, "colour");
            } else if (raw.hasKey) {
                // The key is matched on whole samples, not on 8-bit levels. The 16-bit values 4660
                // and 4661 both have level 18, but only the one equal to the key may turn into
                // background.
                const bool keyed = grey ? raw.Sample(x, row, 0) == raw.key.gray
                                        : raw.Sample(x, row, 0) == raw.key.red &&
                                              raw.Sample(x, row, 1) == raw.key.green &&
                                              raw.Sample(x, row, 2) == raw.key.blue;
                check(shown == (keyed ? background : own), x, row, keyed ? "keyed colour" : "colour");
            } else {
                const unsigned a = raw.Sample(x, row, colourChannels);
                // Fully opaque and fully transparent pixels must match exactly; the rounding
                // margin is only for alpha values in between.
                if (a == opaque) {
                    check(shown == own, x, row, "opaque colour");
                } else if (a == 0) {
                    check(shown == background, x, row, "transparent colour");
                } else {
                    // The library's straight blend, within its rounding.
                    const double f = static_cast<double>(a) / opaque;
                    // With alpha 128 of 255, a foreground of 255 over 0 should give 128, and 126
                    // to 130 are accepted.
                    auto near = [&](uint8_t v, uint8_t fg, uint8_t bg) {
                        return std::abs(v - (fg * f + bg * (1 - f))) <= 2.0;
                    };
                    check(near(shown.red, own.red, background.red) && near(shown.green, own.green, background.green) &&
                              near(shown.blue, own.blue, background.blue),
                          x, row, "blended colour");
                }
            }
        }
}

void ExpectSamePicture(const CPicture& a, const CPicture& b, const std::string& what) {
    // Fatal, so that a file that is missing or failed to load stops here, before the pixel loop.
    ASSERT_TRUE(a.IsValid() && b.IsValid()) << what;
    ASSERT_EQ(a.GetWidth(), b.GetWidth()) << what;
    ASSERT_EQ(a.GetHeight(), b.GetHeight()) << what;
    ASSERT_EQ(a.GetBpp(), b.GetBpp()) << what;
    ASSERT_EQ(a.HasAlpha(), b.HasAlpha()) << what;
    for (uint32_t i = 0; i < a.GetNumColors(); ++i)
        ASSERT_EQ(a.GetPaletteColor(i), b.GetPaletteColor(i)) << what << " palette entry " << i;
    int different = 0;
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x)
            if (a.GetPixelColor(x, y) != b.GetPixelColor(x, y)) ++different;
    EXPECT_EQ(different, 0) << what;
}

class PngCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!IsDirectory(PngDir())) GTEST_SKIP() << "no PNG corpus at " << PngDir();
    }

    // Each file decoded once, through Load with the PNG type code.
    const CPicture& Picture(const std::string& stem) {
        // Returned references stay valid while more files are loaded, because each picture lives
        // in its own allocation. gtest builds a new fixture for every test, so the cache lasts for
        // one test only.
        auto it = m_cache.find(stem);
        if (it == m_cache.end()) {
            // The entry is added before loading, so a file that fails is not tried again. The
            // result of Load is not passed on; callers see a failure through IsValid.
            it = m_cache.emplace(stem, std::make_unique<CPicture>()).first;
            it->second->Load(PathOf(stem).c_str(), kFormatPng);
        }
        return *it->second;
    }

private:
    std::map<std::string, std::unique_ptr<CPicture>> m_cache;
};

TEST_F(PngCorpusTest, EveryGoodFileDecodesToItsSamples) {
    const std::vector<std::string> stems = PngStems();
    // Counts all files, including those with a leading x that the loop leaves out.
    EXPECT_GE(stems.size(), 169u);
    for (const std::string& stem : stems) {
        if (stem[0] == 'x') continue;
        const CPicture& pic = Picture(stem);
        ASSERT_TRUE(pic.IsValid()) << stem << ": " << pic.LastError();
        RawPng raw;
        ASSERT_TRUE(ReadRaw(PathOf(stem), raw)) << stem;
        ExpectMatchesRaw(pic, raw, stem);
    }
}

// Bit depth by the name's colour type and depth, as the README's table says.
TEST_F(PngCorpusTest, BitDepthFollowsColourTypeAndDepth) {
    // Depths of the decoded pictures, which offer no 2-bit or 16-bit form: "3p02" and "0g02"
    // become 4, "0g16" becomes 8 and "2c16" becomes 24.
    const std::map<std::string, uint32_t> bpp = {
        {"3p01", 1}, {"3p02", 4}, {"3p04", 4},  {"3p08", 8},  {"0g01", 1},  {"0g02", 4},  {"0g04", 4},
        {"0g08", 8}, {"0g16", 8}, {"2c08", 24}, {"2c16", 24}, {"4a16", 24}, {"6a08", 24}, {"6a16", 24},
    };
    for (const std::string& stem : PngStems()) {
        if (stem[0] == 'x' || stem.size() != 8) continue;
        // "basn3p02" gives "3p02"; stems of another length do not follow this pattern and were
        // left out above.
        const std::string kind = stem.substr(4);
        RawPng raw;
        ASSERT_TRUE(ReadRaw(PathOf(stem), raw)) << stem;
        const auto it = bpp.find(kind);
        // Kinds without an entry, such as "4a08", are passed over, and so are grey files with a
        // key colour.
        if (it == bpp.end() || (raw.hasKey && kind[0] == '0')) continue;  // composed grey: depth open
        EXPECT_EQ(Picture(stem).GetBpp(), it->second) << stem;
    }
    // The grey palette of each depth.
    const CPicture& two = Picture("basn0g02");
    // The four levels are multiples of 255 / 3. The picture has 4 bits and thus 16 entries, and
    // those from 4 on must be black.
    const uint8_t levels[4] = {0, 85, 170, 255};
    for (uint32_t i = 0; i < 16; ++i) {
        const uint8_t g = i < 4 ? levels[i] : 0;
        EXPECT_EQ(two.GetPaletteColor(i), MakeColor(g, g, g)) << "entry " << i;
    }
    EXPECT_EQ(Picture("basn0g01").GetPaletteColor(1), MakeColor(255, 255, 255));
    EXPECT_EQ(Picture("basn0g04").GetPaletteColor(3), MakeColor(51, 51, 51));
    EXPECT_TRUE(Picture("basn0g08").IsGrayScale());
    EXPECT_TRUE(Picture("basn0g16").IsGrayScale());
}

TEST_F(PngCorpusTest, FilesThatDifferOnlyInStorageGiveIdenticalPictures) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& stem : PngStems()) {
        // basiXXXX = basnXXXX, sNNiXXXX = sNNnXXXX.
        if ((stem.compare(0, 4, "basi") == 0) || (stem[0] == 's' && stem[3] == 'i')) {
            std::string twin = stem;
            // The letter at position 3 tells the two files apart in both patterns: "basi0g01" is
            // paired with "basn0g01" and "s05i3p02" with "s05n3p02".
            twin[3] = 'n';
            pairs.emplace_back(stem, twin);
        }
    }
    // Keeps the test from passing on a listing that yielded few or no pairs.
    EXPECT_GE(pairs.size(), 15u + 17u);
    // Alpha rules explain some of these groups: 8-bit colour with alpha is not blended, so
    // bgwn6a08 must equal basn6a08 whatever background it names. In contrast, basn6a16 is blended,
    // and must come out like bgan6a16 on the default of 192.
    const std::vector<std::vector<std::string>> sets = {
        {"basn0g08", "ps1n0g08", "ps2n0g08"},
        {"basn0g16", "oi1n0g16", "oi2n0g16", "oi4n0g16", "oi9n0g16"},
        {"basn2c16", "oi1n2c16", "oi2n2c16", "oi9n2c16", "pp0n2c16", "ps1n2c16", "ps2n2c16"},
        {"basn3p04", "ch1n3p04"},
        {"basn3p08", "ch2n3p08"},
        {"basn4a08", "bgai4a08", "bgbn4a08"},
        {"basn4a16", "bgai4a16"},
        {"basn6a08", "bgan6a08", "bgwn6a08"},
        {"basn6a16", "bgan6a16"},
        {"cm0n0g04", "cm7n0g04", "cm9n0g04", "ct0n0g04", "ct1n0g04", "ctzn0g04"},
        {"z00n2c08", "z03n2c08", "z06n2c08", "z09n2c08"},
    };
    // Each later name is paired with the first of its set, so a set of three adds two pairs.
    for (const auto& set : sets)
        for (size_t i = 1; i < set.size(); ++i) pairs.emplace_back(set[0], set[i]);
    for (const auto& [a, b] : pairs) ExpectSamePicture(Picture(a), Picture(b), a + " = " + b);

    // Same pixels, not the same depth.
    const CPicture& cs3 = Picture("cs3n2c16");
    const CPicture& cs8 = Picture("cs8n2c08");
    ASSERT_EQ(cs3.GetWidth(), cs8.GetWidth());
    for (uint32_t y = 0; y < cs3.GetHeight(); ++y)
        for (uint32_t x = 0; x < cs3.GetWidth(); ++x) ASSERT_EQ(cs3.GetPixelColor(x, y), cs8.GetPixelColor(x, y));
}

TEST_F(PngCorpusTest, TransparencyChunksFollowTheRules) {
    for (const char* stem : {"tbbn3p08", "tbgn3p08", "tbwn3p08", "tp1n3p08"}) {
        const CPicture& pic = Picture(stem);
        EXPECT_EQ(pic.GetBpp(), 8u) << stem;
        // Transparency that one palette entry can express is reported as that entry's index, with
        // the alpha palette left off.
        EXPECT_EQ(pic.TransparentIndex(), 0) << stem;
        EXPECT_FALSE(pic.AlphaPaletteEnabled()) << stem;
    }
    // Same colours and transparent pixels, though the palettes differ in length.
    const CPicture& first = Picture("tbbn3p08");
    for (const char* stem : {"tbgn3p08", "tbwn3p08", "tp1n3p08"}) {
        const CPicture& other = Picture(stem);
        // ExpectSamePicture would compare the palettes entry by entry, so only colour and
        // transparency of the pixels are compared here.
        int different = 0;
        for (uint32_t y = 0; y < first.GetHeight(); ++y)
            for (uint32_t x = 0; x < first.GetWidth(); ++x)
                if (first.GetPixelColor(x, y) != other.GetPixelColor(x, y) ||
                    first.IsTransparent(x, y) != other.IsTransparent(x, y))
                    ++different;
        EXPECT_EQ(different, 0) << stem;
    }
    const CPicture& none = Picture("tp0n3p08");
    EXPECT_EQ(none.TransparentIndex(), -1);
    EXPECT_FALSE(none.AlphaPaletteEnabled());

    const CPicture& tm3 = Picture("tm3n3p02");
    EXPECT_EQ(tm3.GetBpp(), 4u);
    EXPECT_EQ(tm3.TransparentIndex(), -1);
    // Several degrees of alpha do not fit a single transparent index, so the index stays -1 and
    // each entry carries its alpha in the reserved byte.
    EXPECT_TRUE(tm3.AlphaPaletteEnabled());
    const uint8_t reserved[4] = {0, 85, 170, 255};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(tm3.GetPaletteColor(i).reserved, reserved[i]) << "entry " << i;

    // The same image keyed on white and composed onto blue, green and red.
    const CPicture& blue = Picture("tbbn2c16");
    const CPicture& green = Picture("tbgn2c16");
    const CPicture& red = Picture("tbrn2c08");
    int keyed = 0;
    for (uint32_t y = 0; y < blue.GetHeight(); ++y)
        for (uint32_t x = 0; x < blue.GetWidth(); ++x) {
            const PixelColor b = blue.GetPixelColor(x, y), g = green.GetPixelColor(x, y), r = red.GetPixelColor(x, y);
            // Where all three agree, the pixel belongs to the image itself. A keyed pixel shows
            // three different backgrounds and so cannot be missed.
            if (b == g && g == r) continue;
            ++keyed;
            EXPECT_EQ(b, MakeColor(0, 0, 255)) << x << "," << y;
            EXPECT_EQ(g, MakeColor(0, 255, 0)) << x << "," << y;
            EXPECT_EQ(r, MakeColor(255, 0, 0)) << x << "," << y;
        }
    // Without a single keyed pixel, the three colour checks would never have run.
    EXPECT_GT(keyed, 0);

    // Composed onto (192, 192, 192) and onto yellow: different exactly where
    // the file is not fully opaque.
    RawPng raw;
    // The raw samples are needed only for their alpha, which says where the two backgrounds may
    // show.
    ASSERT_TRUE(ReadRaw(PathOf("bgyn6a16"), raw));
    const CPicture& grey192 = Picture("bgan6a16");
    const CPicture& yellow = Picture("bgyn6a16");
    for (uint32_t row = 0; row < raw.height; ++row)
        for (uint32_t x = 0; x < raw.width; ++x) {
            const uint32_t y = raw.height - 1 - row;
            const bool opaque = raw.Sample(x, row, 3) == 65535;
            // The comparison works in both directions: opaque pixels must be equal, and all others
            // must differ.
            EXPECT_EQ(grey192.GetPixelColor(x, y) == yellow.GetPixelColor(x, y), opaque) << x << "," << row;
        }
}

TEST_F(PngCorpusTest, CorruptedFilesFailWithTheLibraryMessage) {
    const std::map<std::string, std::string> messages = {
        {"xs1n0g01", "Not a PNG file"},
        {"xs2n0g01", "Not a PNG file"},
        {"xs7n0g01", "PNG file corrupted by ASCII conversion"},
        {"xcrn0g04", "PNG file corrupted by ASCII conversion"},
        {"xlfn0g04", "PNG file corrupted by ASCII conversion"},
        {"xc1n0g08", "Invalid IHDR data"},
        {"xc9n2c08", "Invalid IHDR data"},
        {"xd0n2c08", "Invalid IHDR data"},
        {"xd3n2c08", "Invalid IHDR data"},
        {"xd9n2c08", "Invalid IHDR data"},
        {"xhdn0g08", "IHDR: CRC error"},
        {"xcsn0g01", "IDAT: CRC error"},
        {"xdtn0g01", "IEND: out of place"},
    };
    int seen = 0;
    for (const std::string& stem : PngStems()) {
        // The complement of the filter in the tests of good files, so each stem is expected either
        // to decode or to fail.
        if (stem[0] != 'x') continue;
        ++seen;
        CPicture pic;
        EXPECT_FALSE(pic.Load(PathOf(stem).c_str(), kFormatPng)) << stem;
        EXPECT_FALSE(pic.IsValid()) << stem;
        EXPECT_EQ(pic.GetWidth(), 0u) << stem;
        const auto it = messages.find(stem);
        // A file without an entry must still fail and leave no picture; only its message is not
        // checked.
        if (it != messages.end()) {
            EXPECT_EQ(std::string(pic.LastError()), it->second) << stem;
        }

        // By content: a file with the PNG signature gets the PNG reader's
        // message, one without it is no known format.
        CPicture any;
        EXPECT_FALSE(any.Load(PathOf(stem).c_str(), kFormatNone)) << stem;
        std::ifstream file(PathOf(stem), std::ios::binary);
        // Zeroed first, so a file shorter than 8 bytes leaves zeros that cannot match the
        // signature.
        char head[8] = {};
        file.read(head, sizeof head);
        const bool signature = std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0;
        // With kFormatNone the loader has to recognise the format itself. Both attempts must give
        // the same message when the signature is intact, so the stated type does not change how a
        // damaged PNG is reported.
        EXPECT_STREQ(any.LastError(), signature ? pic.LastError() : "Decode: Unknown or wrong format") << stem;
    }
    // An exact count, equal to the number of messages above; another file with a leading x needs
    // both brought up to date.
    EXPECT_EQ(seen, 13);
}

TEST_F(PngCorpusTest, PngLoadedAsJpegIsFoundByContent) {
    CPicture pic;
    // The type code passed to Load is wrong on purpose. The content must win, the reported type
    // must be the real one, and the pixels must equal those of a load with the right code.
    ASSERT_TRUE(pic.Load(PathOf("basn2c08").c_str(), kFormatJpeg)) << pic.LastError();
    EXPECT_EQ(pic.GetType(), kFormatPng);
    ExpectSamePicture(pic, Picture("basn2c08"), "loaded as JPEG");
}

}  // namespace
