// SPDX-License-Identifier: MIT
// Decodes every file of the BMP conformance corpus and checks the outcome its
// README states: size, bit depth, resolution, pixels against the reference
// renderings, or a clean failure with the stated message.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <png.h>
#include <sys/stat.h>

#include "image/Picture.h"

namespace {

// Runs the picture loader over a folder of BMP files and holds each result against one row of the
// kExpectations table. DecodesAsStated is instantiated once per row: it loads the file, branches
// on the stated outcome and, for files that must decode, goes on to size, resolution, reference
// pixels and the special cases. A separate test walks the folders the other way and fails for a
// file that has no row, so a new corpus file needs a new row. The tests are skipped when the
// corpus folder is absent. Pictures count rows from the bottom and references from the top, so the
// pixel comparison flips the row.
std::string BmpDir() { return std::string(VEXLOR_CORPUS_DIR) + "/bmp"; }

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            // The length test leaves out a file named just ".bmp". The comparison is
            // case-sensitive, and the names come in whatever order the folder yields them.
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".bmp") == 0) names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A reference rendering as blue, green, red bytes, rows top first.
struct Reference {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgr;
};

bool LoadReference(const std::string& path, Reference& ref) {
    png_image image;
    // libpng's simplified reader requires a zeroed structure with its version set before the first
    // call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format must be set between the two read calls: PNG_IMAGE_SIZE depends on it, and the
    // second call converts to it. For 127 x 64 pixels the buffer is 127 * 3 * 64 = 24384 bytes.
    image.format = PNG_FORMAT_BGR;
    ref.width = image.width;
    ref.height = image.height;
    ref.bgr.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed without padding, which is what the index arithmetic
    // in ComparePixels expects.
    return png_image_finish_read(&image, nullptr, ref.bgr.data(), 0, nullptr) != 0;
}

// Decodes requires success and runs the full set of checks, Fails requires the exact message and
// no picture, and Open accepts either result as long as the picture's state agrees with it.
enum class Outcome { Decodes, Fails, Open };

struct Expectation {
    const char* file;  // folder/name
    Outcome outcome;
    // In an Open row, width 0 turns off the size and depth checks.
    uint32_t width, height, bpp;
    const char* reference;  // null: no pixel comparison
    // Largest difference allowed in a single channel. The 16-bit files use 7: a 5-bit maximum of
    // 31 shifted left by 3 gives 248, which is 7 below 255.
    int tolerance;
    // xDpi decides for both: when it is 0, yDpi is not looked at either.
    int xDpi, yDpi;       // 0: not checked
    const char* message;  // for Fails
};

// Test names and messages show the file, not the bytes of the record.
void PrintTo(const Expectation& e, std::ostream* os) { *os << e.file; }

constexpr Outcome kOk = Outcome::Decodes;
constexpr Outcome kFail = Outcome::Fails;
constexpr Outcome kOpen = Outcome::Open;

// The bpp column is the depth of the decoded picture, not of the file, so 16-bit and 32-bit files
// are listed as 24. Messages are compared whole, numbers included: for bad/reallybig.bmp 3000000 *
// 2000000 * 3 bytes is 18000000000000, against a limit of 1024 MiB, so a change of that limit
// changes the row too.
const Expectation kExpectations[] = {
    {"good/pal1.bmp", kOk, 127, 64, 1, "pal1.png", 0, 72, 72, nullptr},
    {"good/pal1wb.bmp", kOk, 127, 64, 1, "pal1.png", 0, 72, 72, nullptr},
    {"good/pal4.bmp", kOk, 127, 64, 4, "pal4.png", 0, 72, 72, nullptr},
    {"good/pal4gs.bmp", kOk, 127, 64, 4, "pal4gs.png", 0, 72, 72, nullptr},
    {"good/pal4rle.bmp", kOk, 127, 64, 4, "pal4.png", 0, 72, 72, nullptr},
    {"good/pal8.bmp", kOk, 127, 64, 8, "pal8.png", 0, 72, 72, nullptr},
    // 0 pixels per metre gives 0 dpi, which setting a resolution turns into 96.
    {"good/pal8-0.bmp", kOk, 127, 64, 8, "pal8.png", 0, 96, 96, nullptr},
    {"good/pal8gs.bmp", kOk, 127, 64, 8, "pal8gs.png", 0, 72, 72, nullptr},
    {"good/pal8rle.bmp", kOk, 127, 64, 8, "pal8.png", 0, 72, 72, nullptr},
    {"good/pal8w124.bmp", kOk, 124, 61, 8, "pal8w124.png", 0, 72, 72, nullptr},
    {"good/pal8w126.bmp", kOk, 126, 63, 8, "pal8w126.png", 0, 72, 72, nullptr},
    {"good/pal8topdown.bmp", kOk, 127, 64, 8, "pal8.png", 0, 72, 72, nullptr},
    {"good/pal8nonsquare.bmp", kOk, 127, 32, 8, "pal8nonsquare-e.png", 0, 72, 36, nullptr},
    // The OS/2 header carries no resolution.
    {"good/pal8os2.bmp", kOk, 127, 64, 8, "pal8.png", 0, 0, 0, nullptr},
    {"good/pal8v4.bmp", kOk, 127, 64, 8, "pal8.png", 0, 72, 72, nullptr},
    {"good/pal8v5.bmp", kOk, 127, 64, 8, "pal8.png", 0, 72, 72, nullptr},
    {"good/rgb16.bmp", kOk, 127, 64, 24, "rgb16.png", 7, 72, 72, nullptr},
    {"good/rgb16-565.bmp", kOk, 127, 64, 24, "rgb16-565.png", 7, 72, 72, nullptr},
    {"good/rgb16-565pal.bmp", kOk, 127, 64, 24, "rgb16-565.png", 7, 72, 72, nullptr},
    {"good/rgb24.bmp", kOk, 127, 64, 24, "rgb24.png", 0, 72, 72, nullptr},
    {"good/rgb24pal.bmp", kOk, 127, 64, 24, "rgb24.png", 0, 72, 72, nullptr},
    {"good/rgb32.bmp", kOk, 127, 64, 24, "rgb24.png", 0, 72, 72, nullptr},
    {"good/rgb32bf.bmp", kOk, 127, 64, 24, "rgb24.png", 0, 72, 72, nullptr},

    {"bad/badbitcount.bmp", kOpen, 0, 0, 0, nullptr, 0, 0, 0, nullptr},
    {"bad/badbitssize.bmp", kOk, 127, 64, 1, "pal1.png", 0, 72, 72, nullptr},
    {"bad/baddens1.bmp", kOk, 127, 64, 1, "pal1.png", 0, 762000, 96, nullptr},
    {"bad/baddens2.bmp", kOk, 127, 64, 1, "pal1.png", 0, 96, 762000, nullptr},
    {"bad/badfilesize.bmp", kOk, 127, 64, 1, "pal1.png", 0, 72, 72, nullptr},
    {"bad/badheadersize.bmp", kFail, 0, 0, 0, nullptr, 0, 0, 0, "Error reading BMP info"},
    {"bad/badpalettesize.bmp", kOk, 127, 64, 8, "pal8.png", 0, 72, 72, nullptr},
    {"bad/badplanes.bmp", kOk, 127, 64, 1, "pal1.png", 0, 72, 72, nullptr},
    {"bad/badrle.bmp", kOpen, 127, 64, 8, nullptr, 0, 0, 0, nullptr},
    {"bad/badrlebis.bmp", kOpen, 127, 64, 8, nullptr, 0, 0, 0, nullptr},
    {"bad/badrle4.bmp", kOpen, 127, 64, 4, nullptr, 0, 0, 0, nullptr},
    {"bad/badrle4ter.bmp", kOpen, 127, 64, 4, nullptr, 0, 0, 0, nullptr},
    {"bad/badwidth.bmp", kFail, 0, 0, 0, nullptr, 0, 0, 0,
     "Error reading BMP info: width and height must be greater than zero"},
    {"bad/pal8badindex.bmp", kOk, 127, 64, 8, nullptr, 0, 72, 72, nullptr},
    {"bad/reallybig.bmp", kFail, 0, 0, 0, nullptr, 0, 0, 0,
     "picture too large: 3000000 x 2000000 pixels of 24 bits need 18000000000000 bytes, more than the "
     "limit of 1073741824 bytes; set VEXLOR_MAX_PICTURE_MB (in MiB) to raise it"},
    {"bad/rgb16-880.bmp", kOk, 127, 64, 24, nullptr, 0, 72, 72, nullptr},
    {"bad/rletopdown.bmp", kOpen, 127, 64, 8, nullptr, 0, 0, 0, nullptr},
    {"bad/shortfile.bmp", kOpen, 127, 64, 1, nullptr, 0, 0, 0, nullptr},
};

void ComparePixels(const CPicture& pic, const Reference& ref, int tolerance) {
    // The size checks are fatal because the loops below take their bounds from the reference and
    // use them to read the picture.
    ASSERT_EQ(ref.width, pic.GetWidth());
    ASSERT_EQ(ref.height, pic.GetHeight());
    int mismatches = 0;
    for (uint32_t row = 0; row < ref.height; ++row) {
        for (uint32_t x = 0; x < ref.width; ++x) {
            // Three bytes per pixel without padding: x 2 in row 1 of a 127 wide reference starts
            // at byte (127 + 2) * 3 = 387.
            const uint8_t* want = ref.bgr.data() + (static_cast<size_t>(row) * ref.width + x) * 3;
            // Reference row 0 is the top, which is picture row 63 when the height is 64.
            const PixelColor got = pic.GetPixelColor(x, ref.height - 1 - row, false);
            const int d[3] = {got.blue - want[0], got.green - want[1], got.red - want[2]};
            for (int c = 0; c < 3; ++c) {
                // The order of the two conditions matters: only a channel outside the tolerance is
                // counted, and only the first five are printed. The count is of channels, so one
                // bad pixel can add three.
                if (std::abs(d[c]) > tolerance && ++mismatches <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << row << " channel " << c << ": got " << int(want[c] + d[c])
                                  << ", reference " << int(want[c]);
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// What the README states about two particular files.
void CheckSpecialCases(const std::string& file, const CPicture& pic) {
    if (file == "bad/pal8badindex.bmp") {
        // 101 colours in the file: every index above them shows black.
        for (uint32_t i = 101; i < 256; ++i) EXPECT_EQ(pic.GetPaletteColor(i), PixelColor()) << i;
        // Keeps the loop from passing without having tested anything, should no pixel use an index
        // past the file's colours.
        bool sawHighIndex = false;
        for (uint32_t y = 0; y < pic.GetHeight(); ++y)
            for (uint32_t x = 0; x < pic.GetWidth(); ++x)
                if (pic.GetPixelIndex(x, y) >= 101) {
                    sawHighIndex = true;
                    EXPECT_EQ(pic.GetPixelColor(x, y, false), PixelColor());
                }
        EXPECT_TRUE(sawHighIndex);
    }
    if (file == "bad/rgb16-880.bmp") {
        // Masks FF00 / 00FF / 0000: the shift rule gives red = high byte,
        // green and blue 0.
        const std::vector<uint8_t> bytes = ReadBytes(BmpDir() + "/" + file);
        ASSERT_GT(bytes.size(), 14u);
        // Bytes 10 to 13 of a BMP hold the offset of the pixel data, low byte first. The size
        // check before this keeps the four reads inside the file.
        const uint32_t offset = bytes[10] | (bytes[11] << 8) | (bytes[12] << 16) | (bytes[13] << 24);
        // This is the stride of the file's 16-bit rows, so the decoded picture's depth of 24 must
        // not be used here. For width 127 it is (2032 + 31) / 32 * 4 = 256: 254 bytes of pixels
        // and 2 of padding.
        const uint32_t stride = ((pic.GetWidth() * 16 + 31) / 32) * 4;
        ASSERT_GE(bytes.size(), offset + stride * pic.GetHeight());
        for (uint32_t y = 0; y < pic.GetHeight(); ++y)
            for (uint32_t x = 0; x < pic.GetWidth(); ++x) {
                // The high byte is the second of each pixel's two: x 3 in row 2 reads offset + 512
                // + 7. The row is not flipped, since file and picture both start at the bottom.
                const uint8_t high = bytes[offset + y * stride + 2 * x + 1];
                ASSERT_EQ(pic.GetPixelColor(x, y, false), MakeColor(high, 0, 0)) << x << "," << y;
            }
    }
}

class BmpCorpus : public ::testing::TestWithParam<Expectation> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!IsDirectory(BmpDir())) GTEST_SKIP() << "BMP corpus not found at " << BmpDir();
    }
};

}  // namespace

TEST_P(BmpCorpus, DecodesAsStated) {
    const Expectation& e = GetParam();
    const std::string path = BmpDir() + "/" + e.file;
    // Checked apart from Load, because an Open row accepts a failed load and would let a missing
    // file pass.
    ASSERT_TRUE(std::ifstream(path).good()) << "corpus file missing: " << path;

    CPicture pic;
    const bool ok = pic.Load(path.c_str(), kFormatBmp);
    switch (e.outcome) {
        case Outcome::Fails:
            EXPECT_FALSE(ok);
            EXPECT_STREQ(pic.LastError(), e.message);
            EXPECT_FALSE(pic.IsValid());
            return;
        case Outcome::Open:
            // Either result is allowed; a success must still be a sound picture.
            if (ok && e.width != 0) {
                EXPECT_EQ(pic.GetWidth(), e.width);
                EXPECT_EQ(pic.GetHeight(), e.height);
                EXPECT_EQ(pic.GetBpp(), e.bpp);
            }
            // A refused file must leave no picture behind and must say why.
            if (!ok) {
                EXPECT_FALSE(pic.IsValid());
                EXPECT_STRNE(pic.LastError(), "");
            }
            return;
        case Outcome::Decodes: break;
    }
    // Fatal, so that the checks below do not read pixels from a picture that was not loaded.
    ASSERT_TRUE(ok) << pic.LastError();
    EXPECT_EQ(pic.GetWidth(), e.width);
    EXPECT_EQ(pic.GetHeight(), e.height);
    EXPECT_EQ(pic.GetBpp(), e.bpp);
    EXPECT_EQ(pic.GetType(), static_cast<uint32_t>(kFormatBmp));
    if (e.xDpi != 0) {
        EXPECT_EQ(pic.GetXDpi(), e.xDpi);
        EXPECT_EQ(pic.GetYDpi(), e.yDpi);
    }
    if (e.reference) {
        Reference ref;
        ASSERT_TRUE(LoadReference(BmpDir() + "/reference/" + e.reference, ref)) << e.reference;
        ComparePixels(pic, ref, e.tolerance);
    }
    // A 4-bit picture has 16 palette entries; in this one the last four, 12 to 15, must hold the
    // default colour.
    if (std::string(e.file) == "good/pal4.bmp") {
        for (uint32_t i = 12; i < 16; ++i) EXPECT_EQ(pic.GetPaletteColor(i), PixelColor()) << i;
    }
    CheckSpecialCases(e.file, pic);
}

INSTANTIATE_TEST_SUITE_P(Files, BmpCorpus, ::testing::ValuesIn(kExpectations),
                         [](const ::testing::TestParamInfo<Expectation>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so "good/pal8-0.bmp" becomes "good_pal8_0_bmp". Names must stay
                             // unique, so two files must not differ in punctuation alone.
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Every file in the corpus folders has a stated outcome above.
TEST(BmpCorpusFolder, EveryFileHasAnExpectation) {
    // This is a plain TEST without the BmpCorpus fixture, so it needs its own skip.
    if (!IsDirectory(BmpDir())) GTEST_SKIP() << "BMP corpus not found at " << BmpDir();
    std::set<std::string> known;
    for (const Expectation& e : kExpectations) known.insert(e.file);
    for (const char* folder : {"good", "bad"}) {
        for (const std::string& name : FilesIn(BmpDir() + "/" + folder)) {
            const std::string file = std::string(folder) + "/" + name;
            if (known.count(file)) continue;
            CPicture pic;  // still must not crash
            pic.Load((BmpDir() + "/" + file).c_str(), kFormatBmp);
            // Reported whether or not the file decodes. The opposite case, a row without a file,
            // is caught in DecodesAsStated.
            ADD_FAILURE() << "no stated outcome for " << file;
        }
    }
}
