// SPDX-License-Identifier: MIT
// The supersampled canvas the decorations are drawn on.
//
// A decoration is laid over the preview with hard transparency: a pixel is
// either the photo or exactly one palette colour. So every shape is drawn on a
// supersampled canvas whose samples are either set or empty; a pixel is
// opaque when at least half its samples are set, and takes the mean colour of
// those samples only. Edges towards the photo stay hard, while the colours
// inside the artwork (a gold line against its dark rim) still blend smoothly.
//
// A border at a phone's screen size would need hundreds of megabytes of
// samples, and most of them lie in the middle, where no border draws. So a
// canvas holds only a band of rows (the drawing is run once per band; what
// falls outside the band is passed over), and a shape's distance is first
// asked for at the middle of a block of samples: a distance changes by at
// most the distance moved, so a block farther from the shape than its own
// radius is passed over whole. Each sample still ends exactly as if every one
// had been looked at.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "image/decorations/DecorationGeometry.h"
#include "image/decorations/DecorationShading.h"

namespace decoration {

// Samples per pixel along each axis: 4 at the built-in sizes and wherever
// a pixel is large enough to be seen on its own.
constexpr int kSamplesPerPixel = 4;

// The sums over a pixel's set samples.
struct PixelSamples {
    int count = 0;  // of `total`
    int total = kSamplesPerPixel * kSamplesPerPixel;
    int r = 0, g = 0, b = 0;
    // Opaque when at least half its samples are set.
    bool Opaque() const { return 2 * count >= total; }
};

class Canvas {
public:
    static constexpr int kBlock = 4;  // pixels along the side of a drawn-or-not block

    // The canvas of a width x height picture holding pixel rows [top,
    // bottom). `exhaustive` asks every sample of a shape's box for the
    // distance instead of passing over the blocks far from the shape: the
    // reference the shortcut is checked against. `samplesPerPixel` along
    // each axis is 4, 2 or 1 (others are taken as the next of these below).
    Canvas(int width, int height, int top, int bottom, bool exhaustive = false, int samplesPerPixel = kSamplesPerPixel);
    // The whole picture at once.
    Canvas(int width, int height) : Canvas(width, height, 0, height) {}

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    int Top() const { return m_top; }
    int Bottom() const { return m_bottom; }
    int SamplesPerPixel() const { return m_s; }

    // Empties the canvas and moves it to pixel rows [top, bottom), no more
    // rows than it was made for. Only the blocks drawn on are cleared, and
    // the memory of the samples is kept for the next band.
    void MoveTo(int top, int bottom);

    // Sets every sample where f < grow to the paint's colour. Every shape's
    // distance must change by at most the distance moved (true distances and
    // their minimum, maximum, absolute value and negation do).
    //
    // With fewer than 4 x 4 samples a pixel (at screen sizes), a shape is
    // painted once per pixel, at the pixel's first sample, and its other
    // samples there are asked for only where the first one lies within
    // their distance of an edge: the samples still decide how much of the
    // pixel the shape and its rim cover (the blend at the edges inside the
    // artwork), while the shading, which changes little across so small a
    // pixel, is worked out once.
    void Fill(const Sdf& f, Box box, const Paint& paint, double grow = 0);
    void Fill(const Sdf& f, const Paint& paint, double grow = 0) { Fill(f, All(), paint, grow); }

    // A shape with a dark rim `rim` pixels wide around it.
    void Outlined(const Sdf& f, Box box, Rgb rimColour, double rim, const Paint& paint) {
        Outlined(f, f, box, rimColour, rim, paint);
    }
    // The same for a distance that may change faster than the distance moved:
    // `bound` is never more than f and changes by at most the distance moved;
    // it alone decides which blocks are passed over. Painting once per
    // pixel, f still settles a pixel from its first sample: where f jumps
    // (the lace's circles stop counting at their reach) a pixel's other
    // samples may be taken as lying with the first, across the jump.
    void Outlined(const Sdf& f, const Sdf& bound, Box box, Rgb rimColour, double rim, const Paint& paint);

    // Empties every sample where f < 0, letting the photo through.
    void Erase(const Sdf& f, Box box);

    // What a sample's distance says it is covered by.
    enum class Covers { Nothing, Rim, Shape };

    Box All() const { return {0, 0, static_cast<double>(m_w), static_cast<double>(m_h)}; }

    // Pixel (x, y), y within [Top(), Bottom()).
    PixelSamples Pixel(int x, int y) const;
    // False when nothing was drawn in the kBlock x kBlock block of pixels
    // holding (x, y): all of them are transparent.
    bool BlockDrawn(int x, int y) const {
        return m_drawn[static_cast<size_t>((y - m_top) / kBlock) * m_blocksAcross + x / kBlock] != 0;
    }

private:
    struct Sample {
        uint8_t r, g, b, on;  // all 0 when empty
    };
    struct Release {
        void operator()(Sample* samples) const { std::free(samples); }
    };
    // The samples a shape's box covers, grown by `grow` and a pixel, as
    // [x0, x1) x [y0, y1) within the band.
    struct Span {
        int x0, x1, y0, y1;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };

    Span Covered(Box box, double grow) const;
    // The samples lie in tiles of 8 x 8, each a pixel's 4 x 4 within one
    // tile, so that a block being drawn and a pixel being read stay in a few
    // cache lines.
    size_t Index(int sx, int sy) const {
        const unsigned row = static_cast<unsigned>(sy - m_sy0), column = static_cast<unsigned>(sx);
        return (static_cast<size_t>(row >> 3) * m_tilesAcross + (column >> 3)) * 64 + (row & 7) * 8 + (column & 7);
    }
    Sample& At(int sx, int sy) { return m_samples[Index(sx, sy)]; }
    void Set(int sx, int sy, Sample sample);
    // A colour as a sample stores it.
    static Sample Stored(Rgb c);
    // Sets the samples of `span` to their pixels' colours, painted at each
    // pixel's first sample.
    void FillPixels(const Span& span, const Sdf& f, const Paint& paint);
    // Sets the samples of `span` that `decide` says the shape or its rim
    // covers. With 4 x 4 samples a pixel each sample is asked for and
    // painted; with fewer, pixel by pixel (see Fill).
    template <class Decide>
    void Cover(const Span& span, const Sdf& f, const Decide& decide, const Paint& paint, Sample rimSample);
    template <class Visitor, class Inside>
    void Visit(const Span& span, const Sdf& bound, double grow, Visitor& visit, Inside* inside, double inset = 0) const;

    int m_w, m_h, m_top, m_bottom;
    int m_rows;        // the most pixel rows the canvas holds
    int m_s;           // samples per pixel along each axis
    double m_step;     // a sample's side in pixels, exact (1 / m_s)
    int m_shift;       // a pixel's side in samples, as a power of two
    int m_blockShift;  // a block's side in samples, as a power of two
    int m_sy0, m_sy1;  // the band's sample rows
    bool m_exhaustive;
    int m_blocksAcross;
    size_t m_tilesAcross;
    // Zeroed by the system as they are first touched: the pages of the
    // middle of the picture, where no border draws, never are.
    std::unique_ptr<Sample[], Release> m_samples;
    std::vector<uint8_t> m_drawn;  // per block of kBlock x kBlock pixels
};

// Where the canvas paints once per pixel (fewer than 4 x 4 samples), a
// shape's slope is measured between the first samples of the pixels either
// side, which the canvas asks for anyway, instead of at kSlopeStep: with
// Remembered, the shading then costs hardly any distance of its own.
double SlopeStep(const Canvas& canvas);
// The shape's distance, kept for the last places asked (about `places`,
// a power of two) where the canvas paints once per pixel (the same
// function otherwise). A shape along the whole border keeps more, so that
// the rows either side of a block are still there when it is lit.
Sdf Remembered(const Canvas& canvas, Sdf f, int places = 1024);

// Draws the same corner piece at all four corners: `piece` is given a
// function that maps corner-local coordinates (origin at the corner, axes
// pointing into the picture) to picture coordinates.
void AtCorners(const Canvas& canvas, const std::function<void(const std::function<V(V)>&)>& piece);

}  // namespace decoration
