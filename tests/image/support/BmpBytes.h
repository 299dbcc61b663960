// SPDX-License-Identifier: MIT
// Builds BMP files byte by byte for the reader tests, so that every header
// form, palette layout and pixel encoding can be made in the test itself.
#pragma once

#include <cstdint>
#include <vector>

#include "image/ByteStream.h"
#include "image/PictureTypes.h"

class ByteWriter {
public:
    ByteWriter& U8(uint32_t v) {
        data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    ByteWriter& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    ByteWriter& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    ByteWriter& Bytes(const std::vector<uint8_t>& v) {
        data.insert(data.end(), v.begin(), v.end());
        return *this;
    }
    ByteWriter& Zeros(size_t n) {
        data.insert(data.end(), n, 0);
        return *this;
    }
    std::vector<uint8_t> data;
};

struct BmpParts {
    bool fileHeader = true;
    int64_t pixelOffset = -1;  // -1: the true offset of the pixels
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bpp = 24;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPpm = 2835;
    int32_t yPpm = 2835;
    uint32_t colorsUsed = 0;
    bool masksAfterHeader = false;    // three uint32 after a 40/64-byte header
    uint32_t masks[3] = {0, 0, 0};    // red, green, blue
    std::vector<PixelColor> palette;  // 3 bytes each for the 12-byte header
    uint8_t paletteReserved = 0;      // the fourth byte of each written entry
    size_t gap = 0;                   // junk bytes between palette and pixels
    std::vector<uint8_t> pixels;
};

inline std::vector<uint8_t> BuildBmp(const BmpParts& p) {
    ByteWriter info;
    info.U32(p.headerSize);
    if (p.headerSize == 12) {
        info.U16(static_cast<uint32_t>(p.width)).U16(static_cast<uint32_t>(p.height)).U16(p.planes).U16(p.bpp);
    } else {
        info.U32(static_cast<uint32_t>(p.width)).U32(static_cast<uint32_t>(p.height)).U16(p.planes).U16(p.bpp);
        info.U32(p.compression).U32(p.imageSize).U32(static_cast<uint32_t>(p.xPpm));
        info.U32(static_cast<uint32_t>(p.yPpm)).U32(p.colorsUsed).U32(0);
        // Absurd sizes are written as they are but not padded out.
        if (p.headerSize >= 52) {
            info.U32(p.masks[0]).U32(p.masks[1]).U32(p.masks[2]);
            if (p.headerSize > 52 && p.headerSize <= 4096) info.Zeros(p.headerSize - 52);
        } else if (p.headerSize > 40) {
            info.Zeros(p.headerSize - 40);
        }
    }
    if (p.masksAfterHeader) info.U32(p.masks[0]).U32(p.masks[1]).U32(p.masks[2]);
    for (const PixelColor& c : p.palette) {
        info.U8(c.blue).U8(c.green).U8(c.red);
        if (p.headerSize != 12) info.U8(p.paletteReserved);
    }
    for (size_t i = 0; i < p.gap; ++i) info.U8(0xA5);

    ByteWriter file;
    if (p.fileHeader) {
        const uint32_t offset =
            p.pixelOffset >= 0 ? static_cast<uint32_t>(p.pixelOffset) : static_cast<uint32_t>(14 + info.data.size());
        file.U8('B').U8('M').U32(static_cast<uint32_t>(14 + info.data.size() + p.pixels.size()));
        file.U16(0).U16(0).U32(offset);
    }
    file.Bytes(info.data).Bytes(p.pixels);
    return file.data;
}

inline CMemStream StreamOf(const std::vector<uint8_t>& bytes) { return CMemStream(bytes.data(), bytes.size()); }
