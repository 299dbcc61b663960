// SPDX-License-Identifier: MIT
// Small test pictures that expose mistakes: odd sizes with no symmetry, and
// colours whose red/blue swap shows.
#pragma once

#include "image/Picture.h"

// Distinct colour of pixel (x, y): red grows with x, blue with y, green mixes
// both, so mirrored, flipped, transposed or channel-swapped results differ.
inline PixelColor PatternColor(int x, int y) {
    return MakeColor(static_cast<uint8_t>(200 - 30 * x), static_cast<uint8_t>(10 + 7 * x + 13 * y),
                     static_cast<uint8_t>(40 + 35 * y));
}

// A width x height picture at `bpp` (1, 4, 8 or 24). Palette pictures get a
// palette of pattern colours and indices that differ per pixel (as far as the
// palette size allows).
inline void MakePatternPicture(CPicture& pic, int width, int height, int bpp) {
    pic.Create(width, height, bpp, 0);
    if (bpp == 24) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pic.SetPixelColor(x, y, PatternColor(x, y));
        return;
    }
    const int colors = static_cast<int>(pic.GetNumColors());
    for (int i = 0; i < colors; ++i)
        pic.SetPaletteColor(i, MakeColor(static_cast<uint8_t>(i * 37 + 11), static_cast<uint8_t>(i * 91 + 3),
                                         static_cast<uint8_t>(255 - i * 53)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pic.SetPixelIndex(x, y, static_cast<uint8_t>((x + 3 * y) % colors));
}

// Red on blue: a blue picture with a red pixel at (1, 3) counted from the bottom-left.
inline void MakeRedOnBlue(CPicture& pic, int width = 6, int height = 5) {
    pic.Create(width, height, 24, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pic.SetPixelColor(x, y, MakeColor(0, 0, 255));
    pic.SetPixelColor(1, 3, MakeColor(255, 0, 0));
}
