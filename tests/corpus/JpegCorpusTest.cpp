// SPDX-License-Identifier: MIT
// Decodes every file of the JPEG conformance corpus and checks the outcome
// its README states (pictures equal to the reference decodings, the 12-bit
// file's failure, checksums of the large photo), and writes the writer's
// input again to compare with the reference output byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gallery/Md5.h"
#include "image/Picture.h"

namespace {

// Checks the JPEG reader and writer against stored results. Reading is tested by comparing whole
// rows with reference BMP files, which are loaded through the program's own BMP reader, and for
// the large photo by checksums over its rows. Writing is tested by saving a known input at two
// quality settings into a scratch folder and comparing the resulting files with stored ones. Every
// test uses the same fixture, which skips it when the corpus folder is absent.
std::string JpegDir() { return std::string(VEXLOR_CORPUS_DIR) + "/jpeg"; }

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> JpegFiles(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".jpg") == 0) names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class JpegCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!IsDirectory(JpegDir())) GTEST_SKIP() << "no JPEG corpus at " << JpegDir();
    }
};

// Same size, depth and palette, and every row's pixel bytes equal.
void ExpectSamePixels(const CPicture& actual, const CPicture& expected, const std::string& what) {
    // These fatal checks come first because the row comparison below reads both pictures with the
    // size of one of them. They leave only this helper, so the caller goes on to its next file.
    ASSERT_TRUE(actual.IsValid()) << what;
    ASSERT_TRUE(expected.IsValid()) << what;
    ASSERT_EQ(actual.GetWidth(), expected.GetWidth()) << what;
    ASSERT_EQ(actual.GetHeight(), expected.GetHeight()) << what;
    ASSERT_EQ(actual.GetBpp(), expected.GetBpp()) << what;
    for (uint32_t i = 0; i < actual.GetNumColors(); ++i)
        ASSERT_EQ(actual.GetPaletteColor(i), expected.GetPaletteColor(i)) << what << " palette entry " << i;
    // Counts only the bytes that hold pixels, so padding at the end of a row cannot cause a
    // difference. A row of 227 pixels has 681 bytes at 24 bits and 227 at 8 bits.
    const size_t rowBytes = (static_cast<size_t>(actual.GetWidth()) * actual.GetBpp() + 7) / 8;
    int differentRows = 0;
    for (uint32_t y = 0; y < actual.GetHeight(); ++y)
        if (std::memcmp(actual.GetRow(y), expected.GetRow(y), rowBytes) != 0) ++differentRows;
    EXPECT_EQ(differentRows, 0) << what;
}

TEST_F(JpegCorpusTest, EveryFileDecodesAsTheReadmeStates) {
    struct Expectation {
        const char* reference;  // under reference/, or null
        uint32_t width, height, bpp;
    };
    // Files that name the same reference must decode to the same pixels, as testimgint.jpg and
    // testimgari.jpg do. The photo has no reference here; its pixels are covered by the checksum
    // test.
    const std::map<std::string, Expectation> expected = {
        {"testorig.jpg", {"testorig.ref.bmp", 227, 149, 24}},
        {"testorig-progressive.jpg", {"testorig.ref.bmp", 227, 149, 24}},
        {"testimgint.jpg", {"testimgint.ref.bmp", 227, 149, 24}},
        {"testimgari.jpg", {"testimgint.ref.bmp", 227, 149, 24}},
        {"testorig-grey.jpg", {"testorig-grey.ref.bmp", 227, 149, 8}},
        {"testorig-cmyk.jpg", {"testorig-cmyk.ref.bmp", 227, 149, 24}},
        {"photo-4000x3000.jpg", {nullptr, 4000, 3000, 24}},
    };
    const std::vector<std::string> files = JpegFiles(JpegDir());
    // The seven files in the map and monkey12.jpg make 8. More files are allowed.
    EXPECT_GE(files.size(), 8u);
    for (const std::string& name : files) {
        const std::string path = JpegDir() + "/" + name;
        CPicture pic;
        const bool ok = pic.Load(path.c_str(), kFormatJpeg);
        // Handled before the lookup because this file must be refused: no picture, width 0 and the
        // exact message.
        if (name == "monkey12.jpg") {
            EXPECT_FALSE(ok) << name;
            EXPECT_FALSE(pic.IsValid()) << name;
            EXPECT_EQ(pic.GetWidth(), 0u) << name;
            EXPECT_STREQ(pic.LastError(), "Unsupported JPEG data precision 12") << name;
            continue;
        }
        const auto it = expected.find(name);
        if (it == expected.end()) continue;  // not described: decoding without a crash is all we ask
        const Expectation& e = it->second;
        ASSERT_TRUE(ok) << name << ": " << pic.LastError();
        EXPECT_EQ(pic.GetType(), kFormatJpeg) << name;
        EXPECT_EQ(pic.GetWidth(), e.width) << name;
        EXPECT_EQ(pic.GetHeight(), e.height) << name;
        EXPECT_EQ(pic.GetBpp(), e.bpp) << name;
        if (e.bpp == 8) {
            EXPECT_TRUE(pic.IsGrayScale()) << name;
        }
        if (e.reference) {
            const std::string refPath = JpegDir() + "/reference/" + e.reference;
            CPicture ref;
            // A reference that cannot be read is reported under its own path, apart from faults in
            // the JPEG.
            ASSERT_TRUE(ref.Load(refPath.c_str(), kFormatBmp)) << refPath << ": " << ref.LastError();
            ExpectSamePixels(pic, ref, name);
        }
    }
}

TEST_F(JpegCorpusTest, LargePhotoMatchesItsChecksumsAndSamples) {
    const std::string path = JpegDir() + "/photo-4000x3000.jpg";
    CPicture pic;
    ASSERT_TRUE(pic.Load(path.c_str(), kFormatJpeg)) << pic.LastError();
    ASSERT_EQ(pic.GetWidth(), 4000u);
    ASSERT_EQ(pic.GetHeight(), 3000u);
    // 4000 pixels of 3 bytes are 12000, already a multiple of 4. Rows therefore have no padding,
    // and the checksum below covers exactly the stored pixel bytes.
    ASSERT_EQ(pic.GetStride(), 12000u);

    Md5 stored;
    // Rows go in as they are stored: bottom row first, blue before red.
    for (uint32_t y = 0; y < pic.GetHeight(); ++y) stored.Update(pic.GetRow(y), 12000);
    EXPECT_EQ(stored.HexDigest(), "2139e10c2f4b9b13449a438735a04362");

    Md5 topDownRgb;
    std::vector<uint8_t> row(12000);
    // The test comes before the decrement, so the body sees 2999 down to 0 and the unsigned
    // counter ends the loop without another pass.
    for (uint32_t y = pic.GetHeight(); y-- > 0;) {
        const uint8_t* src = pic.GetRow(y);
        for (size_t i = 0; i < row.size(); i += 3) {
            // Swaps the first and third byte of each pixel, turning the stored blue, green, red
            // into red, green, blue.
            row[i] = src[i + 2];
            row[i + 1] = src[i + 1];
            row[i + 2] = src[i];
        }
        topDownRgb.Update(row.data(), row.size());
    }
    EXPECT_EQ(topDownRgb.HexDigest(), "9c617fef8419b07f3b667154194723bc");

    struct Sample {
        int x, y;
        PixelColor rgb;
    };
    // The four corners and a point near the centre, with y from the bottom, so (0, 2999) is the
    // top left pixel. When a checksum differs, these help to tell a flipped picture or swapped
    // channels from small differences in value.
    const Sample samples[] = {
        {0, 2999, MakeColor(1, 13, 29)},  {3999, 2999, MakeColor(0, 15, 38)},  {2000, 1499, MakeColor(121, 102, 72)},
        {0, 0, MakeColor(230, 191, 114)}, {3999, 0, MakeColor(242, 206, 130)},
    };
    for (const Sample& s : samples) EXPECT_EQ(pic.GetPixelColor(s.x, s.y), s.rgb) << s.x << "," << s.y;
}

TEST_F(JpegCorpusTest, WriterReproducesTheReferenceFiles) {
    CPicture input;
    const std::string inputPath = JpegDir() + "/testorig-input.bmp";
    ASSERT_TRUE(input.Load(inputPath.c_str(), kFormatBmp)) << input.LastError();
    // Resolution and quality both affect the bytes written, so they are confirmed before the files
    // are compared.
    ASSERT_EQ(input.GetXDpi(), 96);
    ASSERT_EQ(input.GetJpegQuality(), 90);

    // An array and not a literal, because mkdtemp writes the final name into it.
    char dir[] = "/tmp/vexlor-jpegcorpus-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string out = std::string(dir) + "/out.jpg";

    ASSERT_TRUE(input.Save(out.c_str(), kFormatJpeg)) << input.LastError();
    const std::vector<uint8_t> written = ReadBytes(out);
    const std::vector<uint8_t> reference = ReadBytes(JpegDir() + "/reference/testorig-q90-96dpi.ref.jpg");
    // ReadBytes returns nothing for an unreadable file, and two empty results would compare equal.
    ASSERT_FALSE(reference.empty());
    EXPECT_TRUE(written == reference) << "written " << written.size() << " bytes, reference " << reference.size();

    input.SetJpegQuality(75);
    ASSERT_TRUE(input.Save(out.c_str(), kFormatJpeg)) << input.LastError();
    std::vector<uint8_t> q75 = ReadBytes(out);
    std::vector<uint8_t> original = ReadBytes(JpegDir() + "/testimgint.jpg");
    // Only the five density bytes may differ between the two files, so their lengths must agree
    // first.
    ASSERT_EQ(q75.size(), original.size());
    // Bytes 13-17: density unit and densities, 1 and 96 x 96 here, 0 and 1 x 1 there.
    const uint8_t density[5] = {1, 0, 96, 0, 96};
    EXPECT_EQ(std::memcmp(&q75[13], density, 5), 0);
    // The end of the range is exclusive: bytes 13 to 17 are taken over, after which the two files
    // must match completely.
    std::copy(original.begin() + 13, original.begin() + 18, q75.begin() + 13);
    EXPECT_TRUE(q75 == original);

    // rmdir removes only an empty folder, so the file has to go first.
    std::remove(out.c_str());
    rmdir(dir);
}

}  // namespace
