// SPDX-License-Identifier: MIT
// Random noise: each channel moves by an amount drawn from the program-wide
// pseudo-random sequence, red first, then green, then blue.
#include <cmath>
#include <vector>

#include "image/Picture.h"
#include "image/ops/PixelRows.h"
#include "image/ops/Random.h"

bool CPicture::Noise(int32_t level) {
    if (!IsValid()) return false;

    // The amount for every generator value, trunc((r / 32767 - 0.5) * level)
    // in double precision; at most 2^30 in magnitude, so it fits an int.
    std::vector<int32_t> amount(32768);
    for (int r = 0; r < 32768; ++r) amount[r] = static_cast<int32_t>(std::trunc((r / 32767.0 - 0.5) * level));
    auto shift = [&amount](uint8_t channel) { return pixelrows::ClampByte(int64_t(channel) + amount[PictureRand()]); };

    const uint32_t width = GetWidth(), height = GetHeight(), bpp = GetBpp();
    if (bpp == 24) {
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* p = GetRow(y);
            for (uint32_t x = 0; x < width; ++x, p += 3) {
                p[2] = shift(p[2]);
                p[1] = shift(p[1]);
                p[0] = shift(p[0]);
            }
        }
        return true;
    }

    // Palette pictures store the nearest entry of their (unchanged) palette.
    const PixelColor* palette = GetPalette();
    pixelrows::NearestMatcher matcher(palette, GetNumColors());
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = GetRow(y);
        for (uint32_t x = 0; x < width; ++x) {
            const PixelColor& c = palette[pixelrows::ReadIndex(row, x, bpp)];
            const uint8_t red = shift(c.red);
            const uint8_t green = shift(c.green);
            const uint8_t blue = shift(c.blue);
            pixelrows::WriteIndex(row, x, bpp, matcher.Find(blue, green, red));
        }
    }
    return true;
}
