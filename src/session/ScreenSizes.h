// SPDX-License-Identifier: MIT
// The screen sizes the editor offers: the seventeen phone screen sizes of its
// radio buttons, and the list of today's common phone and tablet screens
// beside them; with the bounds of any size, its aspect and its written form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// ---- any size -----------------------------------------------------------------

// Each side of a screen size is 1 to kMaxScreenSide pixels. A phone screen
// is far below this; beyond it the export alone would cost gigabytes.
constexpr int32_t kMaxScreenSide = 16384;
constexpr bool IsScreenSize(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxScreenSide && height <= kMaxScreenSide;
}

struct ScreenDimensions {
    int32_t width;
    int32_t height;
    friend bool operator==(ScreenDimensions a, ScreenDimensions b) {
        return a.width == b.width && a.height == b.height;
    }
};

// Today's common screens of phones (from the smallest) and then tablets,
// portrait, by resolution alone, in the order the window lists them.
constexpr int kTodaysScreenCount = 14;
extern const ScreenDimensions kTodaysScreens[kTodaysScreenCount];
// The entry the list shows before anything was chosen from it: the most
// common phone screen.
constexpr ScreenDimensions kDefaultTodaysScreen{1080, 2400};

// The aspect of a width x height screen, width first and in UTF-8: "9:20"
// when it reduces to terms of at most 32, else the first ratio within half a
// percent whose shorter term is at most 16 and longer at most 32 ("≈6:13"
// for 1170 x 2532), else "". Empty for a size outside the bounds.
std::string AspectText(int32_t width, int32_t height);
// How a list shows a size: "1080×2400  (9:20)", or "1080×2400" when the
// size has no aspect text.
std::string ScreenListText(int32_t width, int32_t height);

// "1080x2400", as the settings keep a size; read back only when it has
// exactly that form and is within the bounds.
std::string ScreenSizeSetting(ScreenDimensions size);
bool ParseScreenSizeSetting(std::string_view text, ScreenDimensions* size);
