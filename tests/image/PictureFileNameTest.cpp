// SPDX-License-Identifier: MIT
// The file-name rule shared by the gallery, export and the command line.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "image/PictureFileName.h"
#include "image/PictureTypes.h"

// Runs a table of paths through PictureFormatForName, then sends ExtensionForFormat's answers back
// through it. What follows the last dot decides, so "out.bmp.txt" has no known format, and a dot
// in a folder name, as in "dir.jpg/out", must not be taken for the file's own.
TEST(PictureFileName, FollowsTheLastExtensionWithoutRegardToCase) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"a.bmp", kFormatBmp},
        {"A.BMP", kFormatBmp},
        {"x.JpG", kFormatJpeg},
        {"x.jpeg", kFormatJpeg},
        {"d/x.JPEG", kFormatJpeg},
        {".bmp", kFormatBmp},
        {"p.png", kFormatPng},
        {"P.PnG", kFormatPng},
        {"/x/相片.png", kFormatPng},
        {"out", kFormatNone},
        {"out.", kFormatNone},
        {"out.gif", kFormatNone},
        {"out.bmp.txt", kFormatNone},
        {"dir.jpg/out", kFormatNone},
        {"out.bmpx", kFormatNone},
        {"out.jp", kFormatNone},
        {"photo.jpe", kFormatNone},
        {"photo.jfif", kFormatNone},
        {"x.apng", kFormatNone},
        {"", kFormatNone},
        // No dot at all: the whole name is the extension.
        {"png", kFormatPng},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(PictureFormatForName(path), type) << path;
}

TEST(PictureFileName, ExtensionsOfTheFormatsItKnows) {
    // Each of these formats must be reached again from the extension it reports, or the two
    // lookups have drifted apart.
    for (uint32_t format : {kFormatJpeg, kFormatBmp, kFormatPng})
        EXPECT_EQ(PictureFormatForName(std::string("x.") + ExtensionForFormat(format)), format);
    EXPECT_STREQ(ExtensionForFormat(kFormatGif), "");
}
