// SPDX-License-Identifier: MIT
#include "image/decorations/SampleCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace decoration {

namespace {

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

// A shape's paint at its samples. With fewer than 4 x 4 samples a pixel,
// the paint is asked once per pixel, at the pixel's first sample (its top
// left, whether the shape covers it or not), and every sample of the shape
// there takes that colour: the samples still decide which shape covers how
// much of the pixel (the blend at the edges of the artwork), while the
// shading, which changes little across a pixel at those sizes, is worked
// out once instead of at every sample. The colour is the same whichever of
// the pixel's samples is reached first.
class Canvas::PixelPaint {
public:
    PixelPaint(const Sdf& f, const Paint& paint, int samplesPerPixel)
        : m_f(f),
          m_paint(paint),
          m_perPixel(samplesPerPixel < kSamplesPerPixel),
          m_shift(samplesPerPixel == 2 ? 1 : 0),
          m_step(1.0 / samplesPerPixel) {}

    // The sample at (sx, sy), at p, where the shape's distance is d.
    Sample operator()(int sx, int sy, V p, double d) {
        if (!m_perPixel) return Stored(m_paint(p, d));
        return PerPixel(sx, sy, &p, d);
    }
    // The colour of pixel (px, py) (only when painting once per pixel).
    Sample AtPixel(int px, int py) {
        const V at{((px << m_shift) + 0.5) * m_step, ((py << m_shift) + 0.5) * m_step};
        return Stored(m_paint(at, m_f(at)));
    }

private:
    Sample PerPixel(int sx, int sy, const V* p, double d) {
        const int px = sx >> m_shift, py = sy >> m_shift;
        // The pixels of a block of 8 x 8 samples land on different entries;
        // one asked again after another took its entry is painted again.
        Known& k = m_known[static_cast<size_t>((px & 7) | (py & 7) << 3)];
        if (k.x != px || k.y != py) {
            const int fx = px << m_shift, fy = py << m_shift;
            V at;
            if (p && sx == fx && sy == fy) {
                at = *p;
            } else {
                at = V{(fx + 0.5) * m_step, (fy + 0.5) * m_step};
                d = m_f(at);
            }
            k = {px, py, Stored(m_paint(at, d))};
        }
        return k.sample;
    }

    struct Known {
        int x = -1, y = -1;
        Sample sample;
    };
    const Sdf& m_f;
    const Paint& m_paint;
    bool m_perPixel;
    int m_shift;
    double m_step;
    std::array<Known, 64> m_known;
};

Canvas::Canvas(int width, int height, int top, int bottom, bool exhaustive, int samplesPerPixel)
    : m_w(width),
      m_h(height),
      m_top(top),
      m_bottom(bottom),
      m_rows(bottom - top),
      m_s(samplesPerPixel >= kSamplesPerPixel ? kSamplesPerPixel
          : samplesPerPixel >= 2              ? 2
                                              : 1),
      m_step(1.0 / m_s),
      m_shift(m_s == 4   ? 2
              : m_s == 2 ? 1
                         : 0),
      m_blockShift(m_s == 4   ? 4
                   : m_s == 2 ? 3
                              : 2),
      m_sy0(top * m_s),
      m_sy1(bottom * m_s),
      m_exhaustive(exhaustive),
      m_blocksAcross((width + kBlock - 1) / kBlock),
      m_tilesAcross((static_cast<size_t>(width) * m_s + 7) / 8),
      m_samples(static_cast<Sample*>(
          std::calloc(m_tilesAcross * ((static_cast<size_t>(bottom - top) * m_s + 7) / 8) * 64, sizeof(Sample)))),
      m_drawn(static_cast<size_t>(m_blocksAcross) * ((bottom - top + kBlock - 1) / kBlock), 0) {
    if (!m_samples) throw std::bad_alloc();
}

void Canvas::MoveTo(int top, int bottom) {
    const int blockSamples = kBlock * m_s, sampleRows = m_rows * m_s, sampleColumns = m_w * m_s;
    for (size_t i = 0; i < m_drawn.size(); ++i) {
        if (!m_drawn[i]) continue;
        const int y0 = static_cast<int>(i / m_blocksAcross) * blockSamples;
        const int x0 = static_cast<int>(i % m_blocksAcross) * blockSamples;
        for (int y = y0; y < std::min(y0 + blockSamples, sampleRows); ++y)
            for (int x = x0; x < std::min(x0 + blockSamples, sampleColumns); ++x) At(x, m_sy0 + y) = Sample{};
        m_drawn[i] = 0;
    }
    m_top = top, m_bottom = std::min(bottom, top + m_rows);
    m_sy0 = m_top * m_s, m_sy1 = m_bottom * m_s;
}

Canvas::Span Canvas::Covered(Box box, double grow) const {
    Span s;
    s.x0 = SampleIndex(std::floor((box.x0 - grow - 1) * m_s), 0, m_w * m_s);
    s.y0 = SampleIndex(std::floor((box.y0 - grow - 1) * m_s), m_sy0, m_sy1);
    s.x1 = SampleIndex(std::ceil((box.x1 + grow + 1) * m_s), 0, m_w * m_s);
    s.y1 = SampleIndex(std::ceil((box.y1 + grow + 1) * m_s), m_sy0, m_sy1);
    return s;
}

Canvas::Sample Canvas::Stored(Rgb c) { return {Channel(c.r), Channel(c.g), Channel(c.b), 1}; }

void Canvas::Set(int sx, int sy, Sample sample) {
    const unsigned row = static_cast<unsigned>(sy - m_sy0), column = static_cast<unsigned>(sx);
    m_samples[Index(sx, sy)] = sample;
    m_drawn[static_cast<size_t>(row >> m_blockShift) * m_blocksAcross + (column >> m_blockShift)] = 1;
}

template <class Visitor, class Inside>
void Canvas::Visit(const Span& s, const Sdf& bound, double grow, Visitor& visit, Inside* inside, double inset) const {
    if (s.Empty()) return;
    const int w = s.x1 - s.x0, h = s.y1 - s.y0;
    if (!m_exhaustive && static_cast<int64_t>(w) * h > kLeafSamples) {
        // The middle of the block's sample centres and the farthest of them.
        const V centre{(s.x0 + s.x1) / (2.0 * m_s), (s.y0 + s.y1) / (2.0 * m_s)};
        const double hx = (w - 1) / (2.0 * m_s), hy = (h - 1) / (2.0 * m_s);
        const double b = bound(centre), radius = std::sqrt(hx * hx + hy * hy);
        if (b > grow + radius + kSlack) return;
        if (inside && b < grow - inset - radius - kSlack) {
            (*inside)(s);
            return;
        }
        if (w >= h) {
            const int mid = s.x0 + w / 2;
            Visit(Span{s.x0, mid, s.y0, s.y1}, bound, grow, visit, inside, inset);
            Visit(Span{mid, s.x1, s.y0, s.y1}, bound, grow, visit, inside, inset);
        } else {
            const int mid = s.y0 + h / 2;
            Visit(Span{s.x0, s.x1, s.y0, mid}, bound, grow, visit, inside, inset);
            Visit(Span{s.x0, s.x1, mid, s.y1}, bound, grow, visit, inside, inset);
        }
        return;
    }
    for (int sy = s.y0; sy < s.y1; ++sy)
        for (int sx = s.x0; sx < s.x1; ++sx) visit(sx, sy, V{(sx + 0.5) * m_step, (sy + 0.5) * m_step});
}

void Canvas::FillPixels(const Span& s, PixelPaint& painted) {
    for (int py = s.y0 >> m_shift; py <= (s.y1 - 1) >> m_shift; ++py)
        for (int px = s.x0 >> m_shift; px <= (s.x1 - 1) >> m_shift; ++px) {
            const Sample sample = painted.AtPixel(px, py);
            for (int sy = std::max(s.y0, py << m_shift); sy < std::min(s.y1, (py + 1) << m_shift); ++sy)
                for (int sx = std::max(s.x0, px << m_shift); sx < std::min(s.x1, (px + 1) << m_shift); ++sx)
                    Set(sx, sy, sample);
        }
}

// Painting once per pixel, a block wholly inside a shape needs no distance
// at its samples: they are all set, to their pixels' colours.
void Canvas::Fill(const Sdf& f, Box box, const Paint& paint, double grow) {
    PixelPaint painted(f, paint, m_s);
    auto visit = [&](int sx, int sy, V p) {
        const double d = f(p);
        if (d < grow) Set(sx, sy, painted(sx, sy, p, d));
    };
    auto inside = [&](const Span& s) { FillPixels(s, painted); };
    Visit(Covered(box, grow), f, grow, visit, m_s < kSamplesPerPixel ? &inside : nullptr);
}

void Canvas::Outlined(const Sdf& f, const Sdf& bound, Box box, Rgb rimColour, double rim, const Paint& paint) {
    // One pass for the rim and the shape over it: a sample takes the rim's
    // colour where the rim reaches, then the shape's where the shape does,
    // within the smaller span the shape alone covers.
    const Span shape = Covered(box, 0);
    PixelPaint painted(f, paint, m_s);
    const bool perPixel = m_s < kSamplesPerPixel && &bound == &f;
    if (!(rim > 0)) {
        auto visit = [&](int sx, int sy, V p) {
            const double d = f(p);
            if (d < 0) Set(sx, sy, painted(sx, sy, p, d));
        };
        auto inside = [&](const Span& s) { FillPixels(s, painted); };
        Visit(shape, bound, 0, visit, perPixel ? &inside : nullptr);
        return;
    }
    const Sample rimSample = Stored(rimColour);
    auto visit = [&](int sx, int sy, V p) {
        const double d = f(p);
        if (!(d < rim)) return;
        const bool inShape = d < 0 && sx >= shape.x0 && sx < shape.x1 && sy >= shape.y0 && sy < shape.y1;
        Set(sx, sy, inShape ? painted(sx, sy, p, d) : rimSample);
    };
    // Wholly inside the shape (below the rim's width by the rim's width):
    // the shape's span takes the shape's colours, the rest the rim's.
    auto inside = [&](const Span& s) {
        const Span in{std::max(s.x0, shape.x0), std::min(s.x1, shape.x1), std::max(s.y0, shape.y0),
                      std::min(s.y1, shape.y1)};
        for (int sy = s.y0; sy < s.y1; ++sy)
            for (int sx = s.x0; sx < s.x1; ++sx)
                if (sx < in.x0 || sx >= in.x1 || sy < in.y0 || sy >= in.y1) Set(sx, sy, rimSample);
        if (!in.Empty()) FillPixels(in, painted);
    };
    Visit(Covered(box, rim), bound, rim, visit, perPixel ? &inside : nullptr, rim);
}

void Canvas::Erase(const Sdf& f, Box box) {
    auto visit = [&](int sx, int sy, V p) {
        if (f(p) < 0) At(sx, sy).on = 0;
    };
    auto none = [](const Span&) {};
    Visit(Covered(box, 0), f, 0, visit, static_cast<decltype(none)*>(nullptr));
}

PixelSamples Canvas::Pixel(int x, int y) const {
    PixelSamples out;
    out.total = m_s * m_s;
    const Sample* first = &m_samples[Index(x * m_s, y * m_s)];
    for (int j = 0; j < m_s; ++j)
        for (int i = 0; i < m_s; ++i) {
            const Sample& s = first[j * 8 + i];
            if (!s.on) continue;
            ++out.count;
            out.r += s.r, out.g += s.g, out.b += s.b;
        }
    return out;
}

double SlopeStep(const Canvas& canvas) {
    return canvas.SamplesPerPixel() < kSamplesPerPixel ? 1.0 / canvas.SamplesPerPixel() : kSlopeStep;
}

Sdf Remembered(const Canvas& canvas, Sdf f) {
    if (canvas.SamplesPerPixel() >= kSamplesPerPixel) return f;
    // Direct-mapped by the place's bits: a block of samples and the rows
    // either side fit without pushing each other out.
    struct Known {
        double x = std::nan(""), y = 0, d = 0;
    };
    auto known = std::make_shared<std::vector<Known>>(1024);
    return [f = std::move(f), known](V p) {
        uint64_t bx, by;
        std::memcpy(&bx, &p.x, sizeof bx);
        std::memcpy(&by, &p.y, sizeof by);
        Known& k = (*known)[((bx * 0x9E3779B97F4A7C15ull) ^ (by * 0xC2B2AE3D27D4EB4Full)) >> 54];
        if (k.x == p.x && k.y == p.y) return k.d;
        k = {p.x, p.y, f(p)};
        return k.d;
    };
}

void AtCorners(const Canvas& canvas, const std::function<void(const std::function<V(V)>&)>& piece) {
    const double w = canvas.Width(), h = canvas.Height();
    piece([](V p) { return p; });
    piece([w](V p) { return V{w - p.x, p.y}; });
    piece([h](V p) { return V{p.x, h - p.y}; });
    piece([w, h](V p) { return V{w - p.x, h - p.y}; });
}

}  // namespace decoration
