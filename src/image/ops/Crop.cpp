// SPDX-License-Identifier: MIT
// CPicture::Crop: cuts a rectangle out of the picture. The rectangle counts
// rows from the top edge, unlike every other pixel address of a picture.
#include <algorithm>
#include <cstring>
#include <utility>

#include "image/Picture.h"
#include "image/PictureLimit.h"
#include "image/ops/PixelAccess.h"

namespace {

// Limits v to 0..limit, both ends included, since an edge may lie just past the last pixel: with
// limit 640, -5 gives 0 and 700 gives 640.
int64_t ClampTo(int64_t v, int64_t limit) { return std::max<int64_t>(0, std::min(v, limit)); }

}  // namespace

// The right and bottom edges are exclusive. The cut is built in a separate picture and moved into
// place at the end, so a failure leaves the pixels of both pictures as they were.
bool CPicture::Crop(int32_t left, int32_t top, int32_t right, int32_t bottom, CPicture* destination) {
    if (!IsValid()) return false;

    const int64_t width = GetWidth();
    const int64_t height = GetHeight();
    int64_t startX = ClampTo(left, width);
    int64_t endX = ClampTo(right, width);
    // Turns rows counted from the top into rows counted from the bottom: with height 100, top 10
    // and bottom 30 become 90 and 70.
    int64_t startY = height - ClampTo(top, height);
    int64_t endY = height - ClampTo(bottom, height);
    // Also catches a rectangle wholly outside the picture, whose edges clamp to the same value.
    if (startX == endX || startY == endY) return false;
    if (startX > endX) std::swap(startX, endX);
    // The turn above reverses the order, so an ordinary rectangle is swapped here: 90 and 70
    // become rows 70 to 89.
    if (startY > endY) std::swap(startY, endY);

    const uint32_t bpp = GetBpp();
    const uint32_t newWidth = static_cast<uint32_t>(endX - startX);
    const uint32_t newHeight = static_cast<uint32_t>(endY - startY);

    // Only what the pixels mean travels with the cut (the palette, the
    // transparency, the sRGB tag); quality, resolution and the rest start
    // from a new picture's defaults.
    if (!CheckPictureLimit(*this, newWidth, newHeight, bpp, HasAlpha())) return false;
    CPicture result(GetType());
    if (!result.Create(newWidth, newHeight, bpp, GetType())) {
        SetLastError(result.LastError());
        return false;
    }
    if (GetNumColors() > 0) result.SetPalette(GetPalette(), GetNumColors());
    result.m_info.transparentIndex = m_info.transparentIndex;
    result.m_info.transparentColor = m_info.transparentColor;
    result.m_info.srgbTagged = m_info.srgbTagged;

    const uint32_t stride = result.GetStride();
    for (uint32_t y = 0; y < newHeight; ++y) {
        const uint8_t* src = GetRow(static_cast<uint32_t>(startY) + y);
        uint8_t* dst = result.GetRow(y);
        if (bpp >= 8) {
            const size_t bytesPerPixel = bpp / 8;
            std::memcpy(dst, src + static_cast<size_t>(startX) * bytesPerPixel,
                        static_cast<size_t>(newWidth) * bytesPerPixel);
            pixelrow::ZeroPadding(dst, newWidth, bpp, stride);
        } else {
            // Pixels narrower than a byte may start in the middle of a source byte, so they are
            // copied one by one into a cleared row.
            std::memset(dst, 0, stride);
            for (uint32_t x = 0; x < newWidth; ++x)
                pixelrow::WriteIndex(dst, x, bpp, pixelrow::ReadIndex(src, static_cast<uint32_t>(startX) + x, bpp));
        }
    }

    if (HasAlpha()) {
        result.AlphaCreate();
        // AlphaCreate's outcome is read from HasAlpha.
        if (!result.HasAlpha()) {
            SetLastError(result.LastError());
            return false;
        }
        const uint8_t* src = AlphaData();
        uint8_t* dst = result.AlphaData();
        // Alpha rows hold one byte per pixel without padding, so the source advances by the old
        // width and the destination by the new one.
        for (uint32_t y = 0; y < newHeight; ++y)
            std::memcpy(
                dst + static_cast<size_t>(y) * newWidth,
                src + (static_cast<size_t>(startY) + y) * static_cast<size_t>(width) + static_cast<size_t>(startX),
                newWidth);
    }

    (destination ? *destination : *this) = std::move(result);
    return true;
}
