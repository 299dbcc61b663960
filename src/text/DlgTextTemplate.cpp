// SPDX-License-Identifier: MIT
#include "text/DlgTextTemplate.h"

#include "image/TranslationMark.h"

namespace {

using K = ControlKind;

DialogTemplate MakeTextTemplate() {
    DialogTemplate t;
    t.id = IDD_DIALOG_TEXT;
    t.caption = VEXLOR_TR_NOOP("Vexlor", "添加文字");
    t.cx = 441;
    t.cy = 242;
    t.fontFace = "MS Shell Dlg";
    t.pointSize = 8;
    auto& c = t.controls;
    // The preview sits in the group box below its caption; the box starts
    // higher than the controls beside it so that the tallest frame (311
    // rows) fits under the caption.
    c.push_back({1046, K::GroupBox, "", 14, 9, 224, 220});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", " 鼠标左键拖动调整文字位置"), 21, 9, 100, 8});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "文  字"), 256, 25, 28, 9});
    c.push_back({1032, K::Edit, "", 289, 22, 132, 14, kAutoHScroll});
    // The radios and check boxes reach to the next control, so that the
    // English captions (Horizontal, Hollow, Underline, Strikeout) fit; the
    // Chinese ones stand where they always stood.
    c.push_back({1048, K::AutoRadio, VEXLOR_TR_NOOP("Vexlor", "横排文字"), 289, 42, 56, 13, kGroup});
    c.push_back({1049, K::AutoRadio, VEXLOR_TR_NOOP("Vexlor", "竖排文字"), 346, 42, 48, 13});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "字 体"), 256, 66, 28, 9});
    c.push_back({1033, K::DropDownList, "", 289, 65, 132, 86, kVScroll});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "字 号"), 256, 92, 28, 9});
    // Digits only, as the angle; the list drops ten rows with a scroll bar.
    c.push_back({1035, K::DropDown, "", 289, 90, 132, 130, kVScroll | kDigitsOnly});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "角 度"), 256, 117, 28, 9});
    c.push_back({1073, K::Edit, "", 289, 114, 132, 14, kDigitsOnly | kAutoHScroll});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "颜 色"), 256, 141, 28, 9});
    c.push_back({1034, K::DropDownList, "", 289, 139, 132, 79, kOwnerDrawVariable});
    c.push_back({1038, K::AutoCheck, VEXLOR_TR_NOOP("Vexlor", "镂 空"), 256, 163, 46, 12});
    c.push_back({IDC_STATIC, K::Static, VEXLOR_TR_NOOP("Vexlor", "填充颜色"), 304, 165, 32, 10});
    c.push_back({1037, K::DropDownList, "", 339, 162, 82, 97, kOwnerDrawVariable | kDisabled});
    c.push_back({1040, K::AutoCheck, VEXLOR_TR_NOOP("Vexlor", "下划线"), 256, 187, 58, 12});
    c.push_back({1039, K::AutoCheck, VEXLOR_TR_NOOP("Vexlor", "斜 体"), 317, 187, 34, 12});
    c.push_back({1041, K::AutoCheck, VEXLOR_TR_NOOP("Vexlor", "删除线"), 378, 187, 48, 12});
    c.push_back({1054, K::DropDown, "", 167, 193, 97, 15, kHidden | kSorted});
    c.push_back({1047, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "确 定"), 329, 220, 47, 16});
    c.push_back({1002, K::PushButton, VEXLOR_TR_NOOP("Vexlor", "取 消"), 376, 220, 47, 16});
    return t;
}

}  // namespace

const DialogTemplate& TextDialogTemplate() {
    static const DialogTemplate t = MakeTextTemplate();
    return t;
}
