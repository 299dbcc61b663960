// SPDX-License-Identifier: MIT
// Resampling while a JPEG is read gives the very picture that reading it in
// full and resampling by nearest pixel gives: pixels, padding and fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/PictureFit.h"
#include "image/codecs/Codecs.h"

namespace {

int32_t g_width = 0, g_height = 0;  // the size the rule below asks for

bool FixedSize(uint32_t, uint32_t, int32_t& newWidth, int32_t& newHeight) {
    newWidth = g_width;
    newHeight = g_height;
    return true;
}

bool KeepSize(uint32_t, uint32_t, int32_t&, int32_t&) { return false; }

// Grain on a slope, so that every source row and column differs and a
// neighbouring row or column sampled by mistake shows.
std::string WriteNoisyJpeg(uint32_t width, uint32_t height, uint32_t bpp, const std::string& name) {
    CPicture pic;
    EXPECT_NE(pic.Create(width, height, bpp, 0), nullptr);
    if (bpp == 8) pic.SetGrayPalette();
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = pic.GetRow(y);
        for (uint32_t i = 0; i < width * (bpp / 8); ++i) {
            seed = seed * 1103515245u + 12345u;
            row[i] = static_cast<uint8_t>((i * 7 + y * 3) / 2 + ((seed >> 16) & 63));
        }
    }
    pic.SetXDpi(300);
    pic.SetYDpi(150);
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(pic.Save(path.c_str(), kFormatJpeg)) << pic.LastError();
    return path;
}

// A full-size decode leaves the row padding as the allocation held it, so
// pictures that were not resampled are compared without it.
void ExpectSamePicture(const CPicture& expected, const CPicture& actual, const std::string& what,
                       bool withPadding = true) {
    ASSERT_TRUE(actual.IsValid()) << what;
    ASSERT_EQ(expected.GetWidth(), actual.GetWidth()) << what;
    ASSERT_EQ(expected.GetHeight(), actual.GetHeight()) << what;
    ASSERT_EQ(expected.GetBpp(), actual.GetBpp()) << what;
    ASSERT_EQ(expected.GetBlockSize(), actual.GetBlockSize()) << what;
    if (withPadding) {
        // The block holds the header, the palette and every row with its padding.
        EXPECT_EQ(0, std::memcmp(expected.GetBlock(), actual.GetBlock(), expected.GetBlockSize())) << what;
    } else {
        EXPECT_EQ(0, std::memcmp(&expected.GetHeader(), &actual.GetHeader(), sizeof(DibHeader))) << what;
        const size_t used = static_cast<size_t>(expected.GetWidth()) * expected.GetBpp() / 8;
        for (uint32_t y = 0; y < expected.GetHeight(); ++y)
            ASSERT_EQ(0, std::memcmp(expected.GetRow(y), actual.GetRow(y), used)) << what << " row " << y;
    }
    EXPECT_EQ(expected.GetType(), actual.GetType()) << what;
    EXPECT_EQ(expected.GetXDpi(), actual.GetXDpi()) << what;
    EXPECT_EQ(expected.GetYDpi(), actual.GetYDpi()) << what;
    EXPECT_EQ(expected.GetJpegQuality(), actual.GetJpegQuality()) << what;
    EXPECT_STREQ(expected.LastError(), actual.LastError()) << what;
}

struct Case {
    uint32_t width, height, bpp;  // the file
    int32_t newWidth, newHeight;  // the resampled size
};

TEST(JpegResample, EqualsFullDecodeThenNearestResample) {
    const Case cases[] = {
        {640, 480, 24, 213, 160},                              // a third, as the editor fits a large photo
        {640, 480, 24, 100, 75},                               // a thumbnail
        {640, 480, 24, 639, 479},                              // one pixel less each way
        {401, 299, 24, 37, 299},                               // columns only, odd sizes
        {401, 299, 24, 401, 17},                               // rows only
        {401, 299, 24, 1, 1},     {33, 21, 24, 80, 50},        // enlarged: rows repeat
        {333, 250, 8, 111, 83},                                // grey
        {333, 250, 8, 700, 9},    {1200, 801, 24, 1198, 799},  // the 800 rule's near-miss sizes
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                                 std::to_string(c.bpp) + " to " + std::to_string(c.newWidth) + "x" +
                                 std::to_string(c.newHeight);
        const std::string path = WriteNoisyJpeg(c.width, c.height, c.bpp, "resample.jpg");
        CPicture expected;
        ASSERT_TRUE(expected.Load(path.c_str(), kFormatJpeg));
        ASSERT_TRUE(expected.Resample(c.newWidth, c.newHeight, ResampleMode::kNearest)) << what;

        g_width = c.newWidth;
        g_height = c.newHeight;
        CFileStream file;
        ASSERT_TRUE(file.Open(path.c_str(), "rb"));
        CPicture streamed;
        ASSERT_TRUE(ReadJpegResampled(file, streamed, FixedSize)) << what << ": " << streamed.LastError();
        ExpectSamePicture(expected, streamed, what + " (reader)");

        CPicture loaded;
        ASSERT_TRUE(LoadResampled(loaded, path.c_str(), kFormatJpeg, FixedSize)) << what;
        ExpectSamePicture(expected, loaded, what + " (load)");
        std::remove(path.c_str());
    }
}

// Sizes the resampling refuses, and a rule that keeps the size, leave the
// picture as a plain load gives it; other formats take the full path.
TEST(JpegResample, RefusedSizesAndOtherFormatsGiveThePlainLoad) {
    const std::string path = WriteNoisyJpeg(90, 60, 24, "plain.jpg");
    CPicture plain;
    ASSERT_TRUE(plain.Load(path.c_str(), kFormatJpeg));
    const int32_t sizes[][2] = {{0, 10}, {10, 0}, {-4, 10}, {90, 60}};
    for (const auto& s : sizes) {
        g_width = s[0];
        g_height = s[1];
        CPicture loaded;
        ASSERT_TRUE(LoadResampled(loaded, path.c_str(), kFormatJpeg, FixedSize));
        ExpectSamePicture(plain, loaded, std::to_string(s[0]) + "x" + std::to_string(s[1]), false);
    }
    CPicture kept;
    ASSERT_TRUE(LoadResampled(kept, path.c_str(), kFormatNone, KeepSize));
    ExpectSamePicture(plain, kept, "kept", false);

    const std::string bmp = ::testing::TempDir() + "plain.bmp";
    ASSERT_TRUE(plain.Save(bmp.c_str(), kFormatBmp));
    CPicture expected;
    ASSERT_TRUE(expected.Load(bmp.c_str(), kFormatBmp));
    ASSERT_TRUE(expected.Resample(30, 20, ResampleMode::kNearest));
    g_width = 30;
    g_height = 20;
    CPicture fromBmp;
    ASSERT_TRUE(LoadResampled(fromBmp, bmp.c_str(), kFormatBmp, FixedSize));
    ExpectSamePicture(expected, fromBmp, "bmp");

    CPicture missing;
    EXPECT_FALSE(LoadResampled(missing, (::testing::TempDir() + "no-such.jpg").c_str(), kFormatJpeg, FixedSize));
    EXPECT_FALSE(missing.IsValid());
    std::remove(path.c_str());
    std::remove(bmp.c_str());
}

// A file cut short decodes with the library's grey filling either way.
TEST(JpegResample, TruncatedFileMatchesTheFullPath) {
    const std::string path = WriteNoisyJpeg(320, 240, 24, "cut.jpg");
    std::vector<char> bytes;
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size() / 2, f);
    std::fclose(f);
    CPicture expected;
    ASSERT_TRUE(expected.Load(path.c_str(), kFormatJpeg));
    ASSERT_TRUE(expected.Resample(97, 71, ResampleMode::kNearest));
    g_width = 97;
    g_height = 71;
    CPicture loaded;
    ASSERT_TRUE(LoadResampled(loaded, path.c_str(), kFormatJpeg, FixedSize));
    ExpectSamePicture(expected, loaded, "truncated");
    std::remove(path.c_str());
}

}  // namespace

namespace {

// Decoding at a reduced DCT scale first gives a picture of the same size
// that looks the same: on a smooth picture every channel stays close to
// the exact resample.
TEST(JpegResample, ReducedScaleDecodeStaysCloseOnASmoothPicture) {
    const uint32_t sizes[][2] = {{1600, 1200}, {1200, 1600}, {801, 333}, {120, 40}};
    for (const auto& size : sizes) {
        CPicture pic;
        ASSERT_NE(pic.Create(size[0], size[1], 24, 0), nullptr);
        for (uint32_t y = 0; y < size[1]; ++y)
            for (uint32_t x = 0; x < size[0]; ++x)
                pic.SetPixelColor(
                    x, y,
                    MakeColor(static_cast<uint8_t>(x * 255 / size[0]), static_cast<uint8_t>(y * 255 / size[1]), 90));
        const std::string path = ::testing::TempDir() + "smooth.jpg";
        ASSERT_TRUE(pic.Save(path.c_str(), kFormatJpeg));
        const double r = static_cast<double>(size[0]) / size[1];
        g_width = r > 1 ? 100 : static_cast<int32_t>(r * 100);
        g_height = r > 1 ? static_cast<int32_t>(100 / r) : 100;
        CPicture exact, draft;
        ASSERT_TRUE(LoadResampled(exact, path.c_str(), kFormatJpeg, FixedSize));
        ASSERT_TRUE(LoadResampled(draft, path.c_str(), kFormatJpeg, FixedSize, 100));
        const std::string what = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        ASSERT_EQ(exact.GetWidth(), draft.GetWidth()) << what;
        ASSERT_EQ(exact.GetHeight(), draft.GetHeight()) << what;
        int worst = 0;
        for (uint32_t y = 0; y < exact.GetHeight(); ++y)
            for (uint32_t x = 0; x < exact.GetWidth() * 3; ++x)
                worst = std::max(worst, std::abs(exact.GetRow(y)[x] - draft.GetRow(y)[x]));
        EXPECT_LE(worst, 8) << what;
        std::remove(path.c_str());
    }
}

}  // namespace
