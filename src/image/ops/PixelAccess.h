// SPDX-License-Identifier: MIT
// Row-level helpers for the picture operations that walk pixel rows
// directly instead of going through GetPixelIndex/SetPixelIndex. They follow
// the row encoding of a picture: 8 bits one index per byte, 4 bits two per
// byte with the even column in the high nibble, 1 bit eight per byte with
// the lowest column in the most significant bit.
#pragma once

#include <cstdint>
#include <cstring>

#include "image/PictureTypes.h"

namespace pixelrow {

inline uint8_t ReadIndex(const uint8_t* row, uint32_t x, uint32_t bpp) {
    switch (bpp) {
        case 8: return row[x];
        case 4: return (x & 1) ? static_cast<uint8_t>(row[x >> 1] & 0x0F) : static_cast<uint8_t>(row[x >> 1] >> 4);
        case 1: return static_cast<uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
        default: return 0;
    }
}

inline void WriteIndex(uint8_t* row, uint32_t x, uint32_t bpp, uint8_t index) {
    switch (bpp) {
        case 8: row[x] = index; break;
        case 4: {
            uint8_t& b = row[x >> 1];
            if (x & 1)
                b = static_cast<uint8_t>((b & 0xF0) | (index & 0x0F));
            else
                b = static_cast<uint8_t>((b & 0x0F) | ((index & 0x0F) << 4));
            break;
        }
        case 1: {
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
            uint8_t& b = row[x >> 3];
            b = (index & 1) ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
            break;
        }
        default: break;
    }
}

// Bytes a row of `width` pixels actually uses (the last one possibly only
// in part).
inline uint32_t UsedBytes(uint32_t width, uint32_t bpp) {
    return static_cast<uint32_t>((static_cast<uint64_t>(width) * bpp + 7) / 8);
}

// Pixel bytes the operations leave untouched would otherwise keep whatever
// the allocation held; zeroing the padding keeps written files reproducible.
inline void ZeroPadding(uint8_t* row, uint32_t width, uint32_t bpp, uint32_t stride) {
    const uint32_t used = UsedBytes(width, bpp);
    if (used < stride) std::memset(row + used, 0, stride - used);
}

// The three colour bytes of a palette entry or a true-colour pixel as one
// number, for exact-match lookups (the reserved byte plays no part).
inline uint32_t ColorKey(const PixelColor& c) {
    return static_cast<uint32_t>(c.blue) | (static_cast<uint32_t>(c.green) << 8) | (static_cast<uint32_t>(c.red) << 16);
}

// For every entry i of a palette of n colours (n <= 256): the first entry
// holding the same blue, green and red. This is what a nearest-colour search
// over the same palette answers for each of its own colours (distance 0,
// first exact match wins), so pixels can be mapped per entry instead of per
// pixel.
inline void FirstIndexOfEachColor(const PixelColor* palette, uint32_t n, uint8_t* out) {
    // Open addressing over 512 slots: at most 256 keys, so it never fills.
    uint32_t keys[512];
    int16_t values[512];
    for (int16_t& v : values) v = -1;
    for (uint32_t i = 0; i < n && i < 256; ++i) {
        const uint32_t key = ColorKey(palette[i]);
        uint32_t slot = (key * 2654435761u) >> 23;
        while (values[slot] >= 0 && keys[slot] != key) slot = (slot + 1) & 511;
        if (values[slot] < 0) {
            keys[slot] = key;
            values[slot] = static_cast<int16_t>(i);
        }
        out[i] = static_cast<uint8_t>(values[slot]);
    }
}

}  // namespace pixelrow
