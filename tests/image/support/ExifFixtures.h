// SPDX-License-Identifier: MIT
// Camera-style JPEG files for the orientation tests: a small picture of six
// solid 16 x 16 blocks in different colours, stored as a camera would store
// it for each of the eight EXIF orientations, with an APP1 EXIF segment that
// records the orientation.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/Picture.h"

namespace exiftest {

constexpr int kBlock = 16;  // solid blocks survive JPEG's 16 x 16 colour cells
constexpr int kUprightWidth = 3 * kBlock;
constexpr int kUprightHeight = 2 * kBlock;

// The colour of the upright picture at (x, y), y counted from the top.
inline PixelColor UprightColour(int x, int y) {
    static const PixelColor colours[6] = {
        MakeColor(220, 30, 30),  MakeColor(30, 200, 30),  MakeColor(30, 30, 220),
        MakeColor(230, 220, 40), MakeColor(30, 210, 210), MakeColor(20, 20, 20),
    };
    return colours[(y / kBlock) * 3 + x / kBlock];
}

// Where stored pixel (x, y) comes from in the upright picture (both counted
// from the top), as EXIF defines the orientations by the meaning of the
// stored picture's first row and first column.
inline void UprightSource(int orientation, int x, int y, int* ux, int* uy) {
    const int w = kUprightWidth, h = kUprightHeight;
    switch (orientation) {
        case 2:
            *ux = w - 1 - x;
            *uy = y;
            break;  // row 0 top, column 0 right
        case 3:
            *ux = w - 1 - x;
            *uy = h - 1 - y;
            break;  // bottom, right
        case 4:
            *ux = x;
            *uy = h - 1 - y;
            break;  // bottom, left
        case 5:
            *ux = y;
            *uy = x;
            break;  // left, top
        case 6:
            *ux = w - 1 - y;
            *uy = x;
            break;  // right, top
        case 7:
            *ux = w - 1 - y;
            *uy = h - 1 - x;
            break;  // right, bottom
        case 8:
            *ux = y;
            *uy = h - 1 - x;
            break;  // left, bottom
        default:
            *ux = x;
            *uy = y;
            break;
    }
}

// The picture as a camera stores it for `orientation`.
inline void MakeStoredPicture(CPicture& pic, int orientation) {
    const bool turned = orientation >= 5 && orientation <= 8;
    const int sw = turned ? kUprightHeight : kUprightWidth;
    const int sh = turned ? kUprightWidth : kUprightHeight;
    pic.Create(sw, sh, 24, kFormatJpeg);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            int ux, uy;
            UprightSource(orientation, x, y, &ux, &uy);
            pic.SetPixelColor(x, sh - 1 - y, UprightColour(ux, uy));
        }
}

// JPEG bytes with an APP1 EXIF segment (little-endian TIFF, one IFD entry:
// Orientation, SHORT) inserted right after the start-of-image marker.
inline std::vector<uint8_t> WithOrientation(const std::vector<uint8_t>& jpeg, int orientation) {
    const uint8_t app1[] = {
        0xFF,
        0xE1,
        0x00,
        0x22,  // APP1, length 34
        'E',
        'x',
        'i',
        'f',
        0,
        0,  // EXIF header
        'I',
        'I',
        0x2A,
        0x00,
        0x08,
        0x00,
        0x00,
        0x00,  // TIFF header, IFD at 8
        0x01,
        0x00,  // one entry
        0x12,
        0x01,
        0x03,
        0x00,
        0x01,
        0x00,
        0x00,
        0x00,  // 0x0112 Orientation, SHORT, 1
        static_cast<uint8_t>(orientation),
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,  // no next IFD
    };
    // Sized once and filled by index: GCC 12 misreads growing inserts here as
    // out of bounds (-Warray-bounds).
    std::vector<uint8_t> out(jpeg.size() + sizeof app1);
    for (size_t i = 0; i < 2 && i < jpeg.size(); ++i) out[i] = jpeg[i];
    for (size_t i = 0; i < sizeof app1; ++i) out[2 + i] = app1[i];
    for (size_t i = 2; i < jpeg.size(); ++i) out[sizeof app1 + i] = jpeg[i];
    return out;
}

// Writes the stored picture for `orientation` to `path` as a camera JPEG.
inline void WriteCameraJpeg(const std::string& path, int orientation) {
    CPicture pic;
    MakeStoredPicture(pic, orientation);
    ASSERT_TRUE(pic.Save(path.c_str(), kFormatJpeg)) << pic.LastError();
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_GE(plain.size(), 4u);
    const std::vector<uint8_t> tagged = WithOrientation(plain, orientation);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(tagged.data()), static_cast<std::streamsize>(tagged.size()));
}

// The picture shows the upright blocks: each block's centre within JPEG's
// error of its colour.
inline ::testing::AssertionResult ShowsUpright(const CPicture& pic) {
    if (static_cast<int>(pic.GetWidth()) != kUprightWidth || static_cast<int>(pic.GetHeight()) != kUprightHeight)
        return ::testing::AssertionFailure() << pic.GetWidth() << "x" << pic.GetHeight() << " is not upright";
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 3; ++bx) {
            const int x = bx * kBlock + kBlock / 2, y = by * kBlock + kBlock / 2;
            const PixelColor want = UprightColour(x, y);
            const PixelColor got = pic.GetPixelColor(x, kUprightHeight - 1 - y, false);
            if (std::abs(got.red - want.red) > 24 || std::abs(got.green - want.green) > 24 ||
                std::abs(got.blue - want.blue) > 24)
                return ::testing::AssertionFailure() << "block (" << bx << ", " << by << ") has the wrong colour";
        }
    return ::testing::AssertionSuccess();
}

}  // namespace exiftest
