// SPDX-License-Identifier: MIT
#include "session/ScreenSizes.h"

#include <cmath>
#include <numeric>

// Holds the two tables of screen sizes and turns sizes into text and back. Both lookups scan the
// preset table and return a pointer into it, so the caller has nothing to free. ScreenListText
// adds the result of AspectText to the plain size, while ScreenSizeSetting and
// ParseScreenSizeSetting form a round trip for sizes within the bounds. No state is kept between
// calls.
const ScreenSizePreset kScreenSizes[kScreenSizeCount] = {
    {1101, 1056, "128*128", 128, 128}, {1102, 1057, "120*160", 120, 160}, {1103, 1058, "176*132", 176, 132},
    {1104, 1059, "128*160", 128, 160}, {1105, 1060, "132*176", 132, 176}, {1106, 1061, "176*144", 176, 144},
    {1107, 1062, "176*176", 176, 176}, {1108, 1063, "176*208", 176, 208}, {1109, 1064, "176*220", 176, 220},
    {1110, 1065, "208*208", 208, 208}, {1111, 1066, "208*320", 208, 320}, {1112, 1067, "240*240", 240, 240},
    {1113, 1068, "240*320", 240, 320}, {1114, 1069, "320*240", 320, 240}, {1115, 1070, "352*288", 352, 288},
    {1116, 1071, "352*416", 352, 416}, {1117, 1072, "101*80", 101, 80},
};

const ScreenDimensions kTodaysScreens[kTodaysScreenCount] = {
    {720, 1600},  {1080, 1920}, {1080, 2340}, {1080, 2400}, {1170, 2532}, {1179, 2556}, {1206, 2622},
    {1260, 2800}, {1290, 2796}, {1320, 2868}, {1440, 3120}, {1440, 3200}, {1620, 2160}, {2048, 2732},
};

const ScreenSizePreset* FindScreenSize(int radioId) {
    for (const ScreenSizePreset& p : kScreenSizes)
        if (p.radioId == radioId) return &p;
    return nullptr;
}

// Orientation counts: 240 by 320 finds radio 1113, 320 by 240 finds 1114.
const ScreenSizePreset* FindScreenSize(int32_t width, int32_t height) {
    for (const ScreenSizePreset& p : kScreenSizes)
        if (p.width == width && p.height == height) return &p;
    return nullptr;
}

namespace {

// A ratio written with terms larger than this says nothing at a glance.
constexpr int64_t kLargestTerm = 32;
constexpr double kNearTolerance = 0.005;

std::string Ratio(int64_t w, int64_t h) { return std::to_string(w) + ":" + std::to_string(h); }

}  // namespace

std::string AspectText(int32_t width, int32_t height) {
    // The bounds also keep the divisor below from being zero, which gcd gives for 0 by 0.
    if (!IsScreenSize(width, height)) return std::string();
    const int32_t common = std::gcd(width, height);
    if (width / common <= kLargestTerm && height / common <= kLargestTerm)
        return Ratio(width / common, height / common);
    // Today's tall phones differ by a few pixels from one simple ratio; the
    // nearest one with a small shorter term is the one people know them by.
    // An exact ratio of small terms was found above, so this one is near only.
    const bool portrait = width <= height;
    const double ratio = portrait ? double(height) / width : double(width) / height;
    // Counting up makes the smallest shorter term win. For 2048 x 2732 the ratio is about 1.334: 1
    // and 2 miss, then 3 gives 4.002, close enough to 4 for "≈3:4".
    for (int64_t shorter = 1; shorter <= kLargestTerm / 2; ++shorter) {
        const double exact = double(shorter) * ratio;
        const int64_t longer = std::llround(exact);
        // The longer term never shrinks as the shorter grows, so no later pass could fit. 100 x
        // 4000 stops here at once with 40 and gets no text.
        if (longer > kLargestTerm) break;
        if (std::fabs(double(longer) - exact) <= kNearTolerance * exact)
            return "≈" + (portrait ? Ratio(shorter, longer) : Ratio(longer, shorter));
    }
    return std::string();
}

std::string ScreenListText(int32_t width, int32_t height) {
    const std::string size = std::to_string(width) + "×" + std::to_string(height);
    const std::string aspect = AspectText(width, height);
    return aspect.empty() ? size : size + "  (" + aspect + ")";
}

std::string ScreenSizeSetting(ScreenDimensions size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

bool ParseScreenSizeSetting(std::string_view text, ScreenDimensions* size) {
    // Splits at the first x; a second one lands in the height part and fails the digit test.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int64_t sides[2] = {0, 0};
    const std::string_view parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        // Six digits already pass the bound; more could only overflow.
        if (parts[i].empty() || parts[i].size() > 6) return false;
        for (char c : parts[i]) {
            // This also refuses signs and spaces.
            if (c < '0' || c > '9') return false;
            sides[i] = sides[i] * 10 + (c - '0');
        }
    }
    // Catches zero and oversized sides such as 999999. The output is written only after this
    // check, so a failed parse leaves it untouched.
    if (!IsScreenSize(sides[0], sides[1])) return false;
    *size = ScreenDimensions{int32_t(sides[0]), int32_t(sides[1])};
    return true;
}
