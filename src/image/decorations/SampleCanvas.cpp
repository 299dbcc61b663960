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
        m_drawn[i] = 0;
        const int y0 = static_cast<int>(i / m_blocksAcross) * blockSamples;
        const int x0 = static_cast<int>(i % m_blocksAcross) * blockSamples;
        if (blockSamples % 8 == 0 && y0 + blockSamples <= sampleRows && x0 + blockSamples <= sampleColumns) {
            // Whole tiles.
            for (int y = y0; y < y0 + blockSamples; y += 8)
                for (int x = x0; x < x0 + blockSamples; x += 8)
                    std::memset(static_cast<void*>(&At(x, m_sy0 + y)), 0, 64 * sizeof(Sample));
            continue;
        }
        for (int y = y0; y < std::min(y0 + blockSamples, sampleRows); ++y)
            for (int x = x0; x < std::min(x0 + blockSamples, sampleColumns); ++x) At(x, m_sy0 + y) = Sample{};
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
    if (m_s < kSamplesPerPixel) {
        // Whole pixels, so that every block is made of whole pixels.
        const int mask = ~(m_s - 1);
        s.x0 &= mask, s.y0 &= mask;
        s.x1 = (s.x1 + m_s - 1) & mask, s.y1 = (s.y1 + m_s - 1) & mask;
    }
    return s;
}

Canvas::Sample Canvas::Stored(Rgb c) { return {Channel(c.r), Channel(c.g), Channel(c.b), 1}; }

void Canvas::Set(int sx, int sy, Sample sample) {
    const unsigned row = static_cast<unsigned>(sy - m_sy0), column = static_cast<unsigned>(sx);
    m_samples[Index(sx, sy)] = sample;
    m_drawn[static_cast<size_t>(row >> m_blockShift) * m_blocksAcross + (column >> m_blockShift)] = 1;
}

template <class Leaf, class Inside>
void Canvas::Visit(const Span& s, const Sdf& bound, double grow, Leaf& leaf, Inside* inside, double inset) const {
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
        // Painting once per pixel, blocks are split between pixels.
        const int whole = m_s < kSamplesPerPixel ? ~(m_s - 1) : ~0;
        if (w >= h && w > m_s) {
            const int mid = (s.x0 + w / 2) & whole;
            Visit(Span{s.x0, mid, s.y0, s.y1}, bound, grow, leaf, inside, inset);
            Visit(Span{mid, s.x1, s.y0, s.y1}, bound, grow, leaf, inside, inset);
        } else {
            const int mid = (s.y0 + h / 2) & whole;
            Visit(Span{s.x0, s.x1, s.y0, mid}, bound, grow, leaf, inside, inset);
            Visit(Span{s.x0, s.x1, mid, s.y1}, bound, grow, leaf, inside, inset);
        }
        return;
    }
    leaf(s);
}

template <class Decide>
void Canvas::Cover(const Span& s, const Sdf& f, const Decide& decide, const Paint& paint, Sample rimSample) {
    if (s.Empty()) return;
    if (m_s == kSamplesPerPixel) {
        // Every sample is asked, and painted at its own place.
        for (int sy = s.y0; sy < s.y1; ++sy)
            for (int sx = s.x0; sx < s.x1; ++sx) {
                const V p{(sx + 0.5) * m_step, (sy + 0.5) * m_step};
                const double d = f(p);
                switch (decide(d, sx, sy)) {
                    case Covers::Shape: Set(sx, sy, Stored(paint(p, d))); break;
                    case Covers::Rim: Set(sx, sy, rimSample); break;
                    case Covers::Nothing: break;
                }
            }
        return;
    }
    // Pixel by pixel: the distance at the pixel's first sample, and the
    // others' only where an edge may pass within the pixel; the shape's
    // colour once, at the first sample.
    const double reach = std::sqrt(2.0) * (m_s - 1) * m_step + kSlack;
    for (int py = s.y0 >> m_shift; py <= (s.y1 - 1) >> m_shift; ++py)
        for (int px = s.x0 >> m_shift; px <= (s.x1 - 1) >> m_shift; ++px) {
            const int fx = px << m_shift, fy = py << m_shift;
            const V first{(fx + 0.5) * m_step, (fy + 0.5) * m_step};
            const double d0 = f(first);
            const bool settled = decide.Settled(d0, reach);
            bool painted = false;
            Sample colour{};
            for (int sy = std::max(s.y0, fy); sy < std::min(s.y1, fy + m_s); ++sy)
                for (int sx = std::max(s.x0, fx); sx < std::min(s.x1, fx + m_s); ++sx) {
                    const double d =
                        settled || (sx == fx && sy == fy) ? d0 : f(V{(sx + 0.5) * m_step, (sy + 0.5) * m_step});
                    switch (decide(d, sx, sy)) {
                        case Covers::Shape:
                            if (!painted) colour = Stored(paint(first, d0)), painted = true;
                            Set(sx, sy, colour);
                            break;
                        case Covers::Rim: Set(sx, sy, rimSample); break;
                        case Covers::Nothing: break;
                    }
                }
        }
}

void Canvas::FillPixels(const Span& s, const Sdf& f, const Paint& paint) {
    for (int py = s.y0 >> m_shift; py <= (s.y1 - 1) >> m_shift; ++py) {
        const int fy = py << m_shift, y0 = std::max(s.y0, fy), y1 = std::min(s.y1, fy + m_s);
        for (int px = s.x0 >> m_shift; px <= (s.x1 - 1) >> m_shift; ++px) {
            const int fx = px << m_shift, x0 = std::max(s.x0, fx), x1 = std::min(s.x1, fx + m_s);
            const V first{(fx + 0.5) * m_step, (fy + 0.5) * m_step};
            const Sample colour = Stored(paint(first, f(first)));
            if (x1 - x0 == m_s && y1 - y0 == m_s) {
                // A whole pixel: its samples lie together in one tile.
                Sample* at = &m_samples[Index(fx, fy)];
                for (int j = 0; j < m_s; ++j)
                    for (int i = 0; i < m_s; ++i) at[j * 8 + i] = colour;
                Set(fx, fy, colour);
                continue;
            }
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) Set(sx, sy, colour);
        }
    }
}

namespace {

// Where a sample lies against a shape's edge and its rim's: the thresholds
// of its distance. Settled(d0, reach) when no threshold lies within reach of
// d0, so that every sample within that distance of d0's place (the shape's
// distance changing by at most the distance moved) lies on the same side.
struct Below {
    double edge;
    Canvas::Covers operator()(double d, int, int) const {
        return d < edge ? Canvas::Covers::Shape : Canvas::Covers::Nothing;
    }
    bool Settled(double d0, double reach) const { return std::fabs(d0 - edge) > reach; }
};

}  // namespace

// Painting once per pixel, a block wholly inside a shape needs no distance
// at its samples: they are all set, to their pixels' colours.
void Canvas::Fill(const Sdf& f, Box box, const Paint& paint, double grow) {
    const Below below{grow};
    auto leaf = [&](const Span& s) { Cover(s, f, below, paint, Sample{}); };
    auto inside = [&](const Span& s) { FillPixels(s, f, paint); };
    Visit(Covered(box, grow), f, grow, leaf, m_s < kSamplesPerPixel ? &inside : nullptr);
}

void Canvas::Outlined(const Sdf& f, const Sdf& bound, Box box, Rgb rimColour, double rim, const Paint& paint) {
    // One pass for the rim and the shape over it: a sample takes the rim's
    // colour where the rim reaches, then the shape's where the shape does,
    // within the smaller span the shape alone covers.
    const Span shape = Covered(box, 0);
    const bool perPixel = m_s < kSamplesPerPixel && &bound == &f;
    if (!(rim > 0)) {
        const Below below{0};
        auto leaf = [&](const Span& s) { Cover(s, f, below, paint, Sample{}); };
        auto inside = [&](const Span& s) { FillPixels(s, f, paint); };
        Visit(shape, bound, 0, leaf, perPixel ? &inside : nullptr);
        return;
    }
    const Sample rimSample = Stored(rimColour);
    struct RimOrShape {
        double rim;
        const Span& shape;
        Covers operator()(double d, int sx, int sy) const {
            if (!(d < rim)) return Covers::Nothing;
            return d < 0 && sx >= shape.x0 && sx < shape.x1 && sy >= shape.y0 && sy < shape.y1 ? Covers::Shape
                                                                                               : Covers::Rim;
        }
        bool Settled(double d0, double reach) const { return std::fabs(d0) > reach && std::fabs(d0 - rim) > reach; }
    };
    const RimOrShape decide{rim, shape};
    auto leaf = [&](const Span& s) { Cover(s, f, decide, paint, rimSample); };
    // Wholly inside the shape (below the rim's width by the rim's width):
    // the shape's span takes the shape's colours, the rest the rim's.
    auto inside = [&](const Span& s) {
        const Span in{std::max(s.x0, shape.x0), std::min(s.x1, shape.x1), std::max(s.y0, shape.y0),
                      std::min(s.y1, shape.y1)};
        for (int sy = s.y0; sy < s.y1; ++sy)
            for (int sx = s.x0; sx < s.x1; ++sx)
                if (sx < in.x0 || sx >= in.x1 || sy < in.y0 || sy >= in.y1) Set(sx, sy, rimSample);
        if (!in.Empty()) FillPixels(in, f, paint);
    };
    Visit(Covered(box, rim), bound, rim, leaf, perPixel ? &inside : nullptr, rim);
}

void Canvas::Erase(const Sdf& f, Box box) {
    auto leaf = [&](const Span& s) {
        for (int sy = s.y0; sy < s.y1; ++sy)
            for (int sx = s.x0; sx < s.x1; ++sx)
                if (f(V{(sx + 0.5) * m_step, (sy + 0.5) * m_step}) < 0) At(sx, sy) = Sample{};
    };
    auto none = [](const Span&) {};
    Visit(Covered(box, 0), f, 0, leaf, static_cast<decltype(none)*>(nullptr));
}

PixelSamples Canvas::Pixel(int x, int y) const {
    PixelSamples out;
    out.total = m_s * m_s;
    const Sample* first = &m_samples[Index(x * m_s, y * m_s)];
    for (int j = 0; j < m_s; ++j)
        for (int i = 0; i < m_s; ++i) {
            const Sample& s = first[j * 8 + i];
            // An empty sample is all 0 and adds nothing.
            out.count += s.on;
            out.r += s.r, out.g += s.g, out.b += s.b;
        }
    return out;
}

double SlopeStep(const Canvas& canvas) { return canvas.SamplesPerPixel() < kSamplesPerPixel ? 1.0 : kSlopeStep; }

Sdf Remembered(const Canvas& canvas, Sdf f, int places) {
    if (canvas.SamplesPerPixel() >= kSamplesPerPixel) return f;
    // Direct-mapped by the place's bits.
    struct Known {
        double x = std::nan(""), y = 0, d = 0;
    };
    int bits = 0;
    while ((2 << bits) <= places) ++bits;
    auto known = std::make_shared<std::vector<Known>>(size_t{1} << bits);
    return [f = std::move(f), known, shift = 64 - bits](V p) {
        uint64_t bx, by;
        std::memcpy(&bx, &p.x, sizeof bx);
        std::memcpy(&by, &p.y, sizeof by);
        Known& k = (*known)[((bx * 0x9E3779B97F4A7C15ull) ^ (by * 0xC2B2AE3D27D4EB4Full)) >> shift];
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
