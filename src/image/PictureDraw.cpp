// SPDX-License-Identifier: MIT
// CPicture::Draw: puts a picture on a DrawDevice, stretched by nearest-pixel
// sampling when the destination size differs, composing transparent and
// alpha pictures over what the device already shows.
#include <algorithm>
#include <vector>

#include "image/Picture.h"

bool CPicture::Draw(DrawDevice* device, const Rect& rect) const {
    return Draw(device, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// A negative cx or cy means the picture's own size, while zero draws nothing and returns false.
bool CPicture::Draw(DrawDevice* device, int32_t x, int32_t y, int32_t cx, int32_t cy) const {
    if (!m_block || !device || cx == 0 || cy == 0) return false;
    const int64_t width = GetWidth();
    const int64_t height = GetHeight();
    if (cx < 0) cx = static_cast<int32_t>(width);
    if (cy < 0) cy = static_cast<int32_t>(height);

    const Rect clip = device->ClipBox();
    Rect area;
    area.left = std::max<int64_t>(x, clip.left);
    area.top = std::max<int64_t>(y, clip.top);
    // Added in 64 bits, as x + cx can pass the int32 range before the clip brings it back.
    area.right = static_cast<int32_t>(std::min<int64_t>(int64_t(x) + cx, clip.right));
    area.bottom = static_cast<int32_t>(std::min<int64_t>(int64_t(y) + cy, clip.bottom));
    // A picture wholly outside the clip box counts as drawn.
    if (area.IsEmpty()) return true;

    const int aw = area.Width();
    const int ah = area.Height();
    // Source column of each visible destination column: columns are anchored
    // at the rectangle's left edge, rows at its bottom edge. Exact integer
    // division gives the floor of u * width / cx without float drift.
    std::vector<int32_t> srcX(static_cast<size_t>(aw));
    for (int i = 0; i < aw; ++i) {
        // Measured from x, not from the clipped edge, so clipping does not shift the sampling.
        // With width 100 and cx 250, u = 249 gives column 99.
        const int64_t u = int64_t(area.left) + i - x;
        srcX[i] = static_cast<int32_t>(std::max<int64_t>(0, u * width / cx));
    }

    const bool transparent = m_info.transparentIndex != -1 || m_alpha || m_info.alphaPalette;
    std::vector<uint8_t> buffer(static_cast<size_t>(aw) * ah * 3);
    // PutPixels writes the whole area back, so pixels skipped or blended below must first hold
    // what the device shows.
    if (transparent) device->ReadPixels(area, buffer.data());

    const PixelColor* pal = GetPalette();
    const bool palette = pal != nullptr;
    const PixelColor transparentColor = m_info.transparentColor;
    for (int j = 0; j < ah; ++j) {
        // Counting from the bottom edge matches the bottom-first rows: the lowest destination row
        // has v = 0 and reads source row 0.
        const int64_t v = int64_t(y) + cy - 1 - (area.top + j);  // row offset from the bottom edge
        const int64_t sy = std::max<int64_t>(0, v * height / cy);
        uint8_t* out = buffer.data() + static_cast<size_t>(j) * aw * 3;
        const uint8_t* row = GetRow(static_cast<uint32_t>(sy));
        for (int i = 0; i < aw; ++i, out += 3) {
            const int32_t sx = srcX[i];
            PixelColor c;
            uint8_t index = 0;
            if (palette) {
                index = GetPixelIndex(sx, sy);
                c = pal[index];
            } else {
                const uint8_t* p = row + sx * 3;
                c.blue = p[0];
                c.green = p[1];
                c.red = p[2];
            }
            if (!transparent) {
                out[0] = c.blue;
                out[1] = c.green;
                out[2] = c.red;
                continue;
            }
            if (m_info.transparentIndex != -1) {
                // Palette pictures compare the index, so another entry of the same colour still
                // draws; the others compare the exact colour.
                if (palette ? index == m_info.transparentIndex
                            : (c.blue == transparentColor.blue && c.green == transparentColor.green &&
                               c.red == transparentColor.red))
                    continue;
            }
            unsigned a = m_alpha ? m_alpha[sx + sy * width] : 255u;
            // Scales by the palette entry's own alpha: reserved 255 leaves a unchanged, 127 turns
            // 255 into 127, and 0 always gives 0.
            if (palette && m_info.alphaPalette) a = a * (c.reserved + 1u) / 256u;
            if (a == 0) continue;
            // Opaque pixels are copied, because the division by 256 below would darken them: 255 *
            // 255 / 256 is 254.
            if (a == 255) {
                out[0] = c.blue;
                out[1] = c.green;
                out[2] = c.red;
            } else {
                // The weights add up to 255, so the result fits a byte. Over 200, a value of 100
                // with a = 128 gives (200 * 127 + 100 * 128) / 256 = 149.
                out[0] = static_cast<uint8_t>((out[0] * (255 - a) + c.blue * a) / 256);
                out[1] = static_cast<uint8_t>((out[1] * (255 - a) + c.green * a) / 256);
                out[2] = static_cast<uint8_t>((out[2] * (255 - a) + c.red * a) / 256);
            }
        }
    }
    device->PutPixels(area, buffer.data());
    return true;
}
