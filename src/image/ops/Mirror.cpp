// SPDX-License-Identifier: MIT
// CPicture::Mirror: reverses the picture left to right.
//
// Each row is reversed inside the picture's own block, which gives the same
// pixels and fields as building a reversed copy, without a second block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "image/Picture.h"
#include "image/ops/PixelAccess.h"

bool CPicture::Mirror() {
    if (!IsValid()) return false;

    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    const uint32_t bpp = GetBpp();
    std::vector<uint8_t> spare(bpp < 8 ? GetStride() : 0);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = GetRow(y);
        if (bpp == 24) {
            // Whole pixels change places; their bytes stay blue, green, red.
            uint8_t* a = row;
            uint8_t* b = row + (static_cast<size_t>(width) - 1) * 3;
            for (; a < b; a += 3, b -= 3) {
                std::swap(a[0], b[0]);
                std::swap(a[1], b[1]);
                std::swap(a[2], b[2]);
            }
        } else if (bpp == 8) {
            std::reverse(row, row + width);
        } else {
            std::memcpy(spare.data(), row, spare.size());
            for (uint32_t x = 0; x < width; ++x)
                pixelrow::WriteIndex(row, x, bpp, pixelrow::ReadIndex(spare.data(), width - 1 - x, bpp));
        }
    }
    AlphaMirror();
    return true;
}
