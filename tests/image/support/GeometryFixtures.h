// SPDX-License-Identifier: MIT
// Fixtures for the geometry and compositing tests: small pictures whose
// pixels are all different from their neighbours (no symmetry, so a wrong
// row or column shows), at any bit depth, and pixel-wise comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "image/Picture.h"

namespace geomtest {

constexpr uint32_t kAllDepths[] = {1, 4, 8, 24};

inline uint32_t Mix32(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// A picture whose every pixel is a hash of (x, y, seed). Palette pictures
// get distinct pseudo-random palette colours; a 1-bit picture's indices
// still follow no pattern.
inline void MakeNoisePicture(CPicture& pic, uint32_t width, uint32_t height, uint32_t bpp, uint32_t seed = 1) {
    ASSERT_NE(pic.Create(width, height, bpp, 0), nullptr);
    for (uint32_t i = 0; i < pic.GetNumColors(); ++i) {
        const uint32_t h = Mix32(i * 7919u + seed * 104729u + 17u);
        pic.SetPaletteColor(
            i, MakeColor(static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16)));
    }
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t h = Mix32(x * 73856093u ^ y * 19349663u ^ seed * 83492791u);
            if (bpp == 24)
                pic.SetPixelColor(
                    x, y,
                    MakeColor(static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16)));
            else
                pic.SetPixelIndex(x, y, static_cast<uint8_t>(h >> 3));
        }
}

// Gives the picture an alpha channel with a distinct value per pixel.
inline void AddNoiseAlpha(CPicture& pic, uint32_t seed = 5) {
    pic.AlphaCreate();
    for (uint32_t y = 0; y < pic.GetHeight(); ++y)
        for (uint32_t x = 0; x < pic.GetWidth(); ++x)
            pic.AlphaSet(x, y, static_cast<uint8_t>(Mix32(x * 31u + y * 1031u + seed)));
}

// What a pixel holds: the index of a palette picture, blue, green and red
// of a true-colour picture.
inline uint32_t PixelValue(const CPicture& pic, int64_t x, int64_t y) {
    if (pic.GetBpp() < 24) return pic.GetPixelIndex(x, y);
    const PixelColor c = pic.GetPixelColor(x, y, false);
    return c.blue | (c.green << 8) | (c.red << 16);
}

inline std::string Describe(const CPicture& pic) {
    return std::to_string(pic.GetWidth()) + "x" + std::to_string(pic.GetHeight()) + "@" + std::to_string(pic.GetBpp());
}

// Same size, depth, palette, pixels and alpha channel.
inline ::testing::AssertionResult SamePixels(const CPicture& a, const CPicture& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp())
        return ::testing::AssertionFailure() << Describe(a) << " vs " << Describe(b);
    for (uint32_t i = 0; i < a.GetNumColors(); ++i)
        if (a.GetPaletteColor(i) != b.GetPaletteColor(i))
            return ::testing::AssertionFailure() << "palette entry " << i << " differs";
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x)
            if (PixelValue(a, x, y) != PixelValue(b, x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") of " << Describe(a) << ": "
                                                     << PixelValue(a, x, y) << " vs " << PixelValue(b, x, y);
    if (a.HasAlpha() != b.HasAlpha()) return ::testing::AssertionFailure() << "alpha channel presence differs";
    if (a.HasAlpha())
        for (uint32_t y = 0; y < a.GetHeight(); ++y)
            for (uint32_t x = 0; x < a.GetWidth(); ++x)
                if (a.AlphaGet(x, y) != b.AlphaGet(x, y))
                    return ::testing::AssertionFailure() << "alpha at (" << x << ", " << y << ") differs";
    return ::testing::AssertionSuccess();
}

// Every padding byte of every row is zero, so written files do not depend
// on what the allocation held.
inline bool PaddingIsZero(const CPicture& pic) {
    const uint64_t usedBits = static_cast<uint64_t>(pic.GetWidth()) * pic.GetBpp();
    for (uint32_t y = 0; y < pic.GetHeight(); ++y) {
        const uint8_t* row = pic.GetRow(y);
        for (uint64_t bit = usedBits; bit < pic.GetStride() * 8ull; ++bit)
            if (row[bit / 8] & (0x80 >> (bit % 8))) return false;
    }
    return true;
}

}  // namespace geomtest
