// SPDX-License-Identifier: MIT
// The five border styles drawn at run time, at sizes without a built-in
// picture: each lies on the edges and leaves the middle to the photo, the
// shortcuts of the drawing change no pixel, and no size is too odd to draw.
// (That each equals its built-in picture at the preset sizes is checked in
// tests/session/BuiltInDecorationsTest.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/decorations/BorderStyles.h"
#include "image/decorations/DecorationPicture.h"

namespace {

std::string Named(int style, int width, int height) {
    return "style " + std::to_string(style + 1) + " at " + std::to_string(width) + "x" + std::to_string(height);
}

class BorderStyleTest : public ::testing::TestWithParam<int> {};

// At 1080 x 2400 the middle half in both directions is transparent, and
// each of the four edges carries the border along most of its length.
TEST_P(BorderStyleTest, LiesOnTheEdgesOnly) {
    const int style = GetParam(), w = 1080, h = 2400;
    SCOPED_TRACE(Named(style, w, h));
    const std::unique_ptr<CPicture> border = DrawBorderPicture(style, w, h);
    ASSERT_TRUE(border->IsValid()) << border->LastError();
    ASSERT_EQ(border->GetWidth(), static_cast<uint32_t>(w));
    ASSERT_EQ(border->GetHeight(), static_cast<uint32_t>(h));
    EXPECT_EQ(border->GetBpp(), style == 0 ? 4u : 8u);
    ASSERT_EQ(border->TransparentIndex(), 0);

    int opaqueInMiddle = 0;
    for (int y = h / 4; y < h - h / 4; ++y)
        for (int x = w / 4; x < w - w / 4; ++x) opaqueInMiddle += !border->IsTransparent(x, y);
    EXPECT_EQ(opaqueInMiddle, 0);

    // Rows (or columns) within a tenth of the shorter side of each edge that
    // hold an opaque pixel: nearly all of them along every edge.
    const int band = std::min(w, h) / 10;
    auto opaqueAcross = [&](bool column, int at, bool fromFar) {
        for (int k = 0; k < band; ++k) {
            const int d = fromFar ? (column ? w : h) - 1 - k : k;
            if (!border->IsTransparent(column ? d : at, column ? at : d)) return true;
        }
        return false;
    };
    for (const bool column : {false, true})
        for (const bool far : {false, true}) {
            const int length = column ? h : w;
            int covered = 0;
            for (int at = 0; at < length; ++at) covered += opaqueAcross(column, at, far);
            EXPECT_GT(covered, length * 9 / 10) << (column ? "left/right" : "top/bottom") << (far ? " far" : " near");
        }
}

// The drawing passes over the blocks of samples a shape cannot reach and
// draws band by band; looking at every sample in one piece gives the same
// picture, upright and on its side, and so small that the border's parts
// cross each other; and at a size drawn with 2 x 2 samples a pixel, where
// a shape is painted once per pixel.
TEST_P(BorderStyleTest, ShortcutsChangeNoPixel) {
    const int style = GetParam();
    for (const auto& [w, h] : {std::pair{300, 560}, std::pair{560, 300}, std::pair{11, 90},
                               std::pair{decoration::kFineSamplingBelow, 530}}) {
        SCOPED_TRACE(Named(style, w, h));
        const decoration::Drawing draw = [style](decoration::Canvas& cv) { decoration::DrawBorderStyle(style, cv); };
        CPicture fast, everySample;
        const int bits = decoration::BorderStyleBits(style);
        ASSERT_TRUE(decoration::DrawPicture(w, h, bits, draw, fast));
        ASSERT_TRUE(decoration::DrawPicture(w, h, bits, draw, everySample, true));
        for (uint32_t i = 0; i < (1u << bits); ++i)
            ASSERT_EQ(fast.GetPaletteColor(i), everySample.GetPaletteColor(i)) << "entry " << i;
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) differ += fast.GetPixelIndex(x, y) != everySample.GetPixelIndex(x, y);
        EXPECT_EQ(differ, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, BorderStyleTest, ::testing::Range(0, kBorderStyleCount));

// Every size a screen may have is drawn: the smallest, thin strips either
// way, and a side at the largest (65536 samples across; the lace and the
// garland, thousands of scallops and leaves along it, are left out there
// for their time alone).
TEST(BorderStyles, EverySizeIsDrawn) {
    const struct {
        int w, h;
        std::vector<int> styles;
    } sizes[] = {{1, 1, {0, 1, 2, 3, 4}}, {2, 700, {0, 1, 2, 3, 4}}, {700, 3, {0, 1, 2, 3, 4}}, {16384, 9, {0, 1, 3}}};
    for (const auto& s : sizes)
        for (int style : s.styles) {
            SCOPED_TRACE(Named(style, s.w, s.h));
            const std::unique_ptr<CPicture> border = DrawBorderPicture(style, s.w, s.h);
            ASSERT_TRUE(border->IsValid()) << border->LastError();
            EXPECT_EQ(border->GetWidth(), static_cast<uint32_t>(s.w));
            EXPECT_EQ(border->GetHeight(), static_cast<uint32_t>(s.h));
        }
    EXPECT_FALSE(DrawBorderPicture(kBorderStyleCount, 100, 100)->IsValid());
    EXPECT_FALSE(DrawBorderPicture(-1, 100, 100)->IsValid());
}

}  // namespace
