// SPDX-License-Identifier: MIT
#include "image/decorations/SampleCanvas.h"

#include <algorithm>
#include <cmath>

namespace decoration {

namespace {

constexpr int kS = kSamplesPerPixel;
// Blocks of at most this many samples are looked at sample by sample.
constexpr int64_t kLeafSamples = 64;
// Far more than the rounding of any distance here, far less than a sample.
constexpr double kSlack = 1e-6;

// A colour channel as the sample stores it: rounded half away from zero and
// kept within 0..255, as std::lround and a clamp would give, without the
// library call.
uint8_t Channel(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    const int whole = static_cast<int>(v);
    return static_cast<uint8_t>(whole + (v - whole >= 0.5));
}

// A sample index from a coordinate in samples, kept within [lo, hi]
// before it becomes an int.
int SampleIndex(double v, int lo, int hi) { return static_cast<int>(std::min<double>(hi, std::max<double>(lo, v))); }

}  // namespace

Canvas::Canvas(int width, int height, int top, int bottom, bool exhaustive)
    : m_w(width),
      m_h(height),
      m_top(top),
      m_bottom(bottom),
      m_sy0(top * kS),
      m_sy1(bottom * kS),
      m_exhaustive(exhaustive),
      m_blocksAcross((width + kBlock - 1) / kBlock),
      m_tilesAcross((static_cast<size_t>(width) * kS + 7) / 8),
      m_samples(m_tilesAcross * ((static_cast<size_t>(bottom - top) * kS + 7) / 8) * 64),
      m_drawn(static_cast<size_t>(m_blocksAcross) * ((bottom - top + kBlock - 1) / kBlock), 0) {}

Canvas::Span Canvas::Covered(Box box, double grow) const {
    Span s;
    s.x0 = SampleIndex(std::floor((box.x0 - grow - 1) * kS), 0, m_w * kS);
    s.y0 = SampleIndex(std::floor((box.y0 - grow - 1) * kS), m_sy0, m_sy1);
    s.x1 = SampleIndex(std::ceil((box.x1 + grow + 1) * kS), 0, m_w * kS);
    s.y1 = SampleIndex(std::ceil((box.y1 + grow + 1) * kS), m_sy0, m_sy1);
    return s;
}

void Canvas::Set(int sx, int sy, Rgb c) {
    const unsigned row = static_cast<unsigned>(sy - m_sy0), column = static_cast<unsigned>(sx);
    m_samples[Index(sx, sy)] = Sample{Channel(c.r), Channel(c.g), Channel(c.b), 1};
    m_drawn[static_cast<size_t>(row / (kBlock * kS)) * m_blocksAcross + column / (kBlock * kS)] = 1;
}

template <class Visitor>
void Canvas::Visit(const Span& s, const Sdf& bound, double grow, Visitor& visit) const {
    if (s.Empty()) return;
    const int w = s.x1 - s.x0, h = s.y1 - s.y0;
    if (!m_exhaustive && static_cast<int64_t>(w) * h > kLeafSamples) {
        // The middle of the block's sample centres and the farthest of them.
        const V centre{(s.x0 + s.x1) / (2.0 * kS), (s.y0 + s.y1) / (2.0 * kS)};
        const double hx = (w - 1) / (2.0 * kS), hy = (h - 1) / (2.0 * kS);
        if (bound(centre) > grow + std::sqrt(hx * hx + hy * hy) + kSlack) return;
        if (w >= h) {
            const int mid = s.x0 + w / 2;
            Visit(Span{s.x0, mid, s.y0, s.y1}, bound, grow, visit);
            Visit(Span{mid, s.x1, s.y0, s.y1}, bound, grow, visit);
        } else {
            const int mid = s.y0 + h / 2;
            Visit(Span{s.x0, s.x1, s.y0, mid}, bound, grow, visit);
            Visit(Span{s.x0, s.x1, mid, s.y1}, bound, grow, visit);
        }
        return;
    }
    for (int sy = s.y0; sy < s.y1; ++sy)
        for (int sx = s.x0; sx < s.x1; ++sx) visit(sx, sy, V{(sx + 0.5) / kS, (sy + 0.5) / kS});
}

void Canvas::Fill(const Sdf& f, Box box, const Paint& paint, double grow) {
    auto visit = [&](int sx, int sy, V p) {
        const double d = f(p);
        if (d < grow) Set(sx, sy, paint(p, d));
    };
    Visit(Covered(box, grow), f, grow, visit);
}

void Canvas::Outlined(const Sdf& f, const Sdf& bound, Box box, Rgb rimColour, double rim, const Paint& paint) {
    // One pass for the rim and the shape over it: a sample takes the rim's
    // colour where the rim reaches, then the shape's where the shape does,
    // within the smaller span the shape alone covers.
    const Span shape = Covered(box, 0);
    if (!(rim > 0)) {
        auto visit = [&](int sx, int sy, V p) {
            const double d = f(p);
            if (d < 0) Set(sx, sy, paint(p, d));
        };
        Visit(shape, bound, 0, visit);
        return;
    }
    auto visit = [&](int sx, int sy, V p) {
        const double d = f(p);
        if (!(d < rim)) return;
        const bool inShape = d < 0 && sx >= shape.x0 && sx < shape.x1 && sy >= shape.y0 && sy < shape.y1;
        Set(sx, sy, inShape ? paint(p, d) : rimColour);
    };
    Visit(Covered(box, rim), bound, rim, visit);
}

void Canvas::Erase(const Sdf& f, Box box) {
    auto visit = [&](int sx, int sy, V p) {
        if (f(p) < 0) At(sx, sy).on = 0;
    };
    Visit(Covered(box, 0), f, 0, visit);
}

PixelSamples Canvas::Pixel(int x, int y) const {
    PixelSamples out;
    const Sample* first = &m_samples[Index(x * kS, y * kS)];
    for (int j = 0; j < kS; ++j)
        for (int i = 0; i < kS; ++i) {
            const Sample& s = first[j * 8 + i];
            if (!s.on) continue;
            ++out.count;
            out.r += s.r, out.g += s.g, out.b += s.b;
        }
    return out;
}

void AtCorners(const Canvas& canvas, const std::function<void(const std::function<V(V)>&)>& piece) {
    const double w = canvas.Width(), h = canvas.Height();
    piece([](V p) { return p; });
    piece([w](V p) { return V{w - p.x, p.y}; });
    piece([h](V p) { return V{p.x, h - p.y}; });
    piece([w, h](V p) { return V{w - p.x, h - p.y}; });
}

}  // namespace decoration
