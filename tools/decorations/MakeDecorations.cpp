// SPDX-License-Identifier: MIT
// Draws the built-in decorations (five border styles in seventeen screen
// sizes and three ornaments) and writes them as res/decorations/<number>.gif.
//
//   make_decorations [OUTDIR]                      write the 88 pictures (default res/decorations)
//   make_decorations --preview PHOTO DECODIR OUTDIR
//                                                  lay every decoration over PHOTO (BMP files)
//   make_decorations --sheet PHOTO DECODIR OUT.bmp the five styles and the ornaments at 240 x 320
//
// A decoration is laid over the preview with hard transparency: a pixel is
// either the photo or exactly one palette colour. So every shape is drawn on a
// supersampled canvas whose samples are either set or empty; a pixel is
// opaque when at least half its samples are set, and takes the mean colour of
// those samples only. Edges towards the photo stay hard, while the colours
// inside the artwork (a gold line against its dark rim) still blend smoothly.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/GifWriter.h"
#include "session/Decorations.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- geometry ------------------------------------------------------------

struct V {
    double x = 0;
    double y = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double s) { return {a.x * s, a.y * s}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double Len(V a) { return std::sqrt(Dot(a, a)); }
V Unit(V a) {
    const double l = Len(a);
    return l > 0 ? a * (1.0 / l) : V{1, 0};
}
V Perp(V a) { return {-a.y, a.x}; }
V Polar(double r, double angle) { return {r * std::cos(angle), r * std::sin(angle)}; }
double Clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

// Signed distances, negative inside. Coordinates run right and down from the
// picture's top-left corner; pixel (i, j) covers [i, i + 1) x [j, j + 1).
double SdCircle(V p, V c, double r) { return Len(p - c) - r; }

double SdSegment(V p, V a, V b, double r) {
    const V pa = p - a;
    const V ba = b - a;
    const double dd = Dot(ba, ba);
    const double h = dd > 0 ? Clamp(Dot(pa, ba) / dd, 0, 1) : 0;
    return Len(pa - ba * h) - r;
}

// Rounded box centred on c with half sizes `half` and corner radius r.
double SdBox(V p, V c, V half, double r) {
    const double qx = std::fabs(p.x - c.x) - half.x + r;
    const double qy = std::fabs(p.y - c.y) - half.y + r;
    const double outside = Len({std::max(qx, 0.0), std::max(qy, 0.0)});
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

double SdPolygon(V p, const std::vector<V>& poly) {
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

double SdPolyline(V p, const std::vector<V>& pts, double r) {
    double d = 1e18;
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(p, pts[i - 1], pts[i], r));
    return d;
}

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box Around(V c, double r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
Box Around(const std::vector<V>& pts, double margin) {
    Box b{1e18, 1e18, -1e18, -1e18};
    for (const V& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

// ---- colour --------------------------------------------------------------

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb Mixed(Rgb a, Rgb b, double t) { return a * (1 - t) + b * t; }
Rgb Hex(uint32_t v) {
    return {static_cast<double>((v >> 16) & 0xFF), static_cast<double>((v >> 8) & 0xFF), static_cast<double>(v & 0xFF)};
}

using Sdf = std::function<double(V)>;
using Paint = std::function<Rgb(V, double)>;  // position and signed distance

Paint Solid(Rgb c) {
    return [c](V, double) { return c; };
}

// Light falls from the upper left. The surface is taken to be rounded over
// `bevel` pixels inside the shape's edge and flat beyond, which gives lines a
// tube look and blobs a soft dome.
Rgb Lit(Rgb base, const Sdf& f, V p, double d, double bevel, double shine = 0.5, double flatness = 0.0) {
    const double e = 0.05;
    V g{f({p.x + e, p.y}) - f({p.x - e, p.y}), f({p.x, p.y + e}) - f({p.x, p.y - e})};
    g = Unit(g);
    const double s = Clamp(1 + d / std::max(bevel, 1e-6), 0, 1) * (1 - flatness);
    const double nx = g.x * s, ny = g.y * s, nz = std::sqrt(std::max(0.0, 1 - s * s));
    const double lx = -0.5, ly = -0.62, lz = 0.6;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double diff = std::max(0.0, (nx * lx + ny * ly + nz * lz) / ll);
    // Half vector between the light and the eye (0, 0, 1).
    double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl, hy /= hl, hz /= hl;
    const double specular = std::pow(std::max(0.0, nx * hx + ny * hy + nz * hz), 18);
    // Scaled so that a flat face keeps the base colour.
    Rgb c = base * (0.4 + diff) + Rgb{255, 255, 255} * (shine * specular);
    return {Clamp(c.r, 0, 255), Clamp(c.g, 0, 255), Clamp(c.b, 0, 255)};
}

// Metal: the lit brightness picks a colour from a ramp, dark bronze to pale
// highlight, so the gold stays gold instead of turning grey in the shade.
Rgb Gold(const Sdf& f, V p, double d, double bevel) {
    const Rgb lit = Lit({128, 128, 128}, f, p, d, bevel, 0.6);
    const double t = Clamp(lit.r / 255.0, 0, 1);
    static const Rgb ramp[] = {Hex(0x6B4A12), Hex(0xA8781E), Hex(0xD6A83C), Hex(0xF0CD6A), Hex(0xFFF0B8)};
    const double pos = t * 4;
    const int i = std::min(3, static_cast<int>(pos));
    return Mixed(ramp[i], ramp[i + 1], pos - i);
}

// ---- the supersampled canvas ----------------------------------------------

class Canvas {
public:
    Canvas(int width, int height, int scale = 4)
        : m_w(width), m_h(height), m_s(scale), m_samples(static_cast<size_t>(width) * height * scale * scale) {}

    int Width() const { return m_w; }
    int Height() const { return m_h; }

    // Sets every sample where f < grow to the paint's colour.
    void Fill(const Sdf& f, Box box, const Paint& paint, double grow = 0) {
        Each(box, grow, [&](Sample& s, V p) {
            const double d = f(p);
            if (d < grow) {
                const Rgb c = paint(p, d);
                s.r = static_cast<uint8_t>(Clamp(std::lround(c.r), 0, 255));
                s.g = static_cast<uint8_t>(Clamp(std::lround(c.g), 0, 255));
                s.b = static_cast<uint8_t>(Clamp(std::lround(c.b), 0, 255));
                s.on = 1;
            }
        });
    }
    void Fill(const Sdf& f, const Paint& paint, double grow = 0) { Fill(f, All(), paint, grow); }

    // A shape with a dark rim `rim` pixels wide around it.
    void Outlined(const Sdf& f, Box box, Rgb rimColour, double rim, const Paint& paint) {
        if (rim > 0) Fill(f, box, Solid(rimColour), rim);
        Fill(f, box, paint);
    }

    // Empties every sample where f < 0, letting the photo through.
    void Erase(const Sdf& f, Box box) {
        Each(box, 0, [&](Sample& s, V p) {
            if (f(p) < 0) s.on = 0;
        });
    }

    Box All() const { return {0, 0, static_cast<double>(m_w), static_cast<double>(m_h)}; }

    // The pixel's colour and whether it is opaque.
    bool Pixel(int x, int y, Rgb& out) const {
        int n = 0;
        double r = 0, g = 0, b = 0;
        for (int j = 0; j < m_s; ++j)
            for (int i = 0; i < m_s; ++i) {
                const Sample& s = m_samples[Index(x * m_s + i, y * m_s + j)];
                if (!s.on) continue;
                ++n;
                r += s.r, g += s.g, b += s.b;
            }
        if (2 * n < m_s * m_s) return false;
        out = {r / n, g / n, b / n};
        return true;
    }

private:
    struct Sample {
        uint8_t r = 0, g = 0, b = 0, on = 0;
    };
    size_t Index(int sx, int sy) const { return static_cast<size_t>(sy) * m_w * m_s + sx; }

    template <class F>
    void Each(Box box, double grow, F&& f) {
        const int sx0 = std::max(0, static_cast<int>(std::floor((box.x0 - grow - 1) * m_s)));
        const int sy0 = std::max(0, static_cast<int>(std::floor((box.y0 - grow - 1) * m_s)));
        const int sx1 = std::min(m_w * m_s, static_cast<int>(std::ceil((box.x1 + grow + 1) * m_s)));
        const int sy1 = std::min(m_h * m_s, static_cast<int>(std::ceil((box.y1 + grow + 1) * m_s)));
        for (int sy = sy0; sy < sy1; ++sy)
            for (int sx = sx0; sx < sx1; ++sx) f(m_samples[Index(sx, sy)], V{(sx + 0.5) / m_s, (sy + 0.5) / m_s});
    }

    int m_w, m_h, m_s;
    std::vector<Sample> m_samples;
};

// Draws the same corner piece at all four corners: `piece` is given a
// function that maps corner-local coordinates (origin at the corner, axes
// pointing into the picture) to picture coordinates.
void AtCorners(const Canvas& canvas, const std::function<void(const std::function<V(V)>&)>& piece) {
    const double w = canvas.Width(), h = canvas.Height();
    piece([](V p) { return p; });
    piece([w](V p) { return V{w - p.x, p.y}; });
    piece([h](V p) { return V{p.x, h - p.y}; });
    piece([w, h](V p) { return V{w - p.x, h - p.y}; });
}

// ---- shapes built from the primitives -------------------------------------

// A leaf: the lens between two circles, from `base` to `tip`, `width` wide.
Sdf LeafShape(V base, V tip, double width) {
    const V axis = tip - base;
    const double half = Len(axis) / 2;
    const double w = std::max(width / 2, 0.01);
    // The circles through base and tip whose chord is the axis, bulging w.
    const double radius = (half * half + w * w) / (2 * w);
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
        const double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        const double px = x / 17 * size, py = (y + 2) / 17 * size;
        pts.push_back({c.x + px * ca - py * sa, c.y + px * sa + py * ca});
    }
    return pts;
}

std::vector<V> StarPoints(V c, double outer, double inner, int points, double angle) {
    std::vector<V> pts;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = angle - kPi / 2 + kPi * i / points;
        pts.push_back(c + Polar(i % 2 ? inner : outer, a));
    }
    return pts;
}

// A five-petal blossom with a round heart.
void Blossom(Canvas& cv, V c, double r, double angle, Rgb petal, Rgb rim, Rgb heart, double rimWidth) {
    const double pr = r * 0.42;
    std::vector<V> centres;
    for (int i = 0; i < 5; ++i) centres.push_back(c + Polar(r * 0.55, angle - kPi / 2 + 2 * kPi * i / 5));
    const Box box = Around(c, r + rimWidth + 1);
    // Petal by petal, so that each overlaps the next with a fine rim.
    for (const V& q : centres) {
        const Sdf one = [=](V p) { return SdCircle(p, q, pr); };
        cv.Outlined(one, box, rim, rimWidth, [&](V p, double d) {
            const double t = Clamp(Len(p - c) / r, 0, 1);  // paler towards the tip
            return Lit(Mixed(petal, Rgb{255, 255, 255}, 0.35 * t), one, p, d, pr * 0.8, 0.25, 0.3);
        });
    }
    const double hr = r * 0.3;
    const Sdf heartDisc = [=](V p) { return SdCircle(p, c, hr); };
    cv.Outlined(heartDisc, box, Mixed(heart, rim, 0.6), rimWidth * 0.7,
                [&](V p, double d) { return Lit(heart, heartDisc, p, d, hr, 0.5); });
}

// ---- style 1: double gold line with corner flourishes (16 colours) ------

void DrawDoubleLine(Canvas& cv) {
    const double W = cv.Width(), H = cv.Height();
    const double k = std::min(W, H) / 240.0;
    const double rim = 1.0;
    const double t1 = std::max(3.0, std::round(7 * k));   // outer band
    const double gap = std::max(2.0, std::round(4 * k));  // photo between the lines
    const double t2 = std::max(1.0, std::round(3 * k));   // inner line
    const double c2 = t1 + rim + gap + t2 / 2;            // centre of the inner line
    const double R = std::max(5.0, 15 * k);               // the inner line's scooped corners
    const Rgb dark = Hex(0x3A2408);
    const V centre{W / 2, H / 2};

    const Sdf outer = [=](V p) { return -SdBox(p, centre, {W / 2 - t1, H / 2 - t1}, 0); };
    cv.Outlined(outer, cv.All(), dark, rim, [&](V p, double d) { return Gold(outer, p, d, t1 * 0.8); });

    const std::vector<V> corners = {{c2, c2}, {W - c2, c2}, {c2, H - c2}, {W - c2, H - c2}};
    const Sdf scooped = [=](V p) {
        double cut = 1e18;
        for (const V& q : corners) cut = std::min(cut, SdCircle(p, q, R));
        return std::max(SdBox(p, centre, {W / 2 - c2, H / 2 - c2}, 0), -cut);
    };
    const Sdf inner = [=](V p) { return std::fabs(scooped(p)) - t2 / 2; };
    cv.Outlined(inner, cv.All(), dark, rim, [&](V p, double d) { return Gold(inner, p, d, t2 / 2); });

    AtCorners(cv, [&](const std::function<V(V)>& at) {
        // A gold boss sitting in the corner between the two lines.
        const double rb = R * 0.42;
        const V boss = at({c2, c2});
        const Sdf bossShape = [=](V p) { return SdCircle(p, boss, rb); };
        cv.Outlined(bossShape, Around(boss, rb + 2), dark, rim,
                    [&](V p, double d) { return Gold(bossShape, p, d, rb); });
        // A teardrop on the scoop pointing into the picture.
        const double diag = 1 / std::sqrt(2.0);
        const V root = at({c2 + R * diag, c2 + R * diag});
        const V tip = at({c2 + (R + R * 0.75) * diag, c2 + (R + R * 0.75) * diag});
        const double dropR = std::max(1.0, R * 0.16);
        const V bulb = root + (tip - root) * 0.62;
        const Sdf drop = [=](V p) {
            return std::min(SdCircle(p, bulb, dropR * 1.25), SdSegment(p, root, tip, dropR * 0.45));
        };
        cv.Outlined(drop, Around(std::vector<V>{root, tip}, dropR * 2 + 2), dark, rim,
                    [&](V p, double d) { return Gold(drop, p, d, dropR); });
        if (k < 0.5) return;
        // Scrolls running from the ends of the scoop along each edge and
        // curling back, drawn as spirals.
        for (int side = 0; side < 2; ++side) {
            // Leaves the line where the scoop ends, runs on along it, then
            // curls down and back towards the corner.
            std::vector<V> pts;
            const double cr = R * 0.42;
            const V swirl{c2 + R + cr * 1.15, c2 + cr};
            for (int i = 0; i <= 60; ++i) {
                const double t = i / 60.0;
                const double a = -kPi / 2 + t * 1.6 * kPi;
                const double rr = cr * (1 - 0.55 * t);
                V q = swirl + Polar(rr, a);
                if (side == 1) std::swap(q.x, q.y);
                pts.push_back(at(q));
            }
            const double sw = std::max(1.0, t2 * 0.55);
            const Sdf scroll = [=](V p) {
                double d = SdPolyline(p, pts, sw / 2);
                return std::min(d, SdCircle(p, pts.back(), sw * 0.9));
            };
            cv.Outlined(scroll, Around(pts, sw + 2), dark, rim,
                        [&](V p, double d) { return Gold(scroll, p, d, sw / 2); });
        }
    });
    // The scrolls leave the line without a dark seam.
    cv.Fill(inner, [&](V p, double d) { return Gold(inner, p, d, t2 / 2); });
}

// ---- style 2: film strip ---------------------------------------------------

void DrawFilmStrip(Canvas& cv) {
    const double W = cv.Width(), H = cv.Height();
    const double m = std::min(W, H);
    const bool across = W > H;  // sprocket holes along the long sides
    const double thick = std::max(8.0, std::round(0.1 * m));
    const double thin = std::max(3.0, std::round(0.035 * m));
    const double bx = across ? thin : thick;  // left and right bands
    const double by = across ? thick : thin;  // top and bottom bands
    const double openR = std::max(1.5, 0.03 * m);
    const V centre{W / 2, H / 2};
    const Sdf film = [=](V p) { return -SdBox(p, centre, {W / 2 - bx, H / 2 - by}, openR); };
    cv.Fill(film, [&](V p, double) {
        // Film base: near black with a faint sheen along the strip.
        const double along = across ? p.x / W : p.y / H;
        const double sheen = 0.5 + 0.5 * std::cos((along - 0.3) * 2 * kPi);
        return Mixed(Hex(0x141416), Hex(0x2E2C2A), sheen * 0.8);
    });

    // A fine grey line round the picture, like the edge of the exposed frame.
    const Sdf edgeLine = [=](V p) { return std::fabs(film(p) + 0.75) - 0.5; };
    if (m >= 160) cv.Fill(edgeLine, Solid(Hex(0x4A4744)));

    // Sprocket holes: a whole number of them along each long side, evenly
    // spread so that both ends look the same.
    const double length = across ? W : H;
    const double holeAcross = std::max(3.0, std::round(thick * 0.42));
    const double holeAlong = std::max(3.0, std::round(thick * 0.55));
    const int count = std::max(3, static_cast<int>(std::lround(length / (thick * 1.05))));
    const double pitch = length / count;
    const double holeR = std::max(0.8, std::min(holeAcross, holeAlong) * 0.28);
    for (int side = 0; side < 2; ++side) {
        const double mid = side == 0 ? thick / 2 : (across ? H : W) - thick / 2;
        for (int i = 0; i < count; ++i) {
            const double along = (i + 0.5) * pitch;
            const V c = across ? V{along, mid} : V{mid, along};
            const V half = across ? V{holeAlong / 2, holeAcross / 2} : V{holeAcross / 2, holeAlong / 2};
            const Sdf hole = [=](V p) { return SdBox(p, c, half, holeR); };
            cv.Fill(hole, Around(c, thick), [&](V p, double d) {
                // Lit from above: the upper rim of the hole is in shadow.
                const double shade = Clamp((p.y - (c.y - half.y)) / (2 * half.y), 0, 1);
                Rgb base = Mixed(Hex(0xBDBAB4), Hex(0xF4F2EC), std::sqrt(shade));
                if (d > -0.6) base = Mixed(base, Hex(0x8C8984), 0.5);
                return base;
            });
        }
    }

    // Amber edge marks in the middle of the narrow sides: an arrow between
    // two dashes, as printed along the edge of a film.
    if (m >= 128) {
        const double s = std::max(2.0, thin * 0.38);
        const double len = across ? H : W;  // the narrow bands run along this
        for (int side = 0; side < 2; ++side) {
            const double mid = side == 0 ? thin / 2 : (across ? W : H) - thin / 2;
            for (int j = -1; j <= 1; ++j) {
                const double a = len / 2 + j * s * 3.2;
                std::vector<V> mark;
                if (j == 0)
                    mark = std::vector<V>{{a - s, mid - s * 0.75}, {a + s, mid}, {a - s, mid + s * 0.75}};
                else
                    mark = std::vector<V>{{a - s * 0.9, mid - s * 0.22},
                                          {a + s * 0.9, mid - s * 0.22},
                                          {a + s * 0.9, mid + s * 0.22},
                                          {a - s * 0.9, mid + s * 0.22}};
                if (across)
                    for (V& q : mark) std::swap(q.x, q.y);
                const Sdf f = [=](V p) { return SdPolygon(p, mark); };
                cv.Fill(f, Around(mark, 1), Solid(Hex(0xD98A2B)));
            }
        }
    }
}

// ---- style 3: lace edge -------------------------------------------------------

void DrawLace(Canvas& cv) {
    const double W = cv.Width(), H = cv.Height();
    const double k = std::min(W, H) / 240.0;
    const double band = std::max(2.0, std::round(6 * k));
    const double r = std::max(3.2, 8.5 * k);  // scallop radius
    const double spacing = 1.8 * r;
    const double rim = std::max(0.75, 0.8 * k);
    const bool fine = r >= 8;  // room for pin holes and picots
    const V centre{W / 2, H / 2};

    // Scallops: centred on the band's inner edge, corners included, a whole
    // number along every side. Each keeps the direction it opens towards.
    struct Scallop {
        V c;
        V in;  // unit vector into the picture
    };
    std::vector<Scallop> scallops;
    auto edge = [&](V a, V b, V in) {
        const int n = std::max(1, static_cast<int>(std::lround(Len(b - a) / spacing)));
        for (int i = 1; i < n; ++i) scallops.push_back({a + (b - a) * (static_cast<double>(i) / n), in});
    };
    const V tl{band, band}, tr{W - band, band}, br{W - band, H - band}, bl{band, H - band};
    const double s2 = 1 / std::sqrt(2.0);
    for (const Scallop& c :
         {Scallop{tl, {s2, s2}}, Scallop{tr, {-s2, s2}}, Scallop{br, {-s2, -s2}}, Scallop{bl, {s2, -s2}}})
        scallops.push_back(c);
    edge(tl, tr, {0, 1});
    edge(tr, br, {-1, 0});
    edge(bl, br, {0, -1});
    edge(tl, bl, {1, 0});

    // Openwork: an eyelet in each scallop with a fan of pin holes round it,
    // and picots (small knots) on the scallop's rim.
    std::vector<V> eyelets, pins, picots;
    for (const Scallop& sc : scallops) {
        eyelets.push_back(sc.c + sc.in * (r * 0.12));
        if (!fine) continue;
        for (int i = -2; i <= 2; ++i) {
            const double a = std::atan2(sc.in.y, sc.in.x) + i * 0.45;
            pins.push_back(sc.c + Polar(r * 0.66, a));
            if (i != 0 && std::abs(i) != 2) continue;
            picots.push_back(sc.c + Polar(r * 1.02, a));
        }
    }
    const double eyeletR = std::max(0.9, r * 0.3);
    const double pinR = std::max(0.6, r * 0.09);
    const double picotR = std::max(0.8, r * 0.16);
    auto nearest = [](const std::vector<V>& pts, V p, double r0, double reach) {
        double d = 1e18;
        for (const V& q : pts) {
            if (std::fabs(p.x - q.x) > reach || std::fabs(p.y - q.y) > reach) continue;
            d = std::min(d, SdCircle(p, q, r0));
        }
        return d;
    };
    const Sdf lace = [=](V p) {
        double d = -SdBox(p, centre, {W / 2 - band, H / 2 - band}, 0);
        for (const Scallop& sc : scallops) {
            if (std::fabs(p.x - sc.c.x) > r + 3 || std::fabs(p.y - sc.c.y) > r + 3) continue;
            d = std::min(d, SdCircle(p, sc.c, r));
        }
        d = std::min(d, nearest(picots, p, picotR, picotR + 3));
        double hole = nearest(eyelets, p, eyeletR, r);
        hole = std::min(hole, nearest(pins, p, pinR, pinR + 3));
        return std::max(d, -hole);
    };
    cv.Outlined(lace, cv.All(), Hex(0xA39888), rim, [&](V p, double d) {
        // Thread: white, only slightly rounded where it meets a hole or the rim.
        return Lit(Hex(0xFCFAF5), lace, p, d, std::max(1.0, r * 0.25), 0.1, 0.55);
    });
}

// ---- style 4: soft mat with rounded corners -------------------------------

void DrawRoundedMat(Canvas& cv) {
    const double W = cv.Width(), H = cv.Height();
    const double m = std::min(W, H);
    const double band = std::max(5.0, std::round(0.07 * m));
    const double R = std::max(7.0, 0.11 * m);
    const double bevel = std::max(1.5, 0.009 * m);
    const V centre{W / 2, H / 2};
    const Sdf opening = [=](V p) { return SdBox(p, centre, {W / 2 - band, H / 2 - band}, R); };
    const Sdf mat = [=](V p) { return -opening(p); };
    const Rgb light = Hex(0xFBE9EE), deep = Hex(0xEBC3D0);
    cv.Fill(mat, [&](V p, double d) {
        // A soft diagonal wash across the mat, deeper towards the opening.
        const double t = Clamp((p.x / W + p.y / H) / 2, 0, 1);
        const double nearEdge = Clamp(1 - (-d) / band, 0, 1);
        Rgb c = Mixed(light, deep, 0.25 + 0.5 * t);
        c = Mixed(c, deep, 0.35 * nearEdge * nearEdge);
        if (d > -bevel) {
            // The bevelled cut: its pale core catches the light on the lower
            // and right sides and falls into shade on the upper and left.
            const double e = 0.05;
            const V g = Unit(
                {opening({p.x + e, p.y}) - opening({p.x - e, p.y}), opening({p.x, p.y + e}) - opening({p.x, p.y - e})});
            const double facing = Dot(g, Unit({0.55, 0.65}));
            c = Mixed(Hex(0xF2E6DF), Hex(0xFFFFFF), 0.5 + 0.5 * facing);
        }
        return c;
    });
    // A fine groove halfway across the mat, following its rounded corners.
    if (band >= 9) {
        const double inset = band * 0.42;
        const double gw = std::max(0.5, 0.004 * m);
        const Sdf groove = [=](V p) {
            return std::fabs(SdBox(p, centre, {W / 2 - inset, H / 2 - inset}, R + band - inset)) - gw;
        };
        cv.Fill(groove, Solid(Hex(0xD49AAE)));
        const Sdf shine = [=](V p) {
            return std::fabs(
                       SdBox(p, centre, {W / 2 - inset + gw * 2, H / 2 - inset + gw * 2}, R + band - inset + gw * 2)) -
                   gw * 0.8;
        };
        cv.Fill(shine, Solid(Hex(0xFFF7F9)));
    }
    // Tiny pearls in the mat's corners.
    if (band >= 7) {
        AtCorners(cv, [&](const std::function<V(V)>& at) {
            const double pr = std::max(1.2, band * 0.14);
            const V c = at({band * 0.42 + R * 0.3, band * 0.42 + R * 0.3});
            const Sdf pearl = [=](V p) { return SdCircle(p, c, pr); };
            cv.Fill(pearl, Around(c, pr + 2), [&](V p, double d) { return Lit(Hex(0xF6E2E8), pearl, p, d, pr, 0.7); });
        });
    }
}

// ---- style 5: garland of leaves and flowers ------------------------------

struct GarlandColours {
    Rgb stem = Hex(0x4E7A2E);
    Rgb leaf = Hex(0x5FA444);
    Rgb leafRim = Hex(0x1F4A18);
    Rgb pink = Hex(0xF39AB8);
    Rgb pinkRim = Hex(0x9A2F5C);
    Rgb white = Hex(0xFFFFFF);
    Rgb whiteRim = Hex(0x8A7A8E);
    Rgb heart = Hex(0xFFD24A);
};

void Leaf(Canvas& cv, V base, V tip, double width, double rim, const GarlandColours& col) {
    const Sdf leaf = LeafShape(base, tip, width);
    const V axis = Unit(tip - base);
    cv.Outlined(leaf, Around(std::vector<V>{base, tip}, width + rim + 1), col.leafRim, rim, [&](V p, double d) {
        // Lighter along the midrib.
        const double off = std::fabs(Dot(p - base, Perp(axis)));
        Rgb c = Lit(col.leaf, leaf, p, d, width * 0.5, 0.2, 0.2);
        if (off < std::max(0.35, width * 0.08) && width >= 3) c = Mixed(c, Hex(0xC8E6A0), 0.55);
        return c;
    });
}

void DrawGarland(Canvas& cv) {
    const double W = cv.Width(), H = cv.Height();
    const double m = std::min(W, H);
    const double c = std::max(5.0, 0.055 * m);  // the vine's distance from the edge
    const double amp = c * 0.22;
    const double leafLen = c * 1.05;
    const double leafW = c * 0.5;
    const double stemW = std::max(0.7, c * 0.09);
    const double rim = std::max(0.7, c * 0.075);
    const GarlandColours col;

    struct Edge {
        V a, b;
    };
    const std::vector<Edge> edges = {
        {{c, c}, {W - c, c}}, {{W - c, c}, {W - c, H - c}}, {{c, H - c}, {W - c, H - c}}, {{c, c}, {c, H - c}}};
    for (const Edge& e : edges) {
        const double len = Len(e.b - e.a);
        const V dir = Unit(e.b - e.a);
        const V nrm = Perp(dir);
        // An odd number of half waves makes the vine the same from both ends.
        int waves = static_cast<int>(std::lround(len / (c * 1.9)));
        if (waves % 2 == 0) ++waves;
        auto at = [&](double s) { return e.a + dir * s + nrm * (amp * std::sin(kPi * waves * s / len)); };
        std::vector<V> stem;
        for (int i = 0; i <= 200; ++i) stem.push_back(at(len * i / 200.0));
        const Sdf stemShape = [=](V p) { return SdPolyline(p, stem, stemW / 2); };
        cv.Outlined(stemShape, Around(stem, stemW + rim + 1), col.leafRim, rim * 0.8, Solid(col.stem));

        // Leaves at the crests, pointing outwards from the crest and forward
        // along the vine, mirrored about the middle of the edge.
        for (int j = 0; j < waves; ++j) {
            const double s = (j + 0.5) * len / waves;
            const double side = std::sin(kPi * waves * s / len) > 0 ? 1 : -1;
            const V base = at(s);
            const double forward = (s < len / 2) ? 1 : -1;
            if (std::fabs(s - len / 2) < 1e-6) {
                // The middle crest carries a pair of leaves, one each way.
                for (double f : {1.0, -1.0}) {
                    const V tip = base + Unit(dir * (0.8 * f) + nrm * side) * leafLen;
                    Leaf(cv, base, tip, leafW, rim, col);
                }
                continue;
            }
            const V tip = base + Unit(dir * (0.8 * forward) + nrm * side) * leafLen;
            Leaf(cv, base, tip, leafW, rim, col);
            // A smaller leaf a little further on, on the other side.
            const double s2 = s + forward * 0.3 * len / waves;
            const V base2 = at(s2);
            const V tip2 = base2 + Unit(dir * (0.9 * forward) - nrm * side) * (leafLen * 0.72);
            Leaf(cv, base2, tip2, leafW * 0.8, rim, col);
        }
        // Blossoms at every third crossing counted from either end.
        int n = 0;
        for (int j = 1; j < waves; ++j) {
            const int fromEnd = std::min(j, waves - j);
            if (fromEnd % 3 != 2) continue;
            const V p = at(j * len / waves);
            const bool pink = (fromEnd / 3) % 2 == 0;
            Blossom(cv, p, c * 0.55, 0.3 * n++, pink ? col.pink : col.white, pink ? col.pinkRim : col.whiteRim,
                    col.heart, rim);
        }
    }
    // Corner bunches: two leaves along the diagonal and a larger blossom.
    AtCorners(cv, [&](const std::function<V(V)>& at) {
        const V p = at({c, c});
        for (double a : {-0.42, 0.42}) {
            const V dirIn = Unit(at({c + std::cos(kPi / 4 + a), c + std::sin(kPi / 4 + a)}) - p);
            Leaf(cv, p, p + dirIn * (leafLen * 1.45), leafW * 1.15, rim, col);
        }
        Blossom(cv, p, c * 0.85, 0.0, col.pink, col.pinkRim, col.heart, rim);
    });
}

// ---- ornaments ---------------------------------------------------------------

// 256: a red ribbon banner with folded tails and a small heart.
void DrawRibbon(Canvas& cv) {
    const double W = cv.Width();
    const Rgb red = Hex(0xD8283E), shade = Hex(0x8E1226), rimC = Hex(0x4E0814);
    const double rim = 1.0;
    const double arch = 6;  // how much the middle rises
    const double x0 = 24, x1 = W - 24;
    auto top = [&](double x) {
        const double t = (x - W / 2) / (W / 2);
        return 6 + arch * t * t;
    };
    const double bandH = 25;
    // The tails lie behind the band, lower and folded back, with a V cut.
    for (int side = 0; side < 2; ++side) {
        auto X = [&](double x) { return side == 0 ? x : W - x; };
        const double yTop = top(x0) + 9;
        std::vector<V> tail = {{X(x0 + 10), yTop},
                               {X(2), yTop + 3},
                               {X(11), yTop + bandH / 2 + 3},
                               {X(2), yTop + bandH + 3},
                               {X(x0 + 10), yTop + bandH}};
        const Sdf t = [=](V p) { return SdPolygon(p, tail); };
        cv.Outlined(t, Around(tail, 3), rimC, rim, [&](V p, double d) {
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
    for (int i = 40; i >= 0; --i) {
        const double x = x0 + (x1 - x0) * i / 40;
        band.push_back({x, top(x) + bandH});
    }
    const Sdf b = [=](V p) { return SdPolygon(p, band); };
    cv.Outlined(b, Around(band, 3), rimC, rim, [&](V p, double) {
        // Rounded across its height: bright in the upper third.
        const double v = Clamp((p.y - top(p.x)) / bandH, 0, 1);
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
            const V dc{c.x + side * (8.0 + dots * 6.0), cy + 0.5};
            const Sdf dot = [=](V p) { return SdCircle(p, dc, 1.4); };
            cv.Fill(dot, Around(dc, 3), Solid(Hex(0xF7D26A)));
        }
    }
}

// 257: a pair of hearts with a star and sparkles.
void DrawHearts(Canvas& cv) {
    const Rgb rimC = Hex(0x5A0A1E);
    const std::vector<V> big = HeartPoints({19, 17}, 16, -0.18);
    const Sdf b = [=](V p) { return SdPolygon(p, big); };
    cv.Outlined(b, Around(big, 3), rimC, 1.0, [&](V p, double d) { return Lit(Hex(0xE3203F), b, p, d, 6, 0.8); });
    const std::vector<V> small = HeartPoints({41, 12.5}, 9.5, 0.32);
    const Sdf s = [=](V p) { return SdPolygon(p, small); };
    cv.Outlined(s, Around(small, 3), rimC, 1.0, [&](V p, double d) { return Lit(Hex(0xF77FA5), s, p, d, 4, 0.8); });
    const std::vector<V> star = StarPoints({45.5, 26}, 6.2, 2.6, 5, 0.15);
    const Sdf st = [=](V p) { return SdPolygon(p, star); };
    cv.Outlined(st, Around(star, 3), Hex(0x7A5208), 0.9, [&](V p, double d) { return Gold(st, p, d, 2.5); });
    // Four-pointed sparkles.
    for (const V c : {V{33.5, 27}, V{52.5, 5}, V{6, 4}}) {
        const std::vector<V> sp = StarPoints(c, 4.4, 1.1, 4, 0);
        const Sdf spk = [=](V p) { return SdPolygon(p, sp); };
        cv.Fill(spk, Around(sp, 2), Solid(Hex(0xFFE98A)));
    }
}

// 258: a spray of flowers growing from the bottom-left corner.
void DrawSpray(Canvas& cv) {
    const double H = cv.Height();
    const GarlandColours col;
    const double rim = 1.0;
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
            const double t = 0.2 + 0.72 * i / pairs;
            const size_t at = std::min(pts.size() - 2, static_cast<size_t>(t * (pts.size() - 1)));
            const V p = pts[at];
            const V dir = Unit(pts[at + 1] - pts[at]);
            const double size = 22 * (1 - 0.45 * t);
            for (double side : {1.0, -1.0})
                Leaf(cv, p, p + Unit(dir * 0.9 + Perp(dir) * side) * size, size * 0.45, rim, col);
        }
    }
    // Buds at the two long stems' tips.
    for (size_t k = 0; k < 2; ++k) {
        const V tip = stems[k].back();
        const V dir = Unit(tip - stems[k][stems[k].size() - 5]);
        const Sdf bud = LeafShape(tip - dir * 2, tip + dir * 11, 7);
        cv.Outlined(bud, Around(tip, 14), col.pinkRim, rim,
                    [&](V p, double d) { return Lit(col.pink, bud, p, d, 3.5, 0.4); });
    }
    // Berries.
    for (const V c : {V{66, H - 64}, V{73, H - 58}, V{63, H - 55}, V{16, H - 132}, V{21, H - 138}, V{120, H - 34},
                      V{127, H - 30}}) {
        const Sdf berry = [=](V p) { return SdCircle(p, c, 3.4); };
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

// ---- palette and GIF output ------------------------------------------------------

struct ColourCount {
    int r, g, b;
    long count;
};

// Median cut over the distinct colours weighted by their use, then a few
// rounds of k-means to settle the entries on the colours actually drawn.
std::vector<Rgb> MakePalette(const std::vector<ColourCount>& colours, size_t maxEntries) {
    if (colours.size() <= maxEntries) {
        std::vector<Rgb> out;
        for (const ColourCount& c : colours) out.push_back({double(c.r), double(c.g), double(c.b)});
        return out;
    }
    std::vector<std::vector<ColourCount>> boxes = {colours};
    while (boxes.size() < maxEntries) {
        // Split the box with the widest channel range weighted by its use.
        double best = -1;
        size_t which = 0;
        int channel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
            long total = 0;
            for (const ColourCount& c : boxes[i]) {
                const int v[3] = {c.r, c.g, c.b};
                for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
                total += c.count;
            }
            for (int k = 0; k < 3; ++k) {
                const double score = (hi[k] - lo[k]) * std::sqrt(static_cast<double>(total));
                if (score > best) best = score, which = i, channel = k;
            }
        }
        if (best <= 0) break;
        std::vector<ColourCount> box = boxes[which];
        std::sort(box.begin(), box.end(), [channel](const ColourCount& a, const ColourCount& b) {
            const int va = channel == 0 ? a.r : channel == 1 ? a.g : a.b;
            const int vb = channel == 0 ? b.r : channel == 1 ? b.g : b.b;
            return va < vb;
        });
        long total = 0;
        for (const ColourCount& c : box) total += c.count;
        long acc = 0;
        size_t cut = 1;
        for (size_t i = 0; i + 1 < box.size(); ++i) {
            acc += box[i].count;
            cut = i + 1;
            if (2 * acc >= total) break;
        }
        boxes[which] = std::vector<ColourCount>(box.begin(), box.begin() + cut);
        boxes.emplace_back(box.begin() + cut, box.end());
    }
    std::vector<Rgb> palette;
    for (const auto& box : boxes) {
        double r = 0, g = 0, b = 0, n = 0;
        for (const ColourCount& c : box) r += c.r * c.count, g += c.g * c.count, b += c.b * c.count, n += c.count;
        palette.push_back({r / n, g / n, b / n});
    }
    for (int round = 0; round < 6; ++round) {
        std::vector<Rgb> sum(palette.size());
        std::vector<double> n(palette.size(), 0);
        for (const ColourCount& c : colours) {
            size_t best = 0;
            double bd = 1e18;
            for (size_t i = 0; i < palette.size(); ++i) {
                const double dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
                const double dist = dr * dr + dg * dg + db * db;
                if (dist < bd) bd = dist, best = i;
            }
            sum[best] = sum[best] + Rgb{double(c.r), double(c.g), double(c.b)} * double(c.count);
            n[best] += c.count;
        }
        for (size_t i = 0; i < palette.size(); ++i)
            if (n[i] > 0) palette[i] = sum[i] * (1.0 / n[i]);
    }
    return palette;
}

// The transparent entry: a colour no artwork uses, in case a viewer ignores
// the transparency.
const PixelColor kTransparentColour = MakeColor(255, 0, 255);

bool ToPicture(const Canvas& cv, int bpp, CPicture& pic) {
    const int w = cv.Width(), h = cv.Height();
    std::vector<int> opaque(static_cast<size_t>(w) * h, 0);
    std::vector<Rgb> colour(static_cast<size_t>(w) * h);
    std::map<uint32_t, long> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c;
            if (!cv.Pixel(x, y, c)) continue;
            const size_t i = static_cast<size_t>(y) * w + x;
            opaque[i] = 1;
            colour[i] = c;
            const uint32_t key = (static_cast<uint32_t>(std::lround(c.r)) << 16) |
                                 (static_cast<uint32_t>(std::lround(c.g)) << 8) |
                                 static_cast<uint32_t>(std::lround(c.b));
            ++counts[key];
        }
    std::vector<ColourCount> colours;
    for (const auto& [key, n] : counts)
        colours.push_back(
            {static_cast<int>(key >> 16), static_cast<int>((key >> 8) & 0xFF), static_cast<int>(key & 0xFF), n});
    const size_t entries = bpp == 4 ? 16 : 256;
    const std::vector<Rgb> palette = MakePalette(colours, entries - 1);

    if (!pic.Create(w, h, bpp, kFormatGif)) return false;
    std::vector<PixelColor> table(entries, MakeColor(0, 0, 0));
    table[0] = kTransparentColour;
    for (size_t i = 0; i < palette.size(); ++i)
        table[i + 1] = MakeColor(static_cast<uint8_t>(Clamp(std::lround(palette[i].r), 0, 255)),
                                 static_cast<uint8_t>(Clamp(std::lround(palette[i].g), 0, 255)),
                                 static_cast<uint8_t>(Clamp(std::lround(palette[i].b), 0, 255)));
    pic.SetPalette(table.data(), static_cast<uint32_t>(entries));
    pic.SetTransparentIndex(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            uint8_t index = 0;
            if (opaque[i]) {
                double bd = 1e18;
                for (size_t e = 1; e <= palette.size(); ++e) {
                    const double dr = colour[i].r - table[e].red, dg = colour[i].g - table[e].green,
                                 db = colour[i].b - table[e].blue;
                    const double dist = dr * dr + dg * dg + db * db;
                    if (dist < bd) bd = dist, index = static_cast<uint8_t>(e);
                }
            }
            pic.SetPixelIndex(x, h - 1 - y, index);  // picture rows count from the bottom
        }
    return true;
}

bool WriteChecked(CPicture& pic, const std::string& path) {
    {
        CFileStream out;
        if (!out.Open(path.c_str(), "wb")) {
            std::fprintf(stderr, "cannot create %s\n", path.c_str());
            return false;
        }
        if (!WriteGif(out, pic) || !out.Close()) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), pic.LastError());
            return false;
        }
    }
    CPicture back;
    if (!back.Load(path.c_str(), kFormatGif) || back.GetWidth() != pic.GetWidth() ||
        back.GetHeight() != pic.GetHeight() || back.GetBpp() != pic.GetBpp() ||
        back.TransparentIndex() != pic.TransparentIndex()) {
        std::fprintf(stderr, "%s does not read back as written\n", path.c_str());
        return false;
    }
    for (uint32_t y = 0; y < pic.GetHeight(); ++y)
        for (uint32_t x = 0; x < pic.GetWidth(); ++x)
            if (back.GetPixelIndex(x, y) != pic.GetPixelIndex(x, y)) {
                std::fprintf(stderr, "%s: pixel (%u, %u) differs after reading back\n", path.c_str(), x, y);
                return false;
            }
    return true;
}

using Drawing = void (*)(Canvas&);
const Drawing kStyles[5] = {DrawDoubleLine, DrawFilmStrip, DrawLace, DrawRoundedMat, DrawGarland};
const Drawing kOrnamentDrawings[3] = {DrawRibbon, DrawHearts, DrawSpray};

int WriteAll(const std::string& dir) {
    int written = 0;
    for (int style = 0; style < 5; ++style)
        for (int size = 0; size < 17; ++size) {
            Canvas cv(kBorderSizes[size].width, kBorderSizes[size].height);
            kStyles[style](cv);
            CPicture pic;
            if (!ToPicture(cv, style == 0 ? 4 : 8, pic)) return 1;
            if (!WriteChecked(pic, dir + "/" + std::to_string(BuiltInBorderNumber(style, size)) + ".gif")) return 1;
            ++written;
        }
    for (int i = 0; i < 3; ++i) {
        Canvas cv(kOrnaments[i].width, kOrnaments[i].height);
        kOrnamentDrawings[i](cv);
        CPicture pic;
        if (!ToPicture(cv, 8, pic)) return 1;
        if (!WriteChecked(pic, dir + "/" + std::to_string(kOrnaments[i].number) + ".gif")) return 1;
        ++written;
    }
    std::printf("%d decorations written to %s\n", written, dir.c_str());
    return 0;
}

// ---- looking at them over a photograph ------------------------------------------

// The photo cut to the screen's proportions around its middle and shrunk to it.
bool PhotoAt(const CPicture& photo, int w, int h, CPicture& out) {
    out.Copy(photo);
    const double pw = photo.GetWidth(), ph = photo.GetHeight();
    double cw = pw, ch = pw * h / w;
    if (ch > ph) ch = ph, cw = ph * w / h;
    const int left = static_cast<int>((pw - cw) / 2), top = static_cast<int>((ph - ch) / 2);
    out.Crop(left, top, left + static_cast<int>(cw), top + static_cast<int>(ch));
    return out.Resample(w, h, ResampleMode::kBilinear);
}

bool Composite(const CPicture& photo, const std::string& decoration, int w, int h, CPicture& out) {
    CPicture border(decoration.c_str(), kFormatGif);
    if (!border.IsValid()) {
        std::fprintf(stderr, "cannot read %s\n", decoration.c_str());
        return false;
    }
    if (!PhotoAt(photo, w, h, out)) return false;
    out.Mix(border, MixMode::kPaste, 0, 0, false);
    return true;
}

void Paste(CPicture& sheet, const CPicture& pic, int left, int top) {
    for (uint32_t y = 0; y < pic.GetHeight(); ++y)
        for (uint32_t x = 0; x < pic.GetWidth(); ++x)
            sheet.SetPixelColor(left + x, sheet.GetHeight() - 1 - (top + pic.GetHeight() - 1 - y),
                                pic.GetPixelColor(x, y, false));
}

int Preview(const std::string& photoPath, const std::string& decoDir, const std::string& outDir) {
    CPicture photo(photoPath.c_str(), kFormatJpeg);
    if (!photo.IsValid()) return std::fprintf(stderr, "cannot read %s\n", photoPath.c_str()), 1;
    for (int style = 0; style < 5; ++style)
        for (int size = 0; size < 17; ++size) {
            const int number = BuiltInBorderNumber(style, size);
            CPicture out;
            if (!Composite(photo, decoDir + "/" + std::to_string(number) + ".gif", kBorderSizes[size].width,
                           kBorderSizes[size].height, out))
                return 1;
            out.Save((outDir + "/" + std::to_string(number) + ".bmp").c_str(), kFormatBmp);
        }
    for (const Ornament& o : kOrnaments) {
        CPicture out;
        if (!Composite(photo, decoDir + "/" + std::to_string(o.number) + ".gif", 240, 320, out)) return 1;
        out.Save((outDir + "/" + std::to_string(o.number) + ".bmp").c_str(), kFormatBmp);
    }
    return 0;
}

// Six panels at 240 x 320: the five styles, then the photo with all three
// ornaments (the large spray in the lower left, the hearts and the ribbon
// moved up the way a right-button drag would).
int Sheet(const std::string& photoPath, const std::string& decoDir, const std::string& outPath) {
    CPicture photo(photoPath.c_str(), kFormatJpeg);
    if (!photo.IsValid()) return std::fprintf(stderr, "cannot read %s\n", photoPath.c_str()), 1;
    const int w = 240, h = 320, gap = 8, cols = 3, rows = 2;
    CPicture sheet;
    sheet.Create(cols * w + (cols + 1) * gap, rows * h + (rows + 1) * gap, 24);
    for (uint32_t y = 0; y < sheet.GetHeight(); ++y)
        for (uint32_t x = 0; x < sheet.GetWidth(); ++x) sheet.SetPixelColor(x, y, MakeColor(80, 80, 80));
    for (int panel = 0; panel < 6; ++panel) {
        CPicture out;
        if (panel < 5) {
            if (!Composite(photo, decoDir + "/" + std::to_string(BuiltInBorderNumber(panel, 13)) + ".gif", w, h, out))
                return 1;
        } else {
            if (!PhotoAt(photo, w, h, out)) return 1;
            CPicture spray((decoDir + "/258.gif").c_str(), kFormatGif);
            CPicture hearts((decoDir + "/257.gif").c_str(), kFormatGif);
            CPicture ribbon((decoDir + "/256.gif").c_str(), kFormatGif);
            out.Mix(spray, MixMode::kPaste, 0, 0, false);
            out.Mix(hearts, MixMode::kPaste, -172, -278, false);
            out.Mix(ribbon, MixMode::kPaste, -46, -228, false);
        }
        Paste(sheet, out, gap + (panel % cols) * (w + gap), gap + (panel / cols) * (h + gap));
    }
    return sheet.Save(outPath.c_str(), kFormatBmp) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--preview") == 0) return Preview(argv[2], argv[3], argv[4]);
    if (argc >= 5 && std::strcmp(argv[1], "--sheet") == 0) return Sheet(argv[2], argv[3], argv[4]);
    if (argc >= 2 && argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: make_decorations [OUTDIR]\n"
                     "       make_decorations --preview PHOTO.jpg DECODIR OUTDIR\n"
                     "       make_decorations --sheet PHOTO.jpg DECODIR OUT.bmp\n");
        return 2;
    }
    return WriteAll(argc >= 2 ? argv[1] : "res/decorations");
}
