// SPDX-License-Identifier: MIT
#include "ui/AboutDlgTemplate.h"

#include "image/TranslationMark.h"
#include "ui/ProductName.h"

namespace {

using K = ControlKind;

// Fills in the About box's size, font and controls; AboutDialogTemplate keeps the one result and
// CAboutDlg's constructor passes it to its base.
DialogTemplate MakeAboutTemplate() {
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = VEXLOR_TR_NOOP("Vexlor", "关于 霓影手机壁纸编辑器");
    t.cx = 244;
    t.cy = 117;
    t.fontFace = "宋体";
    t.pointSize = 9;
    auto& c = t.controls;
    c.push_back({IDC_STATIC, K::Icon, "", 12, 12, 21, 21, 0, 128});
    c.push_back({IDC_STATIC, K::Static, kProductName, 48, 12, 80, 8});
    c.push_back(
        {IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "Vexlor 工作室  主页: www.vexlor.com"), 48, 28, 189, 8});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "版权所有 2006-2024 Vexlor"), 48, 41, 105, 8});
    // CAboutDlg binds its button by IDOK, so the id must stay the same in both places. The right
    // edge, 187 + 50 = 237, matches that of the home page line, 48 + 189.
    c.push_back({IDOK, K::DefPushButton, VEXLOR_TR_NOOP("Vexlor", "确定"), 187, 7, 50, 16, kGroup});
    c.push_back({IDC_STATIC, K::Static,
                 VEXLOR_TR_NOOP("Vexlor",
                                "霓影手机壁纸编辑器把您喜欢的图片变成手机壁纸：选好手机屏幕尺寸，拖动和缩放图片，"
                                "加上特效、文字和框饰，就能导出正好是屏幕大小的 JPEG 或 BMP 壁纸。本软件免费使用。"),
                 18, 57, 207, 42});
    return t;
}

}  // namespace

const DialogTemplate& AboutDialogTemplate() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const DialogTemplate t = MakeAboutTemplate();
    return t;
}
