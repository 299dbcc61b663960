// SPDX-License-Identifier: MIT
#include "image/decorations/DecorationMotifs.h"

#include <algorithm>
#include <cmath>

namespace decoration {

// Computes small motifs as signed distances or closed outlines, and paints blossoms and leaves
// from them. The painters wrap each distance in Remembered, then give Outlined a box, a rim and a
// colour function that shades through Lit. The leaf is the overlap of two equal circles, hence the
// larger of their distances.
Sdf LeafShape(V base, V tip, double width) {
    const V axis = tip - base;
    const double half = Len(axis) / 2;
    const double w = std::max(width / 2, 0.01);
    // The circles through base and tip whose chord is the axis, bulging w.
    const double radius = (half * half + w * w) / (2 * w);
    // With half 4 and w 2 the radius is 5 and the centres lie 3 either side of mid, so both
    // circles pass through base and tip (3, 4, 5).
    const V mid = base + axis * 0.5;
    const V n = Unit(Perp(axis));
    const V c1 = mid + n * (radius - w);
    const V c2 = mid - n * (radius - w);
    return [=](V p) { return std::max(SdCircle(p, c1, radius), SdCircle(p, c2, radius)); };
}

std::vector<V> HeartPoints(V c, double size, double angle) {
    std::vector<V> pts;
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i < 96; ++i) {
        const double t = 2 * kPi * i / 96;
        const double x = 16 * std::pow(std::sin(t), 3);
        // Negated because y runs down: t = pi gives 17, the heart's point at the bottom.
        const double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        const double px = x / 17 * size, py = (y + 2) / 17 * size;
        pts.push_back({c.x + px * ca - py * sa, c.y + px * sa + py * ca});
    }
    return pts;
}

std::vector<V> StarPoints(V c, double outer, double inner, int points, double angle) {
    std::vector<V> pts;
    for (int i = 0; i < 2 * points; ++i) {
        // Starts straight up at angle 0 and alternates outer and inner; 5 points give 10 corners,
        // 36 degrees apart.
        const double a = angle - kPi / 2 + kPi * i / points;
        pts.push_back(c + Polar(i % 2 ? inner : outer, a));
    }
    return pts;
}

void Blossom(Canvas& cv, V c, double r, double angle, Rgb petal, Rgb rim, Rgb heart, double rimWidth) {
    // Petals reach 0.55 + 0.42 = 0.97 of r, so they stay inside the box below.
    const double pr = r * 0.42;
    std::vector<V> centres;
    for (int i = 0; i < 5; ++i) centres.push_back(c + Polar(r * 0.55, angle - kPi / 2 + 2 * kPi * i / 5));
    const Box box = Around(c, r + rimWidth + 1);
    // Petal by petal, so that each overlaps the next with a fine rim.
    for (const V& q : centres) {
        const Sdf one = Remembered(cv, [=](V p) { return SdCircle(p, q, pr); });
        cv.Outlined(one, box, rim, rimWidth, [&](V p, double d) {
            const double t = Clamp(Len(p - c) / r, 0, 1);  // paler towards the tip
            return Lit(Mixed(petal, Rgb{255, 255, 255}, 0.35 * t), one, p, d, pr * 0.8, 0.25, 0.3, SlopeStep(cv));
        });
    }
    // Painted last to cover the middle, where the petals stop 0.13 r short of c.
    const double hr = r * 0.3;
    const Sdf heartDisc = Remembered(cv, [=](V p) { return SdCircle(p, c, hr); });
    cv.Outlined(heartDisc, box, Mixed(heart, rim, 0.6), rimWidth * 0.7,
                [&](V p, double d) { return Lit(heart, heartDisc, p, d, hr, 0.5, 0.0, SlopeStep(cv)); });
}

void Leaf(Canvas& cv, V base, V tip, double width, double rim, const GarlandColours& col) {
    const Sdf leaf = Remembered(cv, LeafShape(base, tip, width));
    const V axis = Unit(tip - base);
    cv.Outlined(leaf, Around(std::vector<V>{base, tip}, width + rim + 1), col.leafRim, rim, [&](V p, double d) {
        // Lighter along the midrib.
        const double off = std::fabs(Dot(p - base, Perp(axis)));
        Rgb c = Lit(col.leaf, leaf, p, d, width * 0.5, 0.2, 0.2, SlopeStep(cv));
        // The stripe reaches 0.8 either side of the axis at width 10; leaves narrower than 3 get
        // none.
        if (off < std::max(0.35, width * 0.08) && width >= 3) c = Mixed(c, Hex(0xC8E6A0), 0.55);
        return c;
    });
}

}  // namespace decoration
