// SPDX-License-Identifier: MIT
// A polyline's distance found by its shortcuts (the tree of boxes, or the
// search along an axis for a line whose points run one way) is the very
// number SdPolyline gives, measuring every segment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "image/decorations/Polyline.h"

namespace {

using decoration::V;

std::vector<V> Wave(bool alongY) {
    std::vector<V> pts;
    for (int i = 0; i <= 200; ++i) {
        const double s = 3.7 * i, w = 40 + 9 * std::sin(s / 23.0);
        pts.push_back(alongY ? V{w, s} : V{s, w});
    }
    return pts;
}

std::vector<V> Spiral() {
    std::vector<V> pts;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0, a = t * 1.6 * decoration::kPi, r = 30 * (1 - 0.55 * t);
        pts.push_back({60 + r * std::cos(a), 50 + r * std::sin(a)});
    }
    return pts;
}

TEST(Polyline, DistanceIsSdPolylineEverywhere) {
    const struct {
        std::string name;
        std::vector<V> points;
    } lines[] = {{"wave along x", Wave(false)},
                 {"wave along y", Wave(true)},
                 {"spiral", Spiral()},
                 {"two points", {{5, 5}, {80, 30}}},
                 {"back and forth", {{0, 0}, {50, 10}, {20, 20}, {70, 30}}}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        const decoration::Polyline polyline(line.points);
        int differ = 0;
        for (double y = -20.125; y < 760; y += 3.25)
            for (double x = -20.375; x < 760; x += 3.25)
                for (const double r : {0.0, 2.5}) {
                    const V p{x, y};
                    differ += polyline.Distance(p, r) != decoration::SdPolyline(p, line.points, r);
                }
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
