// SPDX-License-Identifier: MIT
// Dialog units to pixels, as the platform rounds them.
#include <gtest/gtest.h>

#include <set>

#include "platform/DialogTemplate.h"

namespace {

TEST(DialogUnits, EachValueRoundsHalfUpOnItsOwn) {
    const struct {
        int units, pixels;
    } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 5}, {113, 170}, {235, 353}, {341, 512}, {117, 176}, {-1, -2}};
    for (const auto& c : cases) EXPECT_EQ(DluToPixels(c.units), c.pixels) << c.units;
    // Right edge = round(x) + round(cx), not round(x + cx): 113 + 235 units
    // would give 522, the template gives 523.
    EXPECT_EQ(DluRectToPixels(113, 88, 235, 234), Rect(170, 132, 523, 483));
}

}  // namespace
