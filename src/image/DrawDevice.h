// SPDX-License-Identifier: MIT
// The surface a picture draws itself onto. The picture library needs only
// three things of it, so any surface (an off-screen Qt image in the window,
// a plain buffer in the tests) can implement it.
#pragma once

#include <cstdint>

#include "image/PictureTypes.h"

class DrawDevice {
public:
    virtual ~DrawDevice() = default;

    // The part of the device that may be painted, in device pixels
    // (x to the right, y downward).
    virtual Rect ClipBox() const = 0;

    // Copies the device pixels of `area` (which lies inside ClipBox) into
    // `bgr`: rows top first, 3 bytes per pixel in the order blue, green, red,
    // area.Width() * 3 bytes per row without padding.
    virtual void ReadPixels(const Rect& area, uint8_t* bgr) const = 0;

    // Puts a buffer of the same layout as ReadPixels onto `area`.
    virtual void PutPixels(const Rect& area, const uint8_t* bgr) = 0;
};
