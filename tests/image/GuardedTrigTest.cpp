// SPDX-License-Identifier: MIT
// The fast trigonometry of the circle distortions: its accuracy bound and
// the truncation guard that makes it exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "image/ops/GuardedTrig.h"

// Compares the fast sine and cosine with the standard library's by largest absolute error, then
// checks which angles are refused. The second test feeds a truncation helper values with a slack,
// and expects a whole number only if no value within that slack would truncate differently.
TEST(GuardedTrig, SinCosStaysWithinItsBoundOverTheWholeRange) {
    // Quarter-turn boundaries, where the reduction changes quadrant, and a
    // spread of angles up to the limit.
    double worst = 0.0;
    for (int i = -400000; i <= 400000; ++i) {
        // The remainder term shifts the quarter steps by up to about 0.074 either way, so the
        // samples don't all sit on multiples of 0.25.
        const double x = i * 0.25 + (i % 7) * 0.0123456789;
        if (std::fabs(x) > guardedtrig::kMaxAngle) continue;
        double s, c;
        ASSERT_TRUE(guardedtrig::SinCos(x, s, c)) << x;
        worst = std::fmax(worst, std::fmax(std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))));
    }
    for (int k = -64; k <= 64; ++k) {
        const double x = k * 1.5707963267948966;
        double s, c;
        ASSERT_TRUE(guardedtrig::SinCos(x, s, c));
        worst = std::fmax(worst, std::fmax(std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))));
    }
    EXPECT_LT(worst, 1.0e-15);

    // No sine or cosine can be 7, so a refused call that wrote to its outputs would show.
    double s = 7, c = 7;
    for (double x : {guardedtrig::kMaxAngle * 1.01, -1.0e300, double(INFINITY), double(NAN)})
        EXPECT_FALSE(guardedtrig::SinCos(x, s, c)) << x;
    EXPECT_EQ(s, 7);
    EXPECT_EQ(c, 7);
}

TEST(GuardedTrig, TruncationIsTakenOnlyWhenNoBoundaryIsNear) {
    // With 1234.25, a slack of 0.2 reaches down to 1234.05 and still truncates to 1234, but 0.3
    // reaches 1233.95 and crosses. Zero is no boundary, since truncation takes both sides of it to
    // 0.
    const struct {
        double v, slack;
        bool clear;
        int64_t whole;
    } cases[] = {
        {3.5, 1e-9, true, 3},           {-3.5, 1e-9, true, -3},
        {3.0, 1e-9, false, 0},          {3.0000000001, 1e-9, false, 0},
        {2.9999999999, 1e-9, false, 0}, {-2.9999999999, 1e-9, false, 0},
        {0.0, 1e-9, true, 0},           {-1e-12, 1e-9, true, 0},
        {0.9999999999, 1e-9, false, 0}, {-0.9999999999, 1e-9, false, 0},
        {1.0e15, 1e-9, false, 0},       {NAN, 1e-9, false, 0},
        {1234.25, 0.2, true, 1234},     {1234.25, 0.3, false, 0},
    };
    for (const auto& c : cases) {
        int64_t out = -99;
        EXPECT_EQ(guardedtrig::TruncIfClear(c.v, c.slack, out), c.clear) << c.v << " slack " << c.slack;
        // A refused row's whole is only a filler and is not compared.
        if (c.clear) {
            EXPECT_EQ(out, c.whole) << c.v;
        }
    }
}
