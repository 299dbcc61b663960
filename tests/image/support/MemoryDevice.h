// SPDX-License-Identifier: MIT
// An in-memory DrawDevice for tests: a BGR buffer, rows top first, with a
// clipping box that a test may narrow.
#pragma once

#include <vector>

#include "image/DrawDevice.h"
#include "image/PictureTypes.h"

class MemoryDevice : public DrawDevice {
public:
    MemoryDevice(int width, int height, PixelColor fill = PixelColor())
        : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height * 3) {
        for (size_t i = 0; i < m_pixels.size(); i += 3) {
            m_pixels[i] = fill.blue;
            m_pixels[i + 1] = fill.green;
            m_pixels[i + 2] = fill.red;
        }
        m_clip = Rect{0, 0, width, height};
    }

    void SetClip(const Rect& clip) { m_clip = clip; }
    Rect ClipBox() const override { return m_clip; }

    void ReadPixels(const Rect& area, uint8_t* bgr) const override {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                for (int k = 0; k < 3; ++k) *bgr++ = m_pixels[(static_cast<size_t>(y) * m_width + x) * 3 + k];
    }
    void PutPixels(const Rect& area, const uint8_t* bgr) override {
        ++puts;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                for (int k = 0; k < 3; ++k) m_pixels[(static_cast<size_t>(y) * m_width + x) * 3 + k] = *bgr++;
    }

    // The colour at device pixel (x, y), y counted from the top.
    PixelColor At(int x, int y) const {
        const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 3];
        return MakeColor(p[2], p[1], p[0]);
    }

    int puts = 0;

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    Rect m_clip;
};
