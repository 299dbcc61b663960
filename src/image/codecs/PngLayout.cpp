// SPDX-License-Identifier: MIT
#include "image/codecs/PngLayout.h"

#include <png.h>

// Each case sets only the fields its colour type needs and leaves the rest at the PngLayoutPlan
// defaults.
PngLayoutPlan PlanPngLayout(int colorType, int depth, bool hasTrns) {
    PngLayoutPlan p;
    p.supported = true;
    switch (colorType) {
        case PNG_COLOR_TYPE_PALETTE:
            p.bpp = depth == 2 ? 4 : depth;
            p.layout = depth == 2 ? PngRowLayout::kWiden2 : PngRowLayout::kDirect;
            break;
        case PNG_COLOR_TYPE_GRAY:
            p.grayPalette = true;
            if (hasTrns) {
                p.compose = true;
                p.bpp = 8;
            } else {
                // Depth 16 comes out as 8 bits and depth 2 as 4; depths 1, 4 and 8 stay as they
                // are.
                p.bpp = depth == 2 ? 4 : (depth > 8 ? 8 : depth);
                p.layout = depth == 2 ? PngRowLayout::kWiden2 : PngRowLayout::kDirect;
            }
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            // Only 16-bit grey with alpha is expanded to RGB with its alpha split off; otherwise
            // it is composed into 8-bit grey.
            if (depth == 16) {
                p.layout = PngRowLayout::kSplitAlpha;
                p.grayToRgb = true;
            } else {
                p.grayPalette = true;
                p.compose = true;
                p.bpp = 8;
            }
            break;
        case PNG_COLOR_TYPE_RGB: p.compose = hasTrns; break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            if (depth == 8)
                p.layout = PngRowLayout::kSplitAlpha;
            else
                p.compose = true;
            break;
        default: p.supported = false; break;
    }
    return p;
}

size_t PlannedPngRowBytes(const PngLayoutPlan& plan, uint32_t width) {
    switch (plan.layout) {
        // Rounds up to whole bytes: 10 pixels at 1 bit give 17 / 8 = 2.
        case PngRowLayout::kDirect: return (static_cast<size_t>(width) * plan.bpp + 7) / 8;
        // One byte per pixel, although the plan says 4 bits: 10 pixels take 10 bytes, not 5.
        case PngRowLayout::kWiden2: return width;
        case PngRowLayout::kSplitAlpha: return static_cast<size_t>(width) * 4;
    }
    return 0;
}
