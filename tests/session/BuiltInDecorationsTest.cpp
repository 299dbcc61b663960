// SPDX-License-Identifier: MIT
// The built-in decorations compiled into the program: every entry of the
// decoration list finds its picture, and the pictures are what the list
// promises (size, colours, transparency) and let the photo through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/GifWriter.h"
#include "image/decorations/BorderStyles.h"
#include "resources/Resources.h"
#include "session/Decorations.h"

namespace {

struct Expected {
    int number = 0;
    std::string text;
    uint32_t width = 0;
    uint32_t height = 0;
    bool border = false;
    uint32_t bpp = 0;  // 0: any palette depth
};

// What the list entry says about its picture. Border texts end in the size,
// "<w>×<h>"; the ornaments have fixed sizes.
Expected FromEntry(const BorderListEntry& entry) {
    Expected e;
    e.number = std::atoi(entry.data.c_str());
    e.text = entry.text;
    if (e.number == 256) e.width = 149, e.height = 57;
    if (e.number == 257) e.width = 57, e.height = 33;
    if (e.number == 258) e.width = 173, e.height = 212;
    const size_t times = entry.text.find("×");
    if (times != std::string::npos) {
        const size_t start = entry.text.rfind(' ', times) + 1;
        e.width = static_cast<uint32_t>(std::atoi(entry.text.substr(start, times - start).c_str()));
        e.height = static_cast<uint32_t>(std::atoi(entry.text.c_str() + times + std::strlen("×")));
        e.border = true;
        e.bpp = entry.text.rfind("边框一", 0) == 0 ? 4 : 8;
    }
    return e;
}

std::vector<Expected> BuiltIns() {
    std::vector<Expected> out;
    for (const BorderListEntry& entry : BorderList())
        if (!entry.data.empty()) out.push_back(FromEntry(entry));
    return out;
}

bool DecodeResource(int number, CPicture& picture) {
    const ResourceData data = FindResource(number, "GifFrame");
    if (!data) return false;
    CMemStream stream(data.bytes, data.size);
    return picture.Decode(stream, kFormatGif);
}

}  // namespace

TEST(BuiltInDecorations, ListCoversFiveStylesInSeventeenSizesAndThreeOrnaments) {
    const std::vector<Expected> all = BuiltIns();
    ASSERT_EQ(all.size(), 88u);
    int borders = 0;
    for (const Expected& e : all) borders += e.border;
    EXPECT_EQ(borders, 85);
    for (const Expected& e : all) EXPECT_GT(e.width * e.height, 0u) << e.text;
}

TEST(BuiltInDecorations, EveryResourceIsAGif89aOfItsSizeDepthAndTransparency) {
    for (const Expected& e : BuiltIns()) {
        SCOPED_TRACE(e.text + " (" + std::to_string(e.number) + ")");
        const ResourceData data = FindResource(e.number, "GifFrame");
        ASSERT_TRUE(data);
        ASSERT_GT(data.size, 13u);
        EXPECT_EQ(std::memcmp(data.bytes, "GIF89a", 6), 0);
        EXPECT_NE(data.bytes[10] & 0x80, 0) << "no global colour table";
        // The logical screen is the picture's size too (little-endian words).
        EXPECT_EQ(data.bytes[6] | data.bytes[7] << 8, static_cast<int>(e.width));
        EXPECT_EQ(data.bytes[8] | data.bytes[9] << 8, static_cast<int>(e.height));

        CPicture picture;
        ASSERT_TRUE(DecodeResource(e.number, picture)) << picture.LastError();
        EXPECT_EQ(picture.GetWidth(), e.width);
        EXPECT_EQ(picture.GetHeight(), e.height);
        if (e.bpp) {
            EXPECT_EQ(picture.GetBpp(), e.bpp);
        }
        EXPECT_LE(picture.GetBpp(), 8u);
        EXPECT_NE(picture.TransparentIndex(), -1);
    }
}

TEST(BuiltInDecorations, GlobalTableHasSixteenColoursForStyleOneOnly) {
    for (const Expected& e : BuiltIns()) {
        if (!e.border) continue;
        const ResourceData data = FindResource(e.number, "GifFrame");
        ASSERT_TRUE(data) << e.text;
        const int entries = 2 << (data.bytes[10] & 7);
        EXPECT_EQ(entries, e.bpp == 4 ? 16 : 256) << e.text;
    }
}

// Laid over a picture of its own size at (0, 0), a border keeps the whole
// middle of the picture (half the width and height around the centre) and
// paints something in the outer band.
TEST(BuiltInDecorations, BordersLetThePictureThroughTheMiddleAndDrawTheEdge) {
    const PixelColor photo = MakeColor(12, 200, 34);
    for (const Expected& e : BuiltIns()) {
        if (!e.border) continue;
        SCOPED_TRACE(e.text);
        CPicture border;
        ASSERT_TRUE(DecodeResource(e.number, border));
        const int64_t w = e.width, h = e.height;
        EXPECT_TRUE(border.IsTransparent(w / 2, h / 2));

        CPicture preview;
        ASSERT_NE(preview.Create(w, h, 24), nullptr);
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) preview.SetPixelColor(x, y, photo);
        preview.Mix(border, MixMode::kPaste, 0, 0, false);

        int changedInMiddle = 0, paintedInBand = 0, wrongColour = 0;
        const int64_t band = std::min(w, h) / 8;
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) {
                const PixelColor c = preview.GetPixelColor(x, y, false);
                const bool middle = x >= w / 4 && x < w - w / 4 && y >= h / 4 && y < h - h / 4;
                if (middle && c != photo) ++changedInMiddle;
                const bool inBand = x < band || y < band || x >= w - band || y >= h - band;
                if (inBand && c != photo) ++paintedInBand;
                // Opaque border pixels come through exactly in their palette colour.
                if (!border.IsTransparent(x, y)) {
                    PixelColor expected = border.GetPixelColor(x, y, false);
                    expected.reserved = c.reserved;
                    if (c != expected) ++wrongColour;
                } else if (c != photo) {
                    ++wrongColour;
                }
            }
        EXPECT_EQ(changedInMiddle, 0);
        EXPECT_GT(paintedInBand, static_cast<int>(2 * (w + h)));
        EXPECT_EQ(wrongColour, 0);
    }
}

TEST(BuiltInDecorations, OrnamentsHaveTransparentAndOpaquePixels) {
    for (int number : {256, 257, 258}) {
        CPicture ornament;
        ASSERT_TRUE(DecodeResource(number, ornament)) << number;
        int transparent = 0;
        const int64_t w = ornament.GetWidth(), h = ornament.GetHeight();
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) transparent += ornament.IsTransparent(x, y);
        EXPECT_GT(transparent, 0) << number;
        EXPECT_LT(transparent, w * h) << number;
    }
}

// The built-in borders are the styles drawn at their sizes: written as the
// generator (tools/decorations) writes them, each drawing is byte for byte
// the picture compiled into the program. One test per style, so that the
// styles run side by side.
class BuiltInBorderStyle : public ::testing::TestWithParam<int> {};

TEST_P(BuiltInBorderStyle, IsTheStyleDrawnAtEachPresetSize) {
    const int style = GetParam();
    for (int size = 0; size < kBorderSizeCount; ++size) {
        SCOPED_TRACE(std::string(kBorderStyles[style]) + "  " + kBorderSizes[size].text);
        std::unique_ptr<CPicture> drawn = DrawBorderPicture(style, kBorderSizes[size].width, kBorderSizes[size].height);
        ASSERT_TRUE(drawn->IsValid()) << drawn->LastError();
        CMemStream encoded;
        ASSERT_TRUE(WriteGif(encoded, *drawn)) << drawn->LastError();
        const ResourceData data = FindResource(BuiltInBorderNumber(style, size), "GifFrame");
        ASSERT_TRUE(data);
        EXPECT_TRUE(encoded.Data() == std::vector<uint8_t>(data.bytes, data.bytes + data.size));
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, BuiltInBorderStyle, ::testing::Range(0, kBorderStyleCount));
