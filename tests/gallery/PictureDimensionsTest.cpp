// SPDX-License-Identifier: MIT
// Sizes from headers alone, as the strip's hints show them: the size a
// picture stands at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/PictureDimensions.h"
#include "image/ByteStream.h"
#include "image/support/PhoneFormatFixtures.h"
#include "image/support/ScratchFolder.h"
#include "image/support/TestPictures.h"

namespace {

// Writes one 33 x 21 pattern picture in several formats and checks the width and height that
// ReadPictureDimensions reports for each file. A last file, cut off inside its first box, must be
// refused.
TEST(PictureDimensions, PhoneFormatsGiveTheSizeTheyStandAt) {
    ScratchFolder folder;
    CPicture picture;
    MakePatternPicture(picture, 33, 21, 24);
    // The quarter turn is recorded in the file, so the reported sides must swap: 33 x 21 becomes
    // 21 x 33. Unequal sides make a missed turn visible.
    fixtures::HeifOptions turned;
    turned.orientation = heif_orientation_rotate_90_cw;
    CMemStream jpeg;
    ASSERT_TRUE(picture.Encode(jpeg, kFormatJpeg));
    const struct {
        std::string path;
        uint32_t width, height;
    } cases[] = {
        {folder.WriteBytes("a.webp", fixtures::EncodeWebp(picture)), 33, 21},
        {folder.WriteBytes("b.heic", fixtures::EncodeHeic(picture)), 33, 21},
        {folder.WriteBytes("c.heic", fixtures::EncodeHeic(picture, turned)), 21, 33},
        {folder.WriteBytes("d.jpg", jpeg.Data()), 33, 21},
    };
    for (const auto& c : cases) {
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(ReadPictureDimensions(c.path, width, height)) << c.path;
        EXPECT_EQ(width, c.width) << c.path;
        EXPECT_EQ(height, c.height) << c.path;
    }
    uint32_t width = 0, height = 0;
    // The first box declares 24 bytes but only 12 are written, so no size can be found.
    EXPECT_FALSE(ReadPictureDimensions(folder.WriteBytes("e.heic", std::vector<uint8_t>{0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'}),
                                       width, height));
}

}  // namespace
