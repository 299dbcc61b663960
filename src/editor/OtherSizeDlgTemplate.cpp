// SPDX-License-Identifier: MIT
#include "editor/OtherSizeDlgTemplate.h"

#include <string>

#include "editor/EditorControls.h"
#include "image/TranslationMark.h"
#include "session/ScreenSizes.h"

namespace {

using K = ControlKind;
using namespace editor_ids;

DialogTemplate MakeOtherSizeTemplate() {
    DialogTemplate t;
    t.id = IDD_OTHER_SIZE;
    t.caption = VEXLOR_TR_NOOP("Vexlor", "其他屏幕尺寸");
    t.cx = 176;
    t.cy = 70;
    t.fontFace = "宋体";
    t.pointSize = 9;
    auto& c = t.controls;
    // Width, then height, as a size is written; Tab goes through them in
    // that order and on to the buttons.
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "宽"), 12, 15, 10, 9});
    c.push_back({kOtherSizeWidth, K::Edit, "", 24, 13, 36, 12, kDigitsOnly | kAutoHScroll});
    c.push_back({IDC_STATIC, K::Static, "×", 64, 15, 8, 9});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "高"), 76, 15, 10, 9});
    c.push_back({kOtherSizeHeight, K::Edit, "", 88, 13, 36, 12, kDigitsOnly | kAutoHScroll});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "像素"), 128, 15, 20, 9});
    // Written out, so that the translation finds it; the limit it names is
    // the one the dialog checks.
    static_assert(kMaxScreenSide == 16384, "the range below names the largest side");
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "宽和高各 1 到 16384 像素"), 12, 32, 152, 9});
    c.push_back({IDOK, K::DefPushButton, VEXLOR_TR_NOOP("Vexlor", "确 定"), 70, 48, 47, 16});
    c.push_back({IDCANCEL, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "取 消"), 121, 48, 47, 16});
    return t;
}

}  // namespace

const DialogTemplate& OtherSizeDialogTemplate() {
    static const DialogTemplate t = MakeOtherSizeTemplate();
    return t;
}
