// SPDX-License-Identifier: MIT
// The seventeen phone screen sizes, in the order of their radio buttons.
#pragma once

#include <cstdint>

struct ScreenSizePreset {
    int radioId;  // 1101..1117
    int labelId;  // 1056..1072: a click on it clicks radio labelId + 45
    const char* caption;
    int32_t width;
    int32_t height;
};

constexpr int kScreenSizeCount = 17;
extern const ScreenSizePreset kScreenSizes[kScreenSizeCount];

// The preset of a radio id, or null.
const ScreenSizePreset* FindScreenSize(int radioId);
// The preset of a width x height, or null.
const ScreenSizePreset* FindScreenSize(int32_t width, int32_t height);
