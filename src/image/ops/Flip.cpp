// SPDX-License-Identifier: MIT
// CPicture::Flip: turns the picture upside down.
//
// The rows are exchanged inside the picture's own block. That gives exactly
// the picture a fresh copy with the rows in reverse order would, fields
// included, but needs no second block: on large pictures the fresh pages of
// a new block cost more than the copying itself, and nothing can fail.
#include <cstring>
#include <vector>

#include "image/Picture.h"

bool CPicture::Flip() {
    if (!IsValid()) return false;

    // Whole rows, padding included: the bytes of a row do not change.
    const uint32_t height = GetHeight();
    const size_t stride = GetStride();
    std::vector<uint8_t> spare(stride);
    for (uint32_t y = 0, z = height - 1; y < z; ++y, --z) {
        uint8_t* low = GetRow(y);
        uint8_t* high = GetRow(z);
        std::memcpy(spare.data(), low, stride);
        std::memcpy(low, high, stride);
        std::memcpy(high, spare.data(), stride);
    }
    AlphaFlip();
    return true;
}
