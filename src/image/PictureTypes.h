// SPDX-License-Identifier: MIT
// Plain value types shared by the picture library and its callers.
#pragma once

#include <cstdint>

#include "image/Geometry.h"

// A picture colour: four bytes in the order blue, green, red, reserved.
// The reserved byte carries opacity where a picture has an alpha channel or
// an alpha palette, and is 0 otherwise.
struct PixelColor {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

inline bool operator==(const PixelColor& a, const PixelColor& b) {
    return a.blue == b.blue && a.green == b.green && a.red == b.red && a.reserved == b.reserved;
}
inline bool operator!=(const PixelColor& a, const PixelColor& b) { return !(a == b); }

inline PixelColor MakeColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t reserved = 0) {
    PixelColor c;
    c.blue = blue;
    c.green = green;
    c.red = red;
    c.reserved = reserved;
    return c;
}

// Picture format codes, stored in a picture and passed to Load and Save.
enum PictureFormat : uint32_t {
    kFormatNone = 0,  // recognise by content
    kFormatBmp = 1,
    kFormatGif = 2,
    kFormatJpeg = 3,
    kFormatPng = 4,
    kFormatIco = 5,
    kFormatTiff = 6,
    kFormatTga = 7,
    kFormatPcx = 8,
    kFormatWbmp = 9,
    kFormatWmf = 10,
    kFormatJp2 = 11,
    kFormatJpc = 12,
    kFormatPgx = 13,
    kFormatPnm = 14,
    kFormatRas = 15,
    kFormatHeif = 16,  // HEIC and AVIF: read only
    kFormatWebp = 17,  // read only
};

// A rectangle in pixels: left and top included, right and bottom excluded.
// The 40-byte bitmap information header exactly as it sits at the start of
// a picture's pixel block (little-endian on every machine we build for).
struct DibHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};
static_assert(sizeof(DibHeader) == 40, "the header must match the file layout byte for byte");
static_assert(sizeof(PixelColor) == 4, "palette entries are four bytes");
