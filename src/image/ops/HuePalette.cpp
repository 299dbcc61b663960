// SPDX-License-Identifier: MIT
// The pseudo-colour palette and the hue-lightness-saturation conversion
// behind it. The colour maths is single precision throughout: every
// intermediate is held in a float, as the effect's reference colours were
// computed that way, and the conversions to integers truncate toward zero.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "image/Picture.h"

static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must round every step to single precision");

namespace {

// Float to 32-bit integer, truncating toward zero. Values that do not fit
// (and NaN) give INT32_MIN, which is what the processor's conversion yields,
// rather than undefined behaviour.
inline int32_t TruncToInt(float v) {
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

float CPicture::HueToRgb(float m1, float m2, float hue) {
    if (hue > 360.0f)
        hue = hue - 360.0f;
    else if (hue < 0.0f)
        hue = hue + 360.0f;
    if (hue < 60.0f) {
        const float step = (m2 - m1) * hue / 60.0f;
        return m1 + step;
    }
    if (hue < 180.0f) return m2;
    if (hue < 240.0f) {
        const float step = (m2 - m1) * (240.0f - hue) / 60.0f;
        return m1 + step;
    }
    return m1;
}

PixelColor CPicture::HslToRgb(float hue, float saturation, float lightness) {
    const float h = hue * 360.0f / 255.0f;
    const float s = saturation / 255.0f;
    const float l = lightness / 255.0f;
    float m2;
    if (l <= 0.5f) {
        m2 = l * (1.0f + s);
    } else {
        const float sum = l + s;
        const float product = l * s;
        m2 = sum - product;
    }
    const float m1 = 2.0f * l - m2;

    PixelColor c;
    if (s == 0.0f) {
        const uint8_t v = static_cast<uint8_t>(TruncToInt(l * 255.0f));
        c.red = c.green = c.blue = v;
        return c;
    }
    const float red = HueToRgb(m1, m2, h + 120.0f) * 255.0f;
    const float green = HueToRgb(m1, m2, h) * 255.0f;
    const float blue = HueToRgb(m1, m2, h - 120.0f) * 255.0f;
    c.red = static_cast<uint8_t>(TruncToInt(red));
    c.green = static_cast<uint8_t>(TruncToInt(green));
    c.blue = static_cast<uint8_t>(TruncToInt(blue));
    return c;
}

void CPicture::HuePalette(float correction) {
    const uint32_t n = GetNumColors();
    if (!IsValid() || GetBpp() == 24 || n < 2) return;
    const float step = static_cast<float>(255 / (n - 1));
    for (uint32_t j = 0; j < n; ++j) {
        const float hue = static_cast<float>(j) * correction * step;
        const uint8_t h = static_cast<uint8_t>(TruncToInt(hue));
        PixelColor c = HslToRgb(h, 240.0f, 120.0f);
        c.reserved = 0;
        SetPaletteColor(j, c);
    }
}
