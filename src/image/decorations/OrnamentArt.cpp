// SPDX-License-Identifier: MIT
#include "image/decorations/OrnamentArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/decorations/DecorationMotifs.h"

namespace decoration {

// Draws back to front: tails, folds, band, gold lines, then heart, stars and dots, so the band
// hides the tails' inner ends. DrawPicture runs a drawing once per band of rows, so each run has
// to draw the same artwork and carry nothing over from the last.
void DrawRibbon(Canvas& cv) {
    const double W = cv.Width();
    const Rgb red = Hex(0xD8283E), shade = Hex(0x8E1226), rimC = Hex(0x4E0814);
    const double rim = 1.0;
    const double arch = 6;  // how much the middle rises
    const double x0 = 24, x1 = W - 24;
    // A parabola with its high point in the middle, as y grows downwards: 6 at x = W / 2 and 12 at
    // either side of the canvas. It is symmetric, so top(x0) serves the right-hand tail as well.
    auto top = [&](double x) {
        const double t = (x - W / 2) / (W / 2);
        return 6 + arch * t * t;
    };
    const double bandH = 25;
    // The tails lie behind the band, lower and folded back, with a V cut.
    for (int side = 0; side < 2; ++side) {
        // Mirrors x for the right-hand side, so both tails come from one set of left-hand
        // coordinates.
        auto X = [&](double x) { return side == 0 ? x : W - x; };
        const double yTop = top(x0) + 9;
        // Runs 10 pixels in under the band's end at x0, and 9 lower than the band. The notch at x
        // = 11 between the two corners at x = 2 makes the V cut.
        std::vector<V> tail = {{X(x0 + 10), yTop},
                               {X(2), yTop + 3},
                               {X(11), yTop + bandH / 2 + 3},
                               {X(2), yTop + bandH + 3},
                               {X(x0 + 10), yTop + bandH}};
        const Sdf t = [=](V p) { return SdPolygon(p, tail); };
        cv.Outlined(t, Around(tail, 3), rimC, rim, [&](V p, double d) {
            // Darkens downwards: the upper edge is 35% shade, the lower edge 74% (0.65 * 0.4 =
            // 0.26 of the red is left).
            const double g = Clamp((p.y - yTop) / bandH, 0, 1);
            return Mixed(Mixed(red, shade, 0.35), shade, g * 0.6);
        });
        // The fold: a dark triangle where the tail turns under the band.
        std::vector<V> fold = {{X(x0), top(x0) + bandH}, {X(x0 + 10), yTop + bandH}, {X(x0 + 10), top(x0) + bandH - 2}};
        const Sdf f = [=](V p) { return SdPolygon(p, fold); };
        cv.Outlined(f, Around(fold, 3), rimC, rim, Solid(Hex(0x5C0A18)));
    }
    std::vector<V> band;
    for (int i = 0; i <= 40; ++i) {
        const double x = x0 + (x1 - x0) * i / 40;
        band.push_back({x, top(x)});
    }
    // Back from right to left, so that the 82 points form one loop; a second pass from the left
    // would make the outline cross itself.
    for (int i = 40; i >= 0; --i) {
        const double x = x0 + (x1 - x0) * i / 40;
        band.push_back({x, top(x) + bandH});
    }
    const Sdf b = [=](V p) { return SdPolygon(p, band); };
    cv.Outlined(b, Around(band, 3), rimC, rim, [&](V p, double) {
        // Rounded across its height: bright in the upper third.
        const double v = Clamp((p.y - top(p.x)) / bandH, 0, 1);
        // Peaks at 1 for v = 0.3, where the colour is pure red with 35% of the pale tint. At v = 1
        // it is exp(-4), about 0.02, which leaves a red-shade mix of about 56% red and practically
        // no tint.
        const double light = std::exp(-std::pow((v - 0.3) / 0.35, 2));
        return Mixed(Mixed(shade, red, 0.55 + 0.45 * light), Hex(0xFF8A96), 0.35 * std::pow(light, 4));
    });
    // Gold edging lines just inside the band's top and bottom.
    for (double off : {2.6, bandH - 2.6}) {
        std::vector<V> line;
        for (int i = 0; i <= 40; ++i) {
            const double x = x0 + 3 + (x1 - x0 - 6) * i / 40;
            line.push_back({x, top(x) + off});
        }
        const Sdf l = [=](V p) { return SdPolyline(p, line, 0.6); };
        cv.Fill(l, Around(line, 2), Solid(Hex(0xF2C75C)));
    }
    // A white heart with two little stars in the middle of the band.
    const double cy = top(W / 2) + bandH / 2;
    const std::vector<V> heart = HeartPoints({W / 2, cy}, 8.5, 0);
    const Sdf h = [=](V p) { return SdPolygon(p, heart); };
    cv.Outlined(h, Around(heart, 3), Hex(0x8E1226), 0.8,
                [&](V p, double d) { return Lit(Hex(0xFFF4F4), h, p, d, 3, 0.3, 0.3); });
    for (int side = -1; side <= 1; side += 2) {
        const V c{W / 2 + side * 24.0, cy + 0.5};
        const std::vector<V> star = StarPoints(c, 4.6, 1.9, 5, 0);
        const Sdf s = [=](V p) { return SdPolygon(p, star); };
        cv.Fill(s, Around(star, 2), Solid(Hex(0xF7D26A)));
        for (int dots = 1; dots <= 2; ++dots) {
            // Multiplying by `side` sends the dots outwards on both sides, 14 and 20 pixels beyond
            // the star's centre.
            const V dc{c.x + side * (8.0 + dots * 6.0), cy + 0.5};
            const Sdf dot = [=](V p) { return SdCircle(p, dc, 1.4); };
            cv.Fill(dot, Around(dc, 3), Solid(Hex(0xF7D26A)));
        }
    }
}

// The coordinates are fixed pixels and don't follow the canvas size, so another size would need
// new ones.
void DrawHearts(Canvas& cv) {
    const Rgb rimC = Hex(0x5A0A1E);
    const std::vector<V> big = HeartPoints({19, 17}, 16, -0.18);
    const Sdf b = [=](V p) { return SdPolygon(p, big); };
    // Lit measures the slope on the Sdf it is given, while d comes from the shape being drawn, so
    // both must be the same shape.
    cv.Outlined(b, Around(big, 3), rimC, 1.0, [&](V p, double d) { return Lit(Hex(0xE3203F), b, p, d, 6, 0.8); });
    const std::vector<V> small = HeartPoints({41, 12.5}, 9.5, 0.32);
    const Sdf s = [=](V p) { return SdPolygon(p, small); };
    cv.Outlined(s, Around(small, 3), rimC, 1.0, [&](V p, double d) { return Lit(Hex(0xF77FA5), s, p, d, 4, 0.8); });
    const std::vector<V> star = StarPoints({45.5, 26}, 6.2, 2.6, 5, 0.15);
    const Sdf st = [=](V p) { return SdPolygon(p, star); };
    cv.Outlined(st, Around(star, 3), Hex(0x7A5208), 0.9, [&](V p, double d) { return Gold(st, p, d, 2.5); });
    // Four-pointed sparkles.
    for (const V c : {V{33.5, 27}, V{52.5, 5}, V{6, 4}}) {
        // An inner radius a quarter of the outer one gives thin spikes.
        const std::vector<V> sp = StarPoints(c, 4.4, 1.1, 4, 0);
        const Sdf spk = [=](V p) { return SdPolygon(p, sp); };
        cv.Fill(spk, Around(sp, 2), Solid(Hex(0xFFE98A)));
    }
}

// Most positions are measured up from the bottom edge, but the left stem's tip and the white
// blossom near it are measured from the top, so a taller canvas stretches that stem only.
void DrawSpray(Canvas& cv) {
    const double H = cv.Height();
    const GarlandColours col;
    const double rim = 1.0;
    // A quadratic Bezier curve as 81 points. It starts at a, ends at b and is only drawn towards
    // ctrl: the bottom stem's midpoint is (90, H - 12) although its control point lies at H + 2.
    auto curve = [&](V a, V ctrl, V b) {
        std::vector<V> pts;
        for (int i = 0; i <= 80; ++i) {
            const double t = i / 80.0;
            pts.push_back(a * ((1 - t) * (1 - t)) + ctrl * (2 * t * (1 - t)) + b * (t * t));
        }
        return pts;
    };
    // Three stems from the corner: up the left side, along the bottom and
    // one between them.
    const V root{12, H - 12};
    // The order matters: the loops below pick the number of leaves and the stems with buds by
    // index, with the short stem last.
    const std::vector<std::vector<V>> stems = {curve(root, {0, H - 120}, {24, 12}),
                                               curve(root, {92, H + 2}, {164, H - 40}),
                                               curve(root, {50, H - 72}, {100, H - 114})};
    const double stemW = 3.2;
    for (const std::vector<V>& pts : stems) {
        const Sdf st = [=](V p) { return SdPolyline(p, pts, stemW / 2); };
        cv.Outlined(st, Around(pts, 6), col.leafRim, rim, Solid(col.stem));
    }
    // Leaves in pairs along each stem, smaller towards the tips.
    for (size_t k = 0; k < stems.size(); ++k) {
        const std::vector<V>& pts = stems[k];
        const int pairs = k == 2 ? 4 : 7;
        for (int i = 0; i < pairs; ++i) {
            // Runs from 0.2 to about 0.82 on the long stems and 0.74 on the short one, leaving
            // root and tip bare. Steps are even in the curve's parameter, not in length along the
            // stem.
            const double t = 0.2 + 0.72 * i / pairs;
            // Capped at the last point but one because the direction is taken from pts[at + 1].
            const size_t at = std::min(pts.size() - 2, static_cast<size_t>(t * (pts.size() - 1)));
            const V p = pts[at];
            const V dir = Unit(pts[at + 1] - pts[at]);
            // About 20 pixels at t = 0.2 and 14 at t = 0.82.
            const double size = 22 * (1 - 0.45 * t);
            for (double side : {1.0, -1.0})
                Leaf(cv, p, p + Unit(dir * 0.9 + Perp(dir) * side) * size, size * 0.45, rim, col);
        }
    }
    // Buds at the two long stems' tips.
    for (size_t k = 0; k < 2; ++k) {
        const V tip = stems[k].back();
        // Taken over the last four segments of the curve. The third stem has no bud, as the pink
        // blossom at (100, H - 114) sits on its tip.
        const V dir = Unit(tip - stems[k][stems[k].size() - 5]);
        // Starts 2 pixels back along the stem so that no gap shows at the join.
        const Sdf bud = LeafShape(tip - dir * 2, tip + dir * 11, 7);
        cv.Outlined(bud, Around(tip, 14), col.pinkRim, rim,
                    [&](V p, double d) { return Lit(col.pink, bud, p, d, 3.5, 0.4); });
    }
    // Berries.
    for (const V c : {V{66, H - 64}, V{73, H - 58}, V{63, H - 55}, V{16, H - 132}, V{21, H - 138}, V{120, H - 34},
                      V{127, H - 30}}) {
        const Sdf berry = [=](V p) { return SdCircle(p, c, 3.4); };
        // With a bevel equal to the radius, the rounding reaches 0 only at the centre, so the
        // berry looks like a full dome.
        cv.Outlined(berry, Around(c, 5), Hex(0x5A1030), rim,
                    [&](V p, double d) { return Lit(Hex(0xC8325E), berry, p, d, 3.4, 0.9); });
    }
    // Blossoms, the small ones first so that the large ones lie over them.
    const Rgb blue = Hex(0x9DB8F2), blueRim = Hex(0x34508E);
    Blossom(cv, {12, H - 108}, 7, 0.3, blue, blueRim, col.heart, rim);
    Blossom(cv, {108, H - 14}, 7, 0.7, blue, blueRim, col.heart, rim);
    Blossom(cv, {84, H - 80}, 7, 0.1, blue, blueRim, col.heart, rim);
    Blossom(cv, {26, 30}, 10, 0.2, col.white, col.whiteRim, col.heart, rim);
    Blossom(cv, {146, H - 36}, 10, 0.5, col.white, col.whiteRim, col.heart, rim);
    Blossom(cv, {100, H - 114}, 13, 0.4, col.pink, col.pinkRim, col.heart, rim);
    Blossom(cv, {22, H - 80}, 14, 0.1, col.pink, col.pinkRim, col.heart, rim);
    Blossom(cv, {80, H - 22}, 14, 0.6, col.pink, col.pinkRim, col.heart, rim);
    Blossom(cv, {58, H - 52}, 15, 0.9, col.white, col.whiteRim, col.heart, rim);
    Blossom(cv, {28, H - 30}, 22, 0.0, col.pink, col.pinkRim, col.heart, rim);
}

}  // namespace decoration
