// SPDX-License-Identifier: MIT
// EXIF orientation: read from camera-style JPEG files, and the turn that
// stands each of the eight stored pictures upright.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "image/ExifOrientation.h"
#include "image/support/ExifFixtures.h"

namespace {

class ExifOrientation : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/vexlor-exif-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = std::string(name) + "/";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

TEST_F(ExifOrientation, EachOfTheEightStandsUpright) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string path = dir + "o" + std::to_string(orientation) + ".jpg";
        exiftest::WriteCameraJpeg(path, orientation);
        CPicture pic(path.c_str(), kFormatJpeg);
        ASSERT_TRUE(pic.IsValid()) << pic.LastError();
        EXPECT_EQ(pic.GetExifOrientation(), orientation);
        EXPECT_EQ(orientation == 1, exiftest::ShowsUpright(pic).operator bool());
        ASSERT_TRUE(AutoOrient(pic, orientation));
        EXPECT_TRUE(exiftest::ShowsUpright(pic));
    }
}

TEST_F(ExifOrientation, FilesWithoutAUsableOrientationCountAsUpright) {
    CPicture pic;
    exiftest::MakeStoredPicture(pic, 1);
    const std::string plain = dir + "plain.jpg", bmp = dir + "plain.bmp";
    ASSERT_TRUE(pic.Save(plain.c_str(), kFormatJpeg));
    ASSERT_TRUE(pic.Save(bmp.c_str(), kFormatBmp));
    const std::string invalid = dir + "nine.jpg";
    exiftest::WriteCameraJpeg(invalid, 9);
    for (const std::string& path : {plain, bmp, invalid}) {
        // Read into a picture that held a turned photo before: the new file's
        // own orientation counts.
        CPicture read;
        exiftest::WriteCameraJpeg(dir + "six.jpg", 6);
        ASSERT_TRUE(read.Load((dir + "six.jpg").c_str(), kFormatJpeg));
        ASSERT_TRUE(read.Load(path.c_str(), kFormatNone)) << path;
        EXPECT_EQ(read.GetExifOrientation(), 1) << path;
    }
    // Out-of-range values change nothing.
    CPicture copy;
    copy.Copy(pic, true, true);
    EXPECT_TRUE(AutoOrient(copy, 9));
    EXPECT_TRUE(exiftest::ShowsUpright(copy));
}

}  // namespace
