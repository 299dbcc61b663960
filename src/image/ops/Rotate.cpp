// SPDX-License-Identifier: MIT
// CPicture::RotateLeft and CPicture::RotateRight: quarter turns.
//
// With rows counted from the bottom, new pixel (x, y) is
//   left (counter-clockwise):  old (y, newWidth - 1 - x)
//   right (clockwise):         old (newHeight - 1 - y, x).
// The copy runs over 64 x 64 blocks of the new picture so that the rows a
// block touches on both sides stay in the cache.
#include <algorithm>
#include <cstring>

#include "image/Picture.h"
#include "image/PictureLimit.h"
#include "image/ops/PixelAccess.h"

namespace {

constexpr uint32_t kBlock = 64;

// Calls body(x, y) for every pixel of a width x height picture, block by
// block, one column of a block at a time.
template <typename Body>
void ForEachBlocked(uint32_t width, uint32_t height, Body body) {
    for (uint32_t by = 0; by < height; by += kBlock) {
        const uint32_t yEnd = std::min(by + kBlock, height);
        for (uint32_t bx = 0; bx < width; bx += kBlock) {
            const uint32_t xEnd = std::min(bx + kBlock, width);
            for (uint32_t x = bx; x < xEnd; ++x) body(x, by, yEnd);
        }
    }
}

// Copies whole pixels of bytesPerPixel bytes (1 or 3). For a fixed new
// column the old pixels lie along one old row, walked forwards (left turn)
// or backwards (right turn).
template <uint32_t BytesPerPixel>
void RotateBytes(const CPicture& src, CPicture& dst, bool left) {
    const uint32_t newWidth = dst.GetWidth();
    const uint32_t newHeight = dst.GetHeight();
    const size_t dstStride = dst.GetStride();
    uint8_t* dstBase = dst.GetRow(0);
    ForEachBlocked(newWidth, newHeight, [&](uint32_t x, uint32_t y0, uint32_t y1) {
        const uint8_t* s;
        ptrdiff_t step;
        if (left) {
            s = src.GetRow(newWidth - 1 - x) + static_cast<size_t>(y0) * BytesPerPixel;
            step = BytesPerPixel;
        } else {
            s = src.GetRow(x) + static_cast<size_t>(newHeight - 1 - y0) * BytesPerPixel;
            step = -static_cast<ptrdiff_t>(BytesPerPixel);
        }
        uint8_t* d = dstBase + y0 * dstStride + static_cast<size_t>(x) * BytesPerPixel;
        for (uint32_t y = y0; y < y1; ++y, s += step, d += dstStride)
            for (uint32_t k = 0; k < BytesPerPixel; ++k) d[k] = s[k];
    });
    for (uint32_t y = 0; y < newHeight; ++y)
        pixelrow::ZeroPadding(dst.GetRow(y), newWidth, BytesPerPixel * 8, dst.GetStride());
}

void RotateNibbles(const CPicture& src, CPicture& dst, bool left) {
    const uint32_t newWidth = dst.GetWidth();
    const uint32_t newHeight = dst.GetHeight();
    for (uint32_t y = 0; y < newHeight; ++y) std::memset(dst.GetRow(y), 0, dst.GetStride());
    ForEachBlocked(newWidth, newHeight, [&](uint32_t x, uint32_t y0, uint32_t y1) {
        for (uint32_t y = y0; y < y1; ++y) {
            const uint32_t ox = left ? y : newHeight - 1 - y;
            const uint32_t oy = left ? newWidth - 1 - x : x;
            pixelrow::WriteIndex(dst.GetRow(y), x, 4, pixelrow::ReadIndex(src.GetRow(oy), ox, 4));
        }
    });
}

// 1 bit: the new picture starts cleared and every set bit of the old rows
// is ORed in at its new place. Bits of an old row's padding would land
// beyond the new picture's last row and are dropped.
void RotateBits(const CPicture& src, CPicture& dst, bool left) {
    const uint32_t newWidth = dst.GetWidth();
    const uint32_t newHeight = dst.GetHeight();
    const uint32_t oldWidth = src.GetWidth();
    const uint32_t oldHeight = src.GetHeight();
    for (uint32_t y = 0; y < newHeight; ++y) std::memset(dst.GetRow(y), 0, dst.GetStride());
    const uint32_t rowBytes = src.GetStride();
    for (uint32_t oy = 0; oy < oldHeight; ++oy) {
        const uint8_t* s = src.GetRow(oy);
        const uint32_t x = left ? newWidth - 1 - oy : oy;
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
        const uint32_t byteX = x >> 3;
        for (uint32_t b = 0; b < rowBytes; ++b) {
            const uint8_t bits = s[b];
            if (!bits) continue;
            for (uint32_t k = 0; k < 8; ++k) {
                if (!(bits & (0x80 >> k))) continue;
                const uint32_t ox = b * 8 + k;
                if (ox >= oldWidth) break;
                const uint32_t y = left ? ox : newHeight - 1 - ox;
                dst.GetRow(y)[byteX] |= mask;
            }
        }
    }
}

void RotateAlpha(const CPicture& src, CPicture& dst, bool left) {
    const uint32_t newWidth = dst.GetWidth();
    const uint32_t newHeight = dst.GetHeight();
    const uint32_t oldWidth = src.GetWidth();
    const uint8_t* in = src.AlphaData();
    uint8_t* out = dst.AlphaData();
    ForEachBlocked(newWidth, newHeight, [&](uint32_t x, uint32_t y0, uint32_t y1) {
        for (uint32_t y = y0; y < y1; ++y) {
            const uint32_t ox = left ? y : newHeight - 1 - y;
            const uint32_t oy = left ? newWidth - 1 - x : x;
            out[static_cast<size_t>(y) * newWidth + x] = in[static_cast<size_t>(oy) * oldWidth + ox];
        }
    });
}

}  // namespace

namespace {

bool RotateQuarter(CPicture& self, CPicture* destination, bool left) {
    if (!self.IsValid()) return false;

    if (!CheckPictureLimit(self, self.GetHeight(), self.GetWidth(), self.GetBpp(), self.HasAlpha())) return false;
    CPicture result;
    result.CopyInfo(self);
    result.Create(self.GetHeight(), self.GetWidth(), self.GetBpp(), self.GetType());
    if (self.HasAlpha()) result.AlphaCreate();
    if (!result.IsValid() || (self.HasAlpha() && !result.HasAlpha())) {
        self.SetLastError(result.LastError());
        return false;
    }
    if (self.GetNumColors() > 0) result.SetPalette(self.GetPalette(), self.GetNumColors());

    switch (self.GetBpp()) {
        case 24: RotateBytes<3>(self, result, left); break;
        case 8: RotateBytes<1>(self, result, left); break;
        case 4: RotateNibbles(self, result, left); break;
        default: RotateBits(self, result, left); break;
    }
    if (self.HasAlpha()) RotateAlpha(self, result, left);

    (destination && destination != &self ? *destination : self) = std::move(result);
    return true;
}

}  // namespace

bool CPicture::RotateLeft(CPicture* destination) { return RotateQuarter(*this, destination, true); }

bool CPicture::RotateRight(CPicture* destination) { return RotateQuarter(*this, destination, false); }
