// SPDX-License-Identifier: MIT
// Random but reproducible pictures of every kind the pixel operations branch
// on (bit depth, grey or colour palette, transparency, alpha channel), and a
// comparison that names the first difference.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "image/Picture.h"

namespace fixtures {

struct Kind {
    uint32_t bpp;
    bool gray;         // grey palette (the identity ramp for 8 bits)
    bool transparent;  // transparent index set (and a transparent colour for 24 bits)
    bool alpha;        // alpha channel with varied opacity
};

inline std::string Describe(const Kind& k) {
    std::ostringstream s;
    s << k.bpp << "bpp" << (k.gray ? " grey" : "") << (k.transparent ? " transparent" : "")
      << (k.alpha ? " alpha" : "");
    return s.str();
}

// Every combination worth running an operation over.
inline std::vector<Kind> AllKinds() {
    std::vector<Kind> kinds;
    for (uint32_t bpp : {1u, 4u, 8u, 24u})
        for (bool gray : {false, true})
            for (bool transparent : {false, true})
                for (bool alpha : {false, true}) {
                    if (gray && bpp == 24) continue;
                    kinds.push_back({bpp, gray, transparent, alpha});
                }
    return kinds;
}

class Random {
public:
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
    uint32_t Next() {
        m_state = m_state * 1103515245u + 12345u;
        return m_state >> 8;
    }
    uint8_t Byte() { return static_cast<uint8_t>(Next()); }

private:
    uint32_t m_state;
};

// A width x height picture of the given kind. Colour palettes get random
// entries with one colour repeated at two indices (so nearest-colour ties
// show); neighbouring pixels are related so that filters see both smooth and
// hard changes; the bottom-left pixel, which reads outside the picture
// return, is distinct from the transparent colour.
inline void Make(CPicture& pic, uint32_t width, uint32_t height, const Kind& kind, uint32_t seed) {
    Random rnd(seed);
    ASSERT_NE(pic.Create(width, height, kind.bpp, 0), nullptr);
    const uint32_t n = pic.GetNumColors();
    if (n) {
        if (kind.gray) {
            pic.SetGrayPalette();
        } else {
            for (uint32_t i = 0; i < n; ++i)
                pic.SetPaletteColor(i, MakeColor(rnd.Byte(), rnd.Byte(), rnd.Byte(), rnd.Byte() & 1));
            if (n > 8) pic.SetPaletteColor(7, pic.GetPaletteColor(3));
        }
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            if (n) {
                pic.SetPixelIndex(x, y,
                                  static_cast<uint8_t>(((x * 7 + y * 3) % 5 == 0) ? rnd.Next() % n : (x + y * 2) % n));
            } else {
                const uint8_t smooth = static_cast<uint8_t>(x * 19 + y * 11);
                pic.SetPixelColor(
                    x, y,
                    MakeColor(rnd.Next() % 3 ? smooth : rnd.Byte(), rnd.Byte(), static_cast<uint8_t>(255 - smooth)));
            }
        }
    }
    if (kind.transparent) {
        pic.SetTransparentIndex(n ? static_cast<int32_t>(n > 4 ? 4 : 1) : 0);
        pic.SetTransparentColor(MakeColor(12, 200, 99));
    }
    if (kind.alpha) {
        pic.AlphaCreate();
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) pic.AlphaSet(x, y, rnd.Byte());
    }
}

inline std::string ColorText(const PixelColor& c) {
    std::ostringstream s;
    s << "(r" << int(c.red) << " g" << int(c.green) << " b" << int(c.blue) << " a" << int(c.reserved) << ")";
    return s.str();
}

// Same size, depth, palette, pixels (padding ignored), alpha channel and
// transparency.
inline ::testing::AssertionResult Same(const CPicture& a, const CPicture& b) {
    if (a.IsValid() != b.IsValid()) return ::testing::AssertionFailure() << "validity differs";
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp())
        return ::testing::AssertionFailure() << "shape " << a.GetWidth() << "x" << a.GetHeight() << "x" << a.GetBpp()
                                             << " vs " << b.GetWidth() << "x" << b.GetHeight() << "x" << b.GetBpp();
    for (uint32_t i = 0; i < a.GetNumColors(); ++i)
        if (a.GetPaletteColor(i) != b.GetPaletteColor(i))
            return ::testing::AssertionFailure() << "palette entry " << i << ": " << ColorText(a.GetPaletteColor(i))
                                                 << " vs " << ColorText(b.GetPaletteColor(i));
    for (uint32_t y = 0; y < a.GetHeight(); ++y) {
        for (uint32_t x = 0; x < a.GetWidth(); ++x) {
            if (a.GetNumColors()) {
                if (a.GetPixelIndex(x, y) != b.GetPixelIndex(x, y))
                    return ::testing::AssertionFailure()
                           << "index at (" << x << ", " << y << "): " << int(a.GetPixelIndex(x, y)) << " vs "
                           << int(b.GetPixelIndex(x, y));
            } else if (a.GetPixelColor(x, y, false) != b.GetPixelColor(x, y, false)) {
                return ::testing::AssertionFailure()
                       << "colour at (" << x << ", " << y << "): " << ColorText(a.GetPixelColor(x, y, false)) << " vs "
                       << ColorText(b.GetPixelColor(x, y, false));
            }
            if (a.AlphaGet(x, y) != b.AlphaGet(x, y))
                return ::testing::AssertionFailure() << "alpha at (" << x << ", " << y << "): " << int(a.AlphaGet(x, y))
                                                     << " vs " << int(b.AlphaGet(x, y));
        }
    }
    if (a.HasAlpha() != b.HasAlpha()) return ::testing::AssertionFailure() << "alpha presence differs";
    if (a.TransparentIndex() != b.TransparentIndex())
        return ::testing::AssertionFailure()
               << "transparent index " << a.TransparentIndex() << " vs " << b.TransparentIndex();
    if (a.GetInfo().transparentColor != b.GetInfo().transparentColor)
        return ::testing::AssertionFailure() << "transparent colour differs";
    return ::testing::AssertionSuccess();
}

}  // namespace fixtures
