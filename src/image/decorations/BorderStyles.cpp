// SPDX-License-Identifier: MIT
#include "image/decorations/BorderStyles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "image/decorations/DecorationMotifs.h"
#include "image/decorations/DecorationPicture.h"
#include "image/decorations/PointGrid.h"
#include "image/decorations/Polyline.h"

namespace decoration {

namespace {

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

    const double step = SlopeStep(cv);
    const Sdf outer = Remembered(cv, [=](V p) { return -SdBox(p, centre, {W / 2 - t1, H / 2 - t1}, 0); });
    cv.Outlined(outer, cv.All(), dark, rim, [&](V p, double d) { return Gold(outer, p, d, t1 * 0.8, step); });

    const std::vector<V> corners = {{c2, c2}, {W - c2, c2}, {c2, H - c2}, {W - c2, H - c2}};
    const Sdf scooped = [=](V p) {
        // The nearest of the four corners along each axis is the nearest:
        // no other is nearer along either axis, so none gives a smaller
        // distance, rounded as they are.
        const V q{std::fabs(p.x - corners[0].x) <= std::fabs(p.x - corners[1].x) ? corners[0].x : corners[1].x,
                  std::fabs(p.y - corners[0].y) <= std::fabs(p.y - corners[2].y) ? corners[0].y : corners[2].y};
        const double cut = std::min(1e18, SdCircle(p, q, R));
        return std::max(SdBox(p, centre, {W / 2 - c2, H / 2 - c2}, 0), -cut);
    };
    const Sdf inner = Remembered(cv, [=](V p) { return std::fabs(scooped(p)) - t2 / 2; });
    // The inner line's rim; its gold is laid over it at the end, after the
    // corner pieces.
    cv.Fill(inner, Solid(dark), rim);

    AtCorners(cv, [&](const std::function<V(V)>& at) {
        // A gold boss sitting in the corner between the two lines.
        const double rb = R * 0.42;
        const V boss = at({c2, c2});
        const Sdf bossShape = Remembered(cv, [=](V p) { return SdCircle(p, boss, rb); });
        cv.Outlined(bossShape, Around(boss, rb + 2), dark, rim,
                    [&](V p, double d) { return Gold(bossShape, p, d, rb, step); });
        // A teardrop on the scoop pointing into the picture.
        const double diag = 1 / std::sqrt(2.0);
        const V root = at({c2 + R * diag, c2 + R * diag});
        const V tip = at({c2 + (R + R * 0.75) * diag, c2 + (R + R * 0.75) * diag});
        const double dropR = std::max(1.0, R * 0.16);
        const V bulb = root + (tip - root) * 0.62;
        const Sdf drop = Remembered(
            cv, [=](V p) { return std::min(SdCircle(p, bulb, dropR * 1.25), SdSegment(p, root, tip, dropR * 0.45)); });
        cv.Outlined(drop, Around(std::vector<V>{root, tip}, dropR * 2 + 2), dark, rim,
                    [&](V p, double d) { return Gold(drop, p, d, dropR, step); });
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
            const Polyline line(pts);
            const Sdf scroll = Remembered(cv, [=](V p) {
                double d = line.Distance(p, sw / 2);
                return std::min(d, SdCircle(p, pts.back(), sw * 0.9));
            });
            cv.Outlined(scroll, Around(pts, sw + 2), dark, rim,
                        [&](V p, double d) { return Gold(scroll, p, d, sw / 2, step); });
        }
    });
    // The scrolls leave the line without a dark seam.
    cv.Fill(inner, [&](V p, double d) { return Gold(inner, p, d, t2 / 2, step); });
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
    // The sheen changes along the strip only: the samples across it share
    // their colour, worked out once for each place along.
    struct Shade {
        double along = -1;
        Rgb colour;
    };
    std::array<Shade, 32> shades;
    cv.Fill(film, [&](V p, double) {
        // Film base: near black with a faint sheen along the strip.
        const double along = across ? p.x / W : p.y / H;
        Shade& known =
            shades[static_cast<size_t>(across ? p.x * cv.SamplesPerPixel() : p.y * cv.SamplesPerPixel()) & 31];
        if (known.along != along) {
            const double sheen = 0.5 + 0.5 * std::cos((along - 0.3) * 2 * kPi);
            known = {along, Mixed(Hex(0x141416), Hex(0x2E2C2A), sheen * 0.8)};
        }
        return known.colour;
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
    // Each circle counts only within a reach of its centre. The grids hand
    // out the circles that may be within reach; the minimum over those that
    // are is the same whatever the order.
    // The circles share their radius, so the nearest centre gives the
    // least distance: the square root and the subtraction keep the order of
    // the squared lengths (rounded as they are), and are done once.
    auto nearest = [](const PointGrid& pts, PointGrid::Square square, V p, double r0, double reach) {
        double least = -1;
        for (const V& q : pts.Near(square)) {
            if (std::fabs(p.x - q.x) > reach || std::fabs(p.y - q.y) > reach) continue;
            const double dd = Dot(p - q, p - q);
            if (least < 0 || dd < least) least = dd;
        }
        return least < 0 ? 1e18 : std::sqrt(least) - r0;
    };
    std::vector<V> scallopCentres;
    for (const Scallop& sc : scallops) scallopCentres.push_back(sc.c);
    const PointGrid scallopGrid(scallopCentres, r + 3), picotGrid(picots, picotR + 3), eyeletGrid(eyelets, r),
        pinGrid(pins, pinR + 3);
    const Sdf lace = Remembered(
        cv,
        [=](V p) {
            const PointGrid::Square square = PointGrid::SquareOf(p);
            double d = -SdBox(p, centre, {W / 2 - band, H / 2 - band}, 0);
            d = std::min(d, nearest(scallopGrid, square, p, r, r + 3));
            d = std::min(d, nearest(picotGrid, square, p, picotR, picotR + 3));
            double hole = nearest(eyeletGrid, square, p, eyeletR, r);
            hole = std::min(hole, nearest(pinGrid, square, p, pinR, pinR + 3));
            return std::max(d, -hole);
        },
        1 << 12);
    // The lace does not change by at most the distance moved (a scallop or
    // a hole counts only near its centre), so the canvas passes over the
    // middle by a bound of its own: the band, and everything within `reach`
    // of the band's inner edge, where every scallop and picot lies.
    const auto edgeDistance = [=](V p) { return SdBox(p, centre, {W / 2 - band, H / 2 - band}, 0); };
    double reach = 0;
    for (const Scallop& sc : scallops) reach = std::max(reach, std::fabs(edgeDistance(sc.c)) + r);
    for (const V& q : picots) reach = std::max(reach, std::fabs(edgeDistance(q)) + picotR);
    const Sdf bound = [=](V p) {
        const double s = edgeDistance(p);
        return std::min(-s, std::fabs(s) - reach);
    };
    cv.Outlined(lace, bound, cv.All(), Hex(0xA39888), rim, [&](V p, double d) {
        // Thread: white, only slightly rounded where it meets a hole or the rim.
        return Lit(Hex(0xFCFAF5), lace, p, d, std::max(1.0, r * 0.25), 0.1, 0.55, SlopeStep(cv));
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
            const Sdf pearl = Remembered(cv, [=](V p) { return SdCircle(p, c, pr); });
            cv.Fill(pearl, Around(c, pr + 2),
                    [&](V p, double d) { return Lit(Hex(0xF6E2E8), pearl, p, d, pr, 0.7, 0.0, SlopeStep(cv)); });
        });
    }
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
        const Polyline stemLine(stem);
        const Sdf stemShape = [=](V p) { return stemLine.Distance(p, stemW / 2); };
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

using Drawing = void (*)(Canvas&);
const Drawing kStyles[kBorderStyleCount] = {DrawDoubleLine, DrawFilmStrip, DrawLace, DrawRoundedMat, DrawGarland};

}  // namespace

void DrawBorderStyle(int style, Canvas& cv) { kStyles[style](cv); }

int BorderStyleBits(int style) { return style == 0 ? 4 : 8; }

}  // namespace decoration

std::unique_ptr<CPicture> DrawBorderPicture(int style, int width, int height) {
    auto picture = std::make_unique<CPicture>();
    if (style < 0 || style >= kBorderStyleCount) {
        picture->SetLastError("there is no such border style");
        return picture;
    }
    decoration::DrawPicture(
        width, height, decoration::BorderStyleBits(style),
        [style](decoration::Canvas& cv) { decoration::DrawBorderStyle(style, cv); }, *picture);
    return picture;
}
