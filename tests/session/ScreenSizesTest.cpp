// SPDX-License-Identifier: MIT
// The table of today's screens, the aspect the list shows beside a size, and
// the form the settings keep a size in.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "session/ScreenSizes.h"

namespace {

// Each size is written once as text, such as 1080×2400, and that text serves as the key for
// finding duplicates, the string looked up in the README and the failure message. A size added to
// the table therefore needs the same spelling in README.md, with the × sign rather than the letter
// x. A README that cannot be opened reads as empty, so every lookup fails.
TEST(TodaysScreens, PortraitDistinctWithinTheBoundsAndNamedInTheReadme) {
    std::ifstream in(std::string(VEXLOR_SOURCE_DIR) + "/README.md");
    std::ostringstream readme;
    readme << in.rdbuf();
    std::set<std::string> seen;
    for (const ScreenDimensions& s : kTodaysScreens) {
        const std::string size = std::to_string(s.width) + "×" + std::to_string(s.height);
        EXPECT_TRUE(IsScreenSize(s.width, s.height)) << size;
        EXPECT_LT(s.width, s.height) << size;
        EXPECT_TRUE(seen.insert(size).second) << size;
        EXPECT_NE(readme.str().find(size), std::string::npos) << size << " is not in README.md";
    }
    // The list's first choice is one of its entries.
    EXPECT_EQ(
        seen.count(std::to_string(kDefaultTodaysScreen.width) + "×" + std::to_string(kDefaultTodaysScreen.height)), 1u);
}

TEST(TodaysScreens, AspectIsExactForSmallTermsElseTheNearestSmallRatio) {
    // 1170 by 2532 reduces by 6 to 195:422, whose terms are too large to show, so the close 6:13
    // appears with ≈. Extreme shapes such as 16384 by 1, and sides outside the bounds, give empty
    // text.
    const struct {
        int32_t width, height;
        const char* aspect;
    } cases[] = {
        {1080, 2400, "9:20"},  {1080, 1920, "9:16"}, {1440, 3120, "6:13"},  {1620, 2160, "3:4"},   {2400, 1080, "20:9"},
        {1, 1, "1:1"},         {31, 32, "31:32"},    {1170, 2532, "≈6:13"}, {1206, 2622, "≈6:13"}, {2048, 2732, "≈3:4"},
        {2532, 1170, "≈13:6"}, {1000, 1001, "≈1:1"}, {16384, 1, ""},        {1, 16384, ""},        {997, 1993, "≈1:2"},
        {0, 100, ""},          {100, 16385, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AspectText(c.width, c.height), c.aspect) << c.width << " x " << c.height;
    EXPECT_EQ(ScreenListText(1080, 2400), "1080×2400  (9:20)");
    // Without an aspect, the spaces and brackets go too.
    EXPECT_EQ(ScreenListText(16384, 1), "16384×1");
}

TEST(TodaysScreens, SettingTextRoundTripsAndAnythingElseIsRefused) {
    for (const ScreenDimensions size :
         {ScreenDimensions{1, 1}, ScreenDimensions{1179, 2556}, ScreenDimensions{kMaxScreenSide, kMaxScreenSide}}) {
        ScreenDimensions read{};
        ASSERT_TRUE(ParseScreenSizeSetting(ScreenSizeSetting(size), &read)) << ScreenSizeSetting(size);
        EXPECT_EQ(read, size);
    }
    // The round trip alone would still pass if writer and parser changed together; this pins the
    // stored spelling.
    EXPECT_EQ(ScreenSizeSetting(ScreenDimensions{1080, 2400}), "1080x2400");
    // The twenty-digit width exceeds 64 bits, so it must be refused, not wrapped.
    for (const char* text :
         {"", "x", "1080x", "x2400", "0x5", "5x0", "16385x1", "1x16385", "1080X2400", " 1080x2400", "1080x2400 ",
          "1080 x 2400", "-1x5", "1080x2400x1", "1080×2400", "99999999999999999999x1"}) {
        // Starting from 7 by 7 shows that a refused text leaves the output untouched.
        ScreenDimensions read{7, 7};
        EXPECT_FALSE(ParseScreenSizeSetting(text, &read)) << '"' << text << '"';
        EXPECT_EQ(read, (ScreenDimensions{7, 7})) << text;
    }
}

}  // namespace
