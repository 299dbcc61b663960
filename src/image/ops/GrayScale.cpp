// SPDX-License-Identifier: MIT
// Conversion to an 8-bit picture with the identity grey palette.
#include "image/Picture.h"
#include "image/ops/PixelRows.h"

namespace {

// Integer luminance; the weights sum to 1024, so the result is 0..255.
inline uint8_t Gray(uint32_t blue, uint32_t green, uint32_t red) {
    return static_cast<uint8_t>((blue * 117 + green * 601 + red * 306) >> 10);
}

}  // namespace

bool CPicture::GrayScale() {
    if (!IsValid()) return false;

    const uint32_t width = GetWidth(), height = GetHeight(), bpp = GetBpp();
    auto makeGray = [this](CPicture& out) {
        out.CopyInfo(*this);
        if (out.Create(GetWidth(), GetHeight(), 8, GetType())) out.AlphaCopy(*this);
        if (!out.IsValid() || HasAlpha() != out.HasAlpha()) {
            SetLastError(out.LastError());
            return false;
        }
        out.SetGrayPalette();
        return true;
    };

    if (bpp == 24) {
        CPicture gray;
        if (!makeGray(gray)) return false;
        // A transparent colour in force would otherwise turn into palette
        // index 0 (or whatever the field held) and make black pixels
        // transparent instead; it becomes the grey level of that colour, as
        // palette pictures do below.
        if (TransparentIndex() != -1) {
            const PixelColor t = TransparentColor();
            gray.SetTransparentIndex(Gray(t.blue, t.green, t.red));
        }
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* in = GetRow(y);
            uint8_t* out = gray.GetRow(y);
            for (uint32_t x = 0; x < width; ++x, in += 3) out[x] = Gray(in[0], in[1], in[2]);
            for (uint32_t x = width; x < gray.GetStride(); ++x) out[x] = 0;
        }
        *this = std::move(gray);
        return true;
    }

    // Palette pictures: the blue byte of each entry carries its grey level
    // from here on (green and red stay as they were).
    const uint32_t n = GetNumColors();
    for (uint32_t i = 0; i < n; ++i) {
        PixelColor c = GetPaletteColor(i);
        c.blue = Gray(c.blue, c.green, c.red);
        SetPaletteColor(i, c);
    }
    if (TransparentIndex() != -1) SetTransparentIndex(GetPaletteColor(static_cast<uint32_t>(TransparentIndex())).blue);

    const PixelColor* palette = GetPalette();
    if (bpp == 8) {
        uint8_t level[256];
        for (uint32_t i = 0; i < 256; ++i) level[i] = palette[i].blue;
        const uint32_t stride = GetStride();
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* p = GetRow(y);
            for (uint32_t i = 0; i < stride; ++i) p[i] = level[p[i]];
        }
        SetGrayPalette();
        return true;
    }

    CPicture gray;
    if (!makeGray(gray)) return false;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = GetRow(y);
        uint8_t* out = gray.GetRow(y);
        for (uint32_t x = 0; x < width; ++x) out[x] = palette[pixelrows::ReadIndex(in, x, bpp)].blue;
        for (uint32_t x = width; x < gray.GetStride(); ++x) out[x] = 0;
    }
    *this = std::move(gray);
    return true;
}
