// SPDX-License-Identifier: MIT
// Fast trigonometry for mappings whose results are truncated to whole
// pixels, without changing a single result.
//
// The circle distortions take atan2, cos and sin from the C library for
// every pixel, and those calls are most of their time. The same positions
// follow from plain arithmetic (the direction of an offset is the offset
// divided by its length; a turn by a small angle needs sin and cos of that
// angle only, which a short series gives), accurate to far better than
// 1e-12 of a pixel. Such an approximation truncates to the same integer as
// the library's value unless the value lies within that error of an integer;
// `TruncIfClear` tells the two cases apart, and the caller falls back to the
// library's functions for the rare pixel that is too close to call.
#pragma once

#include <cmath>
#include <cstdint>

namespace guardedtrig {

namespace detail {
// sin and cos of j / 64 for |j| <= kTableReach, from the C library (each
// within a unit in the last place), at index j + kTableReach.
constexpr int kTableReach = 52;
struct SinCosTable {
    double sin[2 * kTableReach + 1];
    double cos[2 * kTableReach + 1];
    SinCosTable() {
        for (int j = -kTableReach; j <= kTableReach; ++j) {
            sin[j + kTableReach] = std::sin(j / 64.0);
            cos[j + kTableReach] = std::cos(j / 64.0);
        }
    }
};
inline const SinCosTable& Table() {
    static const SinCosTable table;
    return table;
}
}  // namespace detail

// The largest angle `SinCos` reduces: beyond it the reduction's error grows.
constexpr double kMaxAngle = 1.0e5;

// sin and cos of `x` with an absolute error below 1e-15, for |x| <= kMaxAngle;
// false (and nothing computed) for larger, infinite or NaN arguments.
inline bool SinCos(double x, double& s, double& c) {
    if (!(std::fabs(x) <= kMaxAngle)) return false;
    // Reduction by n quarter turns; the first part of pi/2 has 33 significant
    // bits, so n * kPio2High is exact for every n this range gives and the
    // subtraction loses nothing (about 85 bits of pi/2 in all).
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double kPio2High = 1.57079632673412561417e+00;
    constexpr double kPio2Low = 6.07710050650619224932e-11;
    const double scaled = x * kTwoOverPi;
    const int64_t n = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    const double nd = static_cast<double>(n);
    const double y = (x - nd * kPio2High) - nd * kPio2Low;
    // y = j / 64 + t with |t| <= 1/128, exactly (j / 64 is exact and close
    // to y); the angle sum formulas join the table's values for j / 64 with
    // short series for t, whose first omitted terms are below 1e-18.
    const int j = static_cast<int>(y < 0 ? y * 64.0 - 0.5 : y * 64.0 + 0.5);
    const double t = y - j / 64.0;
    const double t2 = t * t;
    const double st = t * (1.0 + t2 * (-1.0 / 6 + t2 * (1.0 / 120)));
    const double ct = 1.0 + t2 * (-0.5 + t2 * (1.0 / 24 + t2 * (-1.0 / 720)));
    const detail::SinCosTable& table = detail::Table();
    const double sj = table.sin[j + detail::kTableReach];
    const double cj = table.cos[j + detail::kTableReach];
    const double sy = sj * ct + cj * st;
    const double cy = cj * ct - sj * st;
    // clang-format off
    switch (n & 3) {
        case 0: s = sy; c = cy; break;
        case 1: s = cy; c = -sy; break;
        case 2: s = -sy; c = -cy; break;
        default: s = -cy; c = sy; break;
    }
    // clang-format on
    return true;
}

// The truncation toward zero of every value within `slack` of `v`, when
// they all share one; false when an integer boundary lies that close (or
// `v` is too large or not a number), and the caller must compute exactly.
inline bool TruncIfClear(double v, double slack, int64_t& out) {
    if (!(std::fabs(v) < 1.0e15)) return false;
    const int64_t whole = static_cast<int64_t>(v);
    const double frac = std::fabs(v - static_cast<double>(whole));
    // Every value in (-1, 1) truncates to 0, so zero itself is no boundary.
    const bool clearBelow = whole == 0 || frac > slack;
    if (!clearBelow || 1.0 - frac <= slack) return false;
    out = whole;
    return true;
}

}  // namespace guardedtrig
