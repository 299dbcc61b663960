// SPDX-License-Identifier: MIT
#include "image/decorations/DecorationShading.h"

#include <algorithm>
#include <cmath>

namespace decoration {

Rgb Lit(Rgb base, const Sdf& f, V p, double d, double bevel, double shine, double flatness) {
    const double s = Clamp(1 + d / std::max(bevel, 1e-6), 0, 1) * (1 - flatness);
    // Deeper than the bevel the surface is flat and the slope of the edge
    // counts for nothing (it is multiplied by s = 0), so it is not measured.
    V g{0, 0};
    if (s != 0) {
        const double e = 0.05;
        g = Unit({f({p.x + e, p.y}) - f({p.x - e, p.y}), f({p.x, p.y + e}) - f({p.x, p.y - e})});
    }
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

Rgb Gold(const Sdf& f, V p, double d, double bevel) {
    const Rgb lit = Lit({128, 128, 128}, f, p, d, bevel, 0.6);
    const double t = Clamp(lit.r / 255.0, 0, 1);
    static const Rgb ramp[] = {Hex(0x6B4A12), Hex(0xA8781E), Hex(0xD6A83C), Hex(0xF0CD6A), Hex(0xFFF0B8)};
    const double pos = t * 4;
    const int i = std::min(3, static_cast<int>(pos));
    return Mixed(ramp[i], ramp[i + 1], pos - i);
}

}  // namespace decoration
