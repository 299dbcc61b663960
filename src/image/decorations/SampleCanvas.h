// SPDX-License-Identifier: MIT
// The supersampled canvas the decorations are drawn on.
//
// A decoration is laid over the preview with hard transparency: a pixel is
// either the photo or exactly one palette colour. So every shape is drawn on a
// supersampled canvas whose samples are either set or empty; a pixel is
// opaque when at least half its samples are set, and takes the mean colour of
// those samples only. Edges towards the photo stay hard, while the colours
// inside the artwork (a gold line against its dark rim) still blend smoothly.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "image/decorations/DecorationGeometry.h"
#include "image/decorations/DecorationShading.h"

namespace decoration {

class Canvas {
public:
    Canvas(int width, int height, int scale = 4)
        : m_w(width), m_h(height), m_s(scale), m_samples(static_cast<size_t>(width) * height * scale * scale) {}

    int Width() const { return m_w; }
    int Height() const { return m_h; }

    // Sets every sample where f < grow to the paint's colour.
    void Fill(const Sdf& f, Box box, const Paint& paint, double grow = 0) {
        Each(box, grow, [&](Sample& s, V p) {
            const double d = f(p);
            if (d < grow) {
                const Rgb c = paint(p, d);
                s.r = static_cast<uint8_t>(Clamp(std::lround(c.r), 0, 255));
                s.g = static_cast<uint8_t>(Clamp(std::lround(c.g), 0, 255));
                s.b = static_cast<uint8_t>(Clamp(std::lround(c.b), 0, 255));
                s.on = 1;
            }
        });
    }
    void Fill(const Sdf& f, const Paint& paint, double grow = 0) { Fill(f, All(), paint, grow); }

    // A shape with a dark rim `rim` pixels wide around it.
    void Outlined(const Sdf& f, Box box, Rgb rimColour, double rim, const Paint& paint) {
        if (rim > 0) Fill(f, box, Solid(rimColour), rim);
        Fill(f, box, paint);
    }

    // Empties every sample where f < 0, letting the photo through.
    void Erase(const Sdf& f, Box box) {
        Each(box, 0, [&](Sample& s, V p) {
            if (f(p) < 0) s.on = 0;
        });
    }

    Box All() const { return {0, 0, static_cast<double>(m_w), static_cast<double>(m_h)}; }

    // The pixel's colour and whether it is opaque.
    bool Pixel(int x, int y, Rgb& out) const {
        int n = 0;
        double r = 0, g = 0, b = 0;
        for (int j = 0; j < m_s; ++j)
            for (int i = 0; i < m_s; ++i) {
                const Sample& s = m_samples[Index(x * m_s + i, y * m_s + j)];
                if (!s.on) continue;
                ++n;
                r += s.r, g += s.g, b += s.b;
            }
        if (2 * n < m_s * m_s) return false;
        out = {r / n, g / n, b / n};
        return true;
    }

private:
    struct Sample {
        uint8_t r = 0, g = 0, b = 0, on = 0;
    };
    size_t Index(int sx, int sy) const { return static_cast<size_t>(sy) * m_w * m_s + sx; }

    template <class F>
    void Each(Box box, double grow, F&& f) {
        const int sx0 = std::max(0, static_cast<int>(std::floor((box.x0 - grow - 1) * m_s)));
        const int sy0 = std::max(0, static_cast<int>(std::floor((box.y0 - grow - 1) * m_s)));
        const int sx1 = std::min(m_w * m_s, static_cast<int>(std::ceil((box.x1 + grow + 1) * m_s)));
        const int sy1 = std::min(m_h * m_s, static_cast<int>(std::ceil((box.y1 + grow + 1) * m_s)));
        for (int sy = sy0; sy < sy1; ++sy)
            for (int sx = sx0; sx < sx1; ++sx) f(m_samples[Index(sx, sy)], V{(sx + 0.5) / m_s, (sy + 0.5) / m_s});
    }

    int m_w, m_h, m_s;
    std::vector<Sample> m_samples;
};

// Draws the same corner piece at all four corners: `piece` is given a
// function that maps corner-local coordinates (origin at the corner, axes
// pointing into the picture) to picture coordinates.
inline void AtCorners(const Canvas& canvas, const std::function<void(const std::function<V(V)>&)>& piece) {
    const double w = canvas.Width(), h = canvas.Height();
    piece([](V p) { return p; });
    piece([w](V p) { return V{w - p.x, p.y}; });
    piece([h](V p) { return V{p.x, h - p.y}; });
    piece([w, h](V p) { return V{w - p.x, h - p.y}; });
}

}  // namespace decoration
