// SPDX-License-Identifier: MIT
#include "editor/VexlorDlgTemplate.h"

#include <string>

#include "editor/EditorCommands.h"
#include "editor/EditorControls.h"
#include "image/TranslationMark.h"
#include "session/ScreenSizes.h"
#include "ui/ProductName.h"

namespace {

using K = ControlKind;
using namespace editor_ids;

DialogTemplate MakeEditorTemplate() {
    DialogTemplate t;
    t.id = IDD_VEXLOR_DIALOG;
    static const std::string title = std::string(kProductName) + " " + kProductCaptionVersion;
    t.caption = title.c_str();
    t.cx = 488;
    t.cy = 341;
    t.fontFace = "宋体";
    t.pointSize = 9;
    auto& c = t.controls;

    // Thumbnail strip.
    c.push_back({IDC_STATIC, K::GroupBox, "", 7, 1, 425, 81});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", " 待选图片(点选图片进入图像编辑区)"), 13, 2, 136, 10});
    c.push_back({kOpenFolder, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "打开图片"), 439, 6, 42, 31});
    c.push_back({kPrevPage, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "上一页"), 439, 42, 42, 18, kDisabled});
    c.push_back({kNextPage, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "下一页"), 439, 61, 42, 18, kDisabled});

    // Screen sizes.
    c.push_back({IDC_STATIC, K::GroupBox, "", 7, 88, 104, 198});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", " 手机屏幕尺寸"), 15, 88, 53, 8});
    // The presets two to a row in the table's order, each radio with its
    // label; the captions come from the table of screen sizes itself. The
    // custom size takes the cell after the last preset, with the list of
    // today's screens it stands for under the rows and the chosen size
    // spelt out below the list.
    struct SizeCell {
        int rx, ry, lx, ly;
    };
    auto sizeCell = [](int i) {
        const int row = 104 + 17 * (i / 2);
        return i % 2 == 0 ? SizeCell{13, row, 25, row + 2} : SizeCell{65, row, 78, row + 2};
    };
    for (int i = 0; i < kScreenSizeCount; ++i) {
        const ScreenSizePreset& p = kScreenSizes[i];
        const SizeCell at = sizeCell(i);
        c.push_back({p.radioId, K::AutoRadio, p.caption, at.rx, at.ry, 9, 11, i == 0 ? uint32_t(kGroup) : 0u});
        c.push_back({p.labelId, K::Static, p.caption, at.lx, at.ly, 29, 9, kNotify});
    }
    const SizeCell custom = sizeCell(kScreenSizeCount);
    c.push_back({kCustomSizeRadio, K::AutoRadio, VEXLOR_TR_NOOP("Vexlor", "自定义"), custom.rx, custom.ry, 9, 11});
    c.push_back(
        {kCustomSizeLabel, K::Static, VEXLOR_TR_NOOP("Vexlor", "自定义"), custom.lx, custom.ly, 29, 9, kNotify});
    c.push_back({kTodaysSizeList, K::DropDownList, "", 13, custom.ry + 16, 96, 184, kVScroll});
    c.push_back({kChosenSize, K::Static, "", 13, custom.ry + 33, 96, 9});

    // Decoration list.
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "框饰选择"), 11, 290, 32, 8});
    c.push_back({kBorderList, K::DropDownList, "", 7, 304, 105, 88, kVScroll});

    // Editing area.
    c.push_back({kEditingArea, K::GroupBox, "", 113, 88, 235, 234});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", " 图像编辑区(左键移动图像,右键移动相框,滚轮调整尺寸)"),
                 117, 89, 205, 8});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "图像尺寸"), 162, 311, 32, 8});
    c.push_back({kZoomOut, K::PushButton, "-", 199, 309, 24, 12});
    c.push_back({kZoomBox, K::Edit, "", 231, 309, 22, 12, kDigitsOnly | kAutoHScroll});
    c.push_back({IDC_STATIC, K::Static, "%  ", 258, 311, 8, 8});
    c.push_back({kZoomIn, K::PushButton, "+", 267, 309, 24, 12});

    // Effect buttons: a grid in the right-hand column, two-character
    // captions three to a row (42 units wide, filling x 351-481), the longer
    // captions two to a row (52 wide, in line with "撤销" and "重做"); rows
    // 18 high, 5 apart, ending 5 units above "撤销".
    // Captions of the effect buttons come from the effect table; the three
    // others are the editor's own.
    auto caption = [](int id) -> const char* {
        if (id == kAddTextCommandId) return kAddTextCaption;
        const EffectEntry* effect = EffectOfButton(id);
        return effect ? effect->caption : "";
    };
    // The effect buttons' ids by row, as offsets from the first.
    const int shortRows[5][3] = {
        {0, 1, 2}, {3, 4, 5}, {14, 15, 16}, {17, 18, 19}, {6, 7, kAddTextCommandId - kFirstEffectCommandId},
    };
    const int longRows[3][2] = {{9, 10}, {8, 11}, {12, 13}};
    int y = 94;
    for (const auto& row : shortRows) {
        for (int i = 0; i < 3; ++i) {
            const int id = kFirstEffectCommandId + row[i];
            c.push_back({id, K::PushButton, caption(id), 351 + 44 * i, y, 42, 18});
        }
        y += 23;
    }
    for (const auto& row : longRows) {
        for (int i = 0; i < 2; ++i) {
            const int id = kFirstEffectCommandId + row[i];
            c.push_back({id, K::PushButton, caption(id), 362 + 59 * i, y, 52, 18});
        }
        y += 23;
    }
    c.push_back({kUndoCommandId, K::PushButton, kUndoCaption, 362, 278, 52, 18});
    c.push_back({kRedoCommandId, K::PushButton, kRedoCaption, 421, 278, 52, 18});
    c.push_back({kExport, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "导出壁纸"), 351, 300, 84, 18});
    c.push_back({kExit, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "退出"), 438, 300, 43, 18});
    c.push_back({kSettings, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "设置"), 285, 273, 43, 18, kHidden});
    c.push_back({kSortBuffer, K::ListBox, "", 332, 46, 39, 22, kHidden | kSorted | kVScroll});

    // Web links.
    c.push_back({kHomePage, K::Static, "https://www.vexlor.com/", 20, 330, 108, 8, kLink});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "壁纸搜索"), 298, 330, 35, 8});
    c.push_back({kSearchText, K::Edit, "", 333, 328, 103, 12, kAutoHScroll});
    c.push_back({kSearch, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "搜索"), 440, 327, 41, 13});
    return t;
}

}  // namespace

const DialogTemplate& EditorDialogTemplate() {
    static const DialogTemplate t = MakeEditorTemplate();
    return t;
}
