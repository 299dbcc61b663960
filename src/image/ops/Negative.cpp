// SPDX-License-Identifier: MIT
// Colour inversion.
#include "image/Picture.h"

bool CPicture::Negative() {
    if (!IsValid()) return false;

    const uint32_t width = GetWidth(), height = GetHeight();
    if (GetBpp() == 24) {
        // Padding included: the rows are inverted as plain bytes.
        const uint32_t stride = GetStride();
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* p = GetRow(y);
            for (uint32_t i = 0; i < stride; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
        }
        // Inverted with the pixels, the transparent colour keeps marking the
        // same pixels.
        PixelColor& t = m_info.transparentColor;
        t.blue = static_cast<uint8_t>(255 - t.blue);
        t.green = static_cast<uint8_t>(255 - t.green);
        t.red = static_cast<uint8_t>(255 - t.red);
        return true;
    }

    if (!IsGrayScale()) {
        const uint32_t n = GetNumColors();
        for (uint32_t i = 0; i < n; ++i) {
            PixelColor c = GetPaletteColor(i);
            c.blue = static_cast<uint8_t>(255 - c.blue);
            c.green = static_cast<uint8_t>(255 - c.green);
            c.red = static_cast<uint8_t>(255 - c.red);
            SetPaletteColor(i, c);
        }
        return true;
    }

    // Identity grey ramp (8 bits only): the indices are the grey levels, so
    // they are inverted and the palette stays. Padding bytes are left alone.
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* p = GetRow(y);
        for (uint32_t x = 0; x < width; ++x) p[x] = static_cast<uint8_t>(255 - p[x]);
    }
    // The transparent index is inverted with the pixels, so that it keeps
    // marking the same pixels (left as it was, it would pass transparency to
    // the pixels of the opposite grey level).
    const int32_t t = TransparentIndex();
    if (t >= 0 && t <= 255) SetTransparentIndex(255 - t);
    return true;
}
