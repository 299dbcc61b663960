// SPDX-License-Identifier: MIT
// Deterministic, photo-like pictures for the benchmarks: smooth gradients,
// a few hard-edged shapes and a little grain, so that neither run-length
// friendly caches nor uniform data flatter an operation.
#pragma once

#include <cstdint>
#include <memory>

#include "image/Picture.h"

namespace bench {

// A small integer hash; the grain of the picture comes from it so that the
// picture is the same on every run and every machine.
inline uint32_t Hash32(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

inline uint8_t ClampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The colour of pixel (x, y) of a width x height "photo".
inline PixelColor PhotoColor(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const int fx = static_cast<int>(x * 255u / (width > 1 ? width - 1 : 1));
    const int fy = static_cast<int>(y * 255u / (height > 1 ? height - 1 : 1));
    int r = (fx + fy) / 2;
    int g = 255 - fy;
    int b = (fx * 3 + 128) / 4;
    // A disc and a band with hard edges, like objects in front of a sky.
    const int64_t dx = static_cast<int64_t>(x) - width / 3;
    const int64_t dy = static_cast<int64_t>(y) - height / 2;
    const int64_t rad = (width < height ? width : height) / 4;
    if (dx * dx + dy * dy < rad * rad) {
        r = 230 - fy / 4;
        g = 120 + fx / 8;
        b = 40;
    } else if (x > width * 2 / 3 && x < width * 2 / 3 + width / 10) {
        r /= 3;
        g /= 2;
        b = 200;
    }
    const int grain = static_cast<int>(Hash32(x * 73856093u ^ y * 19349663u) & 15u) - 8;
    return MakeColor(ClampByte(r + grain), ClampByte(g + grain), ClampByte(b + grain));
}

// Fills a palette picture's palette: a grey ramp when gray is true (8 bits
// then pass IsGrayScale), otherwise a 6 x 6 x 6 colour cube followed by a
// grey ramp for 8 bits, and evenly spread colours for 4 and 1 bits.
inline void FillBenchPalette(CPicture& pic, bool gray) {
    const uint32_t n = pic.GetNumColors();
    if (gray) {
        pic.SetGrayPalette();
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        PixelColor c;
        if (n == 256 && i < 216) {
            c = MakeColor(static_cast<uint8_t>(i / 36 * 51), static_cast<uint8_t>(i / 6 % 6 * 51),
                          static_cast<uint8_t>(i % 6 * 51));
        } else if (n == 256) {
            const uint8_t v = static_cast<uint8_t>((i - 216) * 255 / 39);
            c = MakeColor(v, v, v);
        } else if (n == 16) {
            c = MakeColor(static_cast<uint8_t>((i & 1) ? 255 : 0), static_cast<uint8_t>(i * 17),
                          static_cast<uint8_t>((i & 2) ? 200 : 40));
        } else {
            c = MakeColor(static_cast<uint8_t>(i * 255), static_cast<uint8_t>(i * 255), static_cast<uint8_t>(i * 255));
        }
        pic.SetPaletteColor(i, c);
    }
}

// Makes a deterministic photo-like picture of the given size and bit count
// (1, 4, 8 or 24). Palette pictures get their indices straight from the
// picture's colours (a cheap quantisation, not a nearest-colour search), so
// building a large picture stays fast. Returns null if Create fails.
inline std::unique_ptr<CPicture> MakeBenchPicture(uint32_t width, uint32_t height, uint32_t bpp, bool gray = false) {
    auto pic = std::make_unique<CPicture>();
    if (!pic->Create(width, height, bpp, kFormatBmp)) return nullptr;
    if (bpp < 24) FillBenchPalette(*pic, gray);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = pic->GetRow(y);
        for (uint32_t x = 0; x < width; ++x) {
            const PixelColor c = PhotoColor(x, y, width, height);
            if (bpp == 24) {
                row[x * 3] = c.blue;
                row[x * 3 + 1] = c.green;
                row[x * 3 + 2] = c.red;
                continue;
            }
            const uint32_t lum = (c.red * 77u + c.green * 150u + c.blue * 29u) >> 8;
            uint8_t index;
            if (bpp == 8 && gray) {
                index = static_cast<uint8_t>(lum);
            } else if (bpp == 8) {
                index = static_cast<uint8_t>((c.red + 25) / 51 * 36 + (c.green + 25) / 51 * 6 + (c.blue + 25) / 51);
            } else if (bpp == 4) {
                index = static_cast<uint8_t>(gray ? lum / 17 : (lum >> 4));
            } else {
                index = static_cast<uint8_t>(lum >= 128 ? 1 : 0);
            }
            if (bpp == 8)
                row[x] = index;
            else
                pic->SetPixelIndex(x, y, index);
        }
    }
    return pic;
}

// A camera-like 24-bit picture: the photo above with sensor grain on every
// channel, strong enough that a 4000 x 3000 JPEG at quality 90 takes about
// 5 MB, as a real 12-megapixel photo does (the smooth picture alone
// compresses to a fraction of that and flatters every decoder).
inline std::unique_ptr<CPicture> MakeCameraPicture(uint32_t width, uint32_t height) {
    auto pic = MakeBenchPicture(width, height, 24);
    if (!pic) return nullptr;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = pic->GetRow(y);
        for (uint32_t i = 0; i < width * 3; ++i) {
            const int grain = static_cast<int>(Hash32(i * 2654435761u ^ y * 40503u ^ 0x9e3779b9u) % 41u) - 20;
            row[i] = ClampByte(row[i] + grain);
        }
    }
    return pic;
}

}  // namespace bench
