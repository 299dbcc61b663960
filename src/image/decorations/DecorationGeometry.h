// SPDX-License-Identifier: MIT
// The geometry the decorations are drawn with: points, boxes and signed
// distances to shapes. Coordinates run right and down from the picture's
// top-left corner; pixel (i, j) covers [i, i + 1) x [j, j + 1).
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace decoration {

constexpr double kPi = 3.14159265358979323846;

struct V {
    double x = 0;
    double y = 0;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
inline V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
inline V operator*(V a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(V a, V b) { return a.x * b.x + a.y * b.y; }
inline double Len(V a) { return std::sqrt(Dot(a, a)); }
inline V Unit(V a) {
    const double l = Len(a);
    return l > 0 ? a * (1.0 / l) : V{1, 0};
}
inline V Perp(V a) { return {-a.y, a.x}; }
inline V Polar(double r, double angle) { return {r * std::cos(angle), r * std::sin(angle)}; }
inline double Clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

// Signed distances, negative inside.
inline double SdCircle(V p, V c, double r) { return Len(p - c) - r; }

inline double SdSegment(V p, V a, V b, double r) {
    const V pa = p - a;
    const V ba = b - a;
    const double dd = Dot(ba, ba);
    const double h = dd > 0 ? Clamp(Dot(pa, ba) / dd, 0, 1) : 0;
    return Len(pa - ba * h) - r;
}

// Rounded box centred on c with half sizes `half` and corner radius r.
inline double SdBox(V p, V c, V half, double r) {
    const double qx = std::fabs(p.x - c.x) - half.x + r;
    const double qy = std::fabs(p.y - c.y) - half.y + r;
    const double outside = Len({std::max(qx, 0.0), std::max(qy, 0.0)});
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

inline double SdPolygon(V p, const std::vector<V>& poly) {
    double d = 1e18;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const V e = poly[j] - poly[i];
        const V w = p - poly[i];
        const double h = Clamp(Dot(w, e) / std::max(Dot(e, e), 1e-12), 0, 1);
        d = std::min(d, Len(w - e * h));
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

inline double SdPolyline(V p, const std::vector<V>& pts, double r) {
    double d = 1e18;
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(p, pts[i - 1], pts[i], r));
    return d;
}

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
inline Box Around(V c, double r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
inline Box Around(const std::vector<V>& pts, double margin) {
    Box b{1e18, 1e18, -1e18, -1e18};
    for (const V& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

// A shape as its signed distance at a point.
using Sdf = std::function<double(V)>;

}  // namespace decoration
