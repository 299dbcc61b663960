// SPDX-License-Identifier: MIT
// The ids of the editor template's controls outside the right-hand button
// column (whose ids are in EditorCommands.h), each named once and used by
// the template and the dialog alike. The size radios and their labels take
// their ids from the table of screen sizes.
#pragma once

namespace editor_ids {

// Thumbnail strip.
constexpr int kOpenFolder = 1008;  // 打开图片
constexpr int kPrevPage = 1005;    // 上一页
constexpr int kNextPage = 1009;    // 下一页

// Screen sizes: the preset radios 1101..1117 with their labels 1056..1072;
// the custom radio 自定义 with its label, standing for the size the list of
// today's screens shows (its last entry 其他尺寸… takes any size); and the
// chosen size spelt out under the list (当前尺寸  1080 × 2400).
constexpr int kFirstSizeRadio = 1101;
constexpr int kLastSizeRadio = 1117;
constexpr int kFirstSizeLabel = 1056;
constexpr int kLastSizeLabel = 1072;
constexpr int kLabelToRadio = kFirstSizeRadio - kFirstSizeLabel;  // a label's id plus this is its radio's
constexpr int kCustomSizeRadio = 1120;
constexpr int kCustomSizeLabel = 1121;
constexpr int kTodaysSizeList = 1122;
constexpr int kChosenSize = 1123;

// The dialog of 其他尺寸…: width and height, 1 to 16384 each.
constexpr int kOtherSizeWidth = 1131;
constexpr int kOtherSizeHeight = 1132;

// Decoration list and editing area.
constexpr int kBorderList = 1054;  // 框饰选择
constexpr int kEditingArea = 1055;
constexpr int kZoomOut = 1003;  // -
constexpr int kZoomBox = 1013;  // the zoom percentage
constexpr int kZoomIn = 1004;   // +

// Bottom row.
constexpr int kExport = 1001;      // 导出壁纸
constexpr int kExit = 1002;        // 退出
constexpr int kSettings = 1010;    // hidden
constexpr int kSortBuffer = 1011;  // hidden sorted list

// Web links.
constexpr int kHomePage = 1375;
constexpr int kSearchText = 1376;
constexpr int kSearch = 1377;  // 搜索

}  // namespace editor_ids
