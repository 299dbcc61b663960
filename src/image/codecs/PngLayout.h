// SPDX-License-Identifier: MIT
// How the PNG reader lays out each kind of PNG file in a picture: the
// picture's bit depth, the form of the rows the library hands over, and the
// library transformations that produce them. A pure function of the file's
// header, so the whole plan can be checked without a file.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PngRowLayout {
    kDirect,      // the library's rows are the picture's rows
    kWiden2,      // one byte per 2-bit sample, packed here into nibbles
    kSplitAlpha,  // blue, green, red, alpha: colour to the rows, alpha aside
};

struct PngLayoutPlan {
    bool supported = false;  // false: a colour type the reader does not know
    int bpp = 24;            // the picture's bit depth
    PngRowLayout layout = PngRowLayout::kDirect;
    bool compose = false;      // transparency composed over a background
    bool grayPalette = false;  // a grey ramp as the palette
    bool grayToRgb = false;    // grey samples widened to colour
};

// colorType and depth as in the file's header (PNG colour types 0, 2, 3, 4,
// 6); hasTrns: the file has a tRNS chunk.
PngLayoutPlan PlanPngLayout(int colorType, int depth, bool hasTrns);

// The bytes of one row the library must hand over for the plan.
size_t PlannedPngRowBytes(const PngLayoutPlan& plan, uint32_t width);
