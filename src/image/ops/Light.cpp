// SPDX-License-Identifier: MIT
// Brightness and contrast through a 256-entry lookup table.
#include <cfloat>
#include <cstdint>

#include "image/Picture.h"

static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must round every step to single precision");

bool CPicture::Light(int32_t brightness, int32_t contrast) {
    if (!IsValid()) return false;

    // The contrast factor is held in single precision; the table entries are
    // formed in double from it and truncated toward zero.
    const float c = static_cast<float>(100 + int64_t(contrast)) / 100.0f;
    const double b = static_cast<double>(int64_t(brightness) + 128);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) {
        const double v = (i - 128) * static_cast<double>(c) + b;
        // Clamping before the conversion gives clamp(trunc(v)) without ever
        // converting a value that does not fit.
        table[i] = v >= 255.0 ? 255 : (v < 1.0 ? 0 : static_cast<uint8_t>(v));
    }
    return Lut(table);
}

bool CPicture::Lut(const uint8_t* table) {
    if (!IsValid() || table == nullptr) return false;

    if (GetBpp() == 24) {
        // Padding included, as plain bytes.
        const uint32_t height = GetHeight(), stride = GetStride();
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* p = GetRow(y);
            for (uint32_t i = 0; i < stride; ++i) p[i] = table[p[i]];
        }
        return true;
    }

    const uint32_t n = GetNumColors();
    for (uint32_t i = 0; i < n; ++i) {
        PixelColor e = GetPaletteColor(i);
        e.blue = table[e.blue];
        e.green = table[e.green];
        e.red = table[e.red];
        SetPaletteColor(i, e);
    }
    return true;
}
