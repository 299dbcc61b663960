// SPDX-License-Identifier: MIT
// Colours of the decorations and how their surfaces are lit: light falls
// from the upper left onto shapes rounded near their edges.
#pragma once

#include <cstdint>
#include <functional>

#include "image/decorations/DecorationGeometry.h"

namespace decoration {

struct Rgb {
    double r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, double s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb Mixed(Rgb a, Rgb b, double t) { return a * (1 - t) + b * t; }
inline Rgb Hex(uint32_t v) {
    return {static_cast<double>((v >> 16) & 0xFF), static_cast<double>((v >> 8) & 0xFF), static_cast<double>(v & 0xFF)};
}

// A shape's colour at a point, given the point and its signed distance.
using Paint = std::function<Rgb(V, double)>;

inline Paint Solid(Rgb c) {
    return [c](V, double) { return c; };
}

// The slope of a surface is measured between points this far either side
// of the place lit (in pixels); a canvas that paints once per pixel
// measures it between neighbouring samples instead (SlopeStep in
// SampleCanvas.h).
constexpr double kSlopeStep = 0.05;

// Light falls from the upper left. The surface is taken to be rounded over
// `bevel` pixels inside the shape's edge and flat beyond, which gives lines a
// tube look and blobs a soft dome.
Rgb Lit(Rgb base, const Sdf& f, V p, double d, double bevel, double shine = 0.5, double flatness = 0.0,
        double step = kSlopeStep);

// Metal: the lit brightness picks a colour from a ramp, dark bronze to pale
// highlight, so the gold stays gold instead of turning grey in the shade.
Rgb Gold(const Sdf& f, V p, double d, double bevel, double step = kSlopeStep);

}  // namespace decoration
