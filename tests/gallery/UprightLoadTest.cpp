// SPDX-License-Identifier: MIT
// A gallery load stands a camera JPEG upright by the orientation its own
// bytes record, whatever its name or source, and a turned JPEG is sampled
// while it is decoded: the same picture as reading it whole, turning it and
// resampling, without ever holding the full-size picture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gallery/Thumbnail.h"
#include "image/ExifOrientation.h"
#include "image/Picture.h"
#include "image/support/ExifFixtures.h"
#include "image/support/ScratchFolder.h"

namespace {

// Grain on a slope: every row and column differs, so a neighbour sampled by
// mistake shows.
void MakeGrain(CPicture& pic, uint32_t width, uint32_t height) {
    ASSERT_NE(pic.Create(width, height, 24, 0), nullptr);
    uint32_t seed = 777;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = pic.GetRow(y);
        for (uint32_t i = 0; i < width * 3; ++i) {
            seed = seed * 1103515245u + 12345u;
            row[i] = static_cast<uint8_t>((i * 5 + y * 3) / 2 + ((seed >> 16) & 63));
        }
    }
}

// The stored picture saved as a JPEG whose EXIF data records `orientation`.
std::string WriteTurnedJpeg(const ScratchFolder& folder, const std::string& name, uint32_t width, uint32_t height,
                            int orientation) {
    CPicture pic;
    MakeGrain(pic, width, height);
    const std::string path = folder.path + name;
    EXPECT_TRUE(pic.Save(path.c_str(), kFormatJpeg)) << pic.LastError();
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::vector<uint8_t> tagged = exiftest::WithOrientation(plain, orientation);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(tagged.data()), static_cast<std::streamsize>(tagged.size()));
    return path;
}

// Two thirds of each side of the picture it is shown, rounded down.
bool TwoThirds(uint32_t width, uint32_t height, int32_t& newWidth, int32_t& newHeight) {
    newWidth = static_cast<int32_t>(width * 2 / 3);
    newHeight = static_cast<int32_t>(height * 2 / 3);
    return true;
}

// What the load must equal: the whole picture read, turned upright by the
// orientation, then resampled by nearest pixel.
void ReadTurnResample(const std::string& path, int orientation, ResampleRule rule, CPicture& out) {
    ASSERT_TRUE(out.Load(path.c_str(), kFormatJpeg)) << out.LastError();
    ASSERT_EQ(out.GetExifOrientation(), orientation);
    ASSERT_TRUE(AutoOrient(out, orientation));
    int32_t w = 0, h = 0;
    if (rule && rule(out.GetWidth(), out.GetHeight(), w, h)) {
        ASSERT_TRUE(out.Resample(w, h, ResampleMode::kNearest));
    }
}

void ExpectSamePixels(const CPicture& expected, const CPicture& actual) {
    ASSERT_TRUE(actual.IsValid()) << actual.LastError();
    ASSERT_EQ(actual.GetWidth(), expected.GetWidth());
    ASSERT_EQ(actual.GetHeight(), expected.GetHeight());
    ASSERT_EQ(actual.GetBpp(), expected.GetBpp());
    for (uint32_t y = 0; y < expected.GetHeight(); ++y)
        ASSERT_EQ(std::memcmp(expected.GetRow(y), actual.GetRow(y), expected.GetWidth() * 3), 0) << "row " << y;
}

class UprightLoad : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("VEXLOR_MAX_PICTURE_MB"); }
    ScratchFolder folder;
};

TEST_F(UprightLoad, EveryOrientationSampledWhileDecodingEqualsTurningTheWholePicture) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        // Odd sides, so that a mirrored sampling that is not the upright
        // picture's picks other rows or columns.
        const std::string path =
            WriteTurnedJpeg(folder, "o" + std::to_string(orientation) + ".jpg", 61, 37, orientation);
        for (ResampleRule rule : {ResampleRule(nullptr), ResampleRule(TwoThirds)}) {
            CPicture expected;
            ReadTurnResample(path, orientation, rule, expected);
            const std::unique_ptr<CPicture> loaded = LoadGalleryPicture(path, rule);
            ExpectSamePixels(expected, *loaded);
            EXPECT_EQ(loaded->GetExifOrientation(), 1);
        }
    }
}

// The orientation comes from the bytes: a turned JPEG named .png or .bmp, or
// with no known ending at all, stands upright like one named .jpg.
TEST_F(UprightLoad, TheContentNotTheNameDecides) {
    const std::string jpg = folder.path + "camera.jpg";
    exiftest::WriteCameraJpeg(jpg, 6);
    for (const char* name : {"camera.png", "camera.bmp", "camera.dat"}) {
        const std::string other = folder.path + name;
        std::filesystem::copy_file(jpg, other);
        EXPECT_TRUE(exiftest::ShowsUpright(*LoadGalleryPicture(other))) << name;
    }
    EXPECT_TRUE(exiftest::ShowsUpright(*LoadGalleryPicture(jpg)));
}

// Under a limit the full-size picture would pass, the turned photo still
// loads at the size asked for, and its thumbnail too: neither the whole
// picture nor its turned copy is ever made.
TEST_F(UprightLoad, ATurnedPhotoCostsNoMoreThanAnUprightOne) {
    const std::string path = WriteTurnedJpeg(folder, "giant.jpg", 1600, 1200, 6);  // 5.5 MB in full
    CPicture expected;
    ReadTurnResample(path, 6, TwoThirds, expected);
    setenv("VEXLOR_MAX_PICTURE_MB", "4", 1);
    CPicture whole;
    ASSERT_FALSE(whole.Load(path.c_str(), kFormatJpeg));  // the limit holds
    ExpectSamePixels(expected, *LoadGalleryPicture(path, TwoThirds));
    const std::unique_ptr<CPicture> thumbnail = MakeThumbnail(path);
    ASSERT_TRUE(thumbnail->IsValid()) << thumbnail->LastError();
    EXPECT_EQ(thumbnail->GetWidth(), 75u);  // upright: 1200 x 1600
    EXPECT_EQ(thumbnail->GetHeight(), 100u);
}

}  // namespace
