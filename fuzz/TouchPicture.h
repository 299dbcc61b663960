// SPDX-License-Identifier: MIT
// Shared by the fuzz targets: reads the last byte of every pixel row and of
// the alpha channel, so that a picture whose size disagrees with its block
// shows up under AddressSanitizer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/Picture.h"

inline void TouchPicture(const CPicture& picture) {
    volatile uint8_t sink = 0;
    for (uint32_t y = 0; y < picture.GetHeight(); ++y) sink ^= picture.GetRow(y)[picture.GetStride() - 1];
    if (const uint8_t* alpha = picture.AlphaData())
        sink ^= alpha[static_cast<size_t>(picture.GetWidth()) * picture.GetHeight() - 1];
    (void)sink;
}
