// SPDX-License-Identifier: MIT
#include "image/decorations/DecorationShading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace decoration {

namespace {

// How far the surface is rounded at signed distance d: 1 at the edge, 0 on
// the flat beyond the bevel.
double Rounding(double d, double bevel, double flatness) {
    return Clamp(1 + d / std::max(bevel, 1e-6), 0, 1) * (1 - flatness);
}

// The direction in which f grows at p. Deeper than the bevel the surface is
// flat and the direction counts for nothing (it is multiplied by s = 0), so
// it is not measured there.
V Slope(const Sdf& f, V p, double s, double e) {
    if (s == 0) return {0, 0};
    return Unit({f({p.x + e, p.y}) - f({p.x - e, p.y}), f({p.x, p.y + e}) - f({p.x, p.y - e})});
}

Rgb Shade(Rgb base, V g, double s, double shine) {
    const double nx = g.x * s, ny = g.y * s, nz = std::sqrt(std::max(0.0, 1 - s * s));
    const double lx = -0.5, ly = -0.62, lz = 0.6;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double diff = std::max(0.0, (nx * lx + ny * ly + nz * lz) / ll);
    // Half vector between the light and the eye (0, 0, 1).
    double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl, hy /= hl, hz /= hl;
    const double facing = nx * hx + ny * hy + nz * hz;
    const double specular = facing > 0 ? std::pow(facing, 18) : 0.0;
    // Scaled so that a flat face keeps the base colour.
    Rgb c = base * (0.4 + diff) + Rgb{255, 255, 255} * (shine * specular);
    return {Clamp(c.r, 0, 255), Clamp(c.g, 0, 255), Clamp(c.b, 0, 255)};
}

uint64_t Bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

Rgb Lit(Rgb base, const Sdf& f, V p, double d, double bevel, double shine, double flatness, double step) {
    const double s = Rounding(d, bevel, flatness);
    return Shade(base, Slope(f, p, s, step), s, shine);
}

Rgb Gold(const Sdf& f, V p, double d, double bevel, double step) {
    const double s = Rounding(d, bevel, 0);
    const V g = Slope(f, p, s, step);
    // Along a straight stretch of a line every sample of a row (or column)
    // has the same slope and rounding, so the colour of the last few is kept.
    struct Known {
        double gx = 0, gy = 0, s = -1;
        Rgb colour;
    };
    thread_local std::array<Known, 64> known;
    Known& k = known[(Bits(g.x) * 31 + Bits(g.y) * 17 + Bits(s)) * 0x9E3779B97F4A7C15ull >> 58];
    if (k.s == s && k.gx == g.x && k.gy == g.y && std::signbit(k.gx) == std::signbit(g.x) &&
        std::signbit(k.gy) == std::signbit(g.y))
        return k.colour;
    const Rgb lit = Shade({128, 128, 128}, g, s, 0.6);
    const double t = Clamp(lit.r / 255.0, 0, 1);
    static const Rgb ramp[] = {Hex(0x6B4A12), Hex(0xA8781E), Hex(0xD6A83C), Hex(0xF0CD6A), Hex(0xFFF0B8)};
    const double pos = t * 4;
    const int i = std::min(3, static_cast<int>(pos));
    k = {g.x, g.y, s, Mixed(ramp[i], ramp[i + 1], pos - i)};
    return k.colour;
}

}  // namespace decoration
