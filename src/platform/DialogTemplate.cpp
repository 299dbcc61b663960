#include "platform/DialogTemplate.h"

namespace {

using K = ControlKind;

// One screen-size preset row: the radio (its caption is what the editor
// parses) and the label beside it that shows the same text.
void AddSizeRow(std::vector<ControlTemplate>& c, int radioId, const char* text, int rx, int ry,
                int lx, int ly, uint32_t radioFlags) {
    c.push_back({radioId, K::AutoRadio, text, rx, ry, 9, 11, radioFlags});
    c.push_back({radioId - 45, K::Static, text, lx, ly, 29, 9, kNotify});
}

DialogTemplate MakeEditorTemplate() {
    DialogTemplate t;
    t.id = IDD_VEXLOR_DIALOG;
    t.caption = "霓影手机壁纸编辑器 V2.0";
    t.cx = 488;
    t.cy = 341;
    t.fontFace = "宋体";
    t.pointSize = 9;
    auto& c = t.controls;

    // Thumbnail strip.
    c.push_back({IDC_STATIC, K::GroupBox, "", 7, 1, 425, 81});
    c.push_back({IDC_STATIC, K::Static, " 待选图片(点选图片进入图像编辑区)", 13, 2, 136, 10});
    c.push_back({1008, K::PushButton, "打开图片", 439, 6, 42, 31});
    c.push_back({1005, K::PushButton, "上一页", 439, 42, 42, 18, kDisabled});
    c.push_back({1009, K::PushButton, "下一页", 439, 61, 42, 18, kDisabled});

    // Screen sizes.
    c.push_back({IDC_STATIC, K::GroupBox, "", 7, 88, 104, 198});
    c.push_back({IDC_STATIC, K::Static, " 手机屏幕尺寸", 15, 88, 53, 8});
    AddSizeRow(c, 1101, "128*128", 13, 104, 25, 106, kGroup);
    AddSizeRow(c, 1102, "120*160", 65, 104, 78, 106, 0);
    AddSizeRow(c, 1103, "176*132", 13, 125, 25, 127, 0);
    AddSizeRow(c, 1104, "128*160", 65, 124, 78, 127, 0);
    AddSizeRow(c, 1105, "132*176", 13, 144, 25, 146, 0);
    AddSizeRow(c, 1106, "176*144", 65, 144, 78, 146, 0);
    AddSizeRow(c, 1107, "176*176", 13, 164, 25, 166, 0);
    AddSizeRow(c, 1108, "176*208", 65, 164, 78, 166, 0);
    AddSizeRow(c, 1109, "176*220", 13, 184, 25, 186, 0);
    AddSizeRow(c, 1110, "208*208", 65, 184, 78, 186, 0);
    AddSizeRow(c, 1111, "208*320", 13, 204, 25, 206, 0);
    AddSizeRow(c, 1112, "240*240", 65, 204, 78, 206, 0);
    AddSizeRow(c, 1113, "240*320", 13, 224, 25, 226, 0);
    AddSizeRow(c, 1114, "320*240", 65, 224, 78, 226, 0);
    AddSizeRow(c, 1115, "352*288", 13, 244, 25, 246, 0);
    AddSizeRow(c, 1116, "352*416", 65, 244, 78, 246, 0);
    AddSizeRow(c, 1117, "101*80", 13, 264, 25, 266, 0);
    c.push_back({1120, K::AutoRadio, "自定义", 56, 260, 37, 10, kHidden});
    c.push_back({1031, K::Edit, "", 93, 258, 19, 12, kHidden | kAutoHScroll});
    c.push_back({IDC_STATIC, K::Static, "×", 114, 260, 8, 8, kHidden});
    c.push_back({1032, K::Edit, "", 123, 258, 19, 12, kHidden | kAutoHScroll});

    // Decoration list.
    c.push_back({IDC_STATIC, K::Static, "框饰选择", 11, 290, 32, 8});
    c.push_back({1054, K::DropDownList, "", 7, 304, 105, 88, kVScroll});

    // Editing area.
    c.push_back({1055, K::GroupBox, "", 113, 88, 235, 234});
    c.push_back({IDC_STATIC, K::Static, " 图像编辑区(左键移动图像,右键移动相框,滚轮调整尺寸)", 117, 89, 205,
                 8});
    c.push_back({IDC_STATIC, K::Static, "图像尺寸", 162, 311, 32, 8});
    c.push_back({1003, K::PushButton, "-", 199, 309, 24, 12});
    c.push_back({1013, K::Edit, "", 231, 309, 22, 12, kDigitsOnly | kAutoHScroll});
    c.push_back({IDC_STATIC, K::Static, "%  ", 258, 311, 8, 8});
    c.push_back({1004, K::PushButton, "+", 267, 309, 24, 12});

    // Effect buttons: a grid in the right-hand column, two-character
    // captions three to a row (42 units wide, filling x 351-481), the longer
    // captions two to a row (52 wide, in line with "撤销" and "重做"); rows
    // 18 high, 5 apart, ending 5 units above "撤销".
    struct Cell {
        int id;
        const char* text;
    };
    const Cell shortRows[5][3] = {
        {{1201, "浮雕"}, {1202, "噪点"}, {1203, "反片"}},
        {{1204, "柔和"}, {1205, "锐化"}, {1206, "伪彩"}},
        {{1215, "挤压"}, {1216, "冲击"}, {1217, "扭转"}},
        {{1218, "滚筒"}, {1219, "浴镜"}, {1220, "黑白"}},
        {{1207, "镜像"}, {1208, "翻转"}, {1221, "添加文字"}},
    };
    const Cell longRows[3][2] = {
        {{1210, "向左旋转"}, {1211, "向右旋转"}},
        {{1209, "增加亮度"}, {1212, "降低亮度"}},
        {{1213, "增加对比度"}, {1214, "降低对比度"}},
    };
    int y = 94;
    for (const auto& row : shortRows) {
        for (int i = 0; i < 3; ++i) c.push_back({row[i].id, K::PushButton, row[i].text, 351 + 44 * i, y, 42, 18});
        y += 23;
    }
    for (const auto& row : longRows) {
        for (int i = 0; i < 2; ++i) c.push_back({row[i].id, K::PushButton, row[i].text, 362 + 59 * i, y, 52, 18});
        y += 23;
    }
    c.push_back({1231, K::PushButton, "撤销", 362, 278, 52, 18});
    c.push_back({1232, K::PushButton, "重做", 421, 278, 52, 18});
    c.push_back({1001, K::PushButton, "导出壁纸", 351, 300, 84, 18});
    c.push_back({1002, K::PushButton, "退出", 438, 300, 43, 18});
    c.push_back({1010, K::PushButton, "设置", 285, 273, 43, 18, kHidden});
    c.push_back({1011, K::ListBox, "", 332, 46, 39, 22, kHidden | kSorted | kVScroll});

    // Web links.
    c.push_back({1375, K::Static, "http://www.vexlor.com/", 20, 330, 108, 8});
    c.push_back({IDC_STATIC, K::Static, "壁纸搜索", 298, 330, 35, 8});
    c.push_back({1376, K::Edit, "", 333, 328, 103, 12, kAutoHScroll});
    c.push_back({1377, K::PushButton, "搜索", 440, 327, 41, 13});
    return t;
}

DialogTemplate MakeAboutTemplate() {
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = "关于 霓影手机壁纸编辑器";
    t.cx = 244;
    t.cy = 117;
    t.fontFace = "宋体";
    t.pointSize = 9;
    auto& c = t.controls;
    c.push_back({IDC_STATIC, K::Icon, "", 12, 12, 21, 21, 0, 128});
    c.push_back({IDC_STATIC, K::Static, "霓影手机壁纸编辑器", 48, 12, 80, 8});
    c.push_back({IDC_STATIC, K::Static, "Vexlor 工作室  主页: www.vexlor.com", 48, 28, 189, 8});
    c.push_back({IDC_STATIC, K::Static, "版权所有 (C) 2006-2024 Vexlor", 48, 41, 105, 8});
    c.push_back({IDOK, K::DefPushButton, "确定", 187, 7, 50, 16, kGroup});
    c.push_back({IDC_STATIC, K::Static,
                 "霓影手机壁纸编辑器把您喜欢的图片变成手机壁纸: 选好手机屏幕尺寸, 拖动和缩放图片, "
                 "加上特效、文字和框饰, 就能导出正好是屏幕大小的 JPEG 或 BMP 壁纸。本软件免费使用。",
                 18, 57, 207, 42});
    return t;
}

DialogTemplate MakeTextTemplate() {
    DialogTemplate t;
    t.id = IDD_DIALOG_TEXT;
    t.caption = "添加文字";
    t.cx = 441;
    t.cy = 242;
    t.fontFace = "MS Shell Dlg";
    t.pointSize = 8;
    auto& c = t.controls;
    c.push_back({1046, K::GroupBox, "", 14, 15, 224, 214});
    c.push_back({IDC_STATIC, K::Static, " 鼠标左键拖动调整文字位置", 21, 15, 100, 8});
    c.push_back({IDC_STATIC, K::Static, "文  字", 256, 25, 28, 9});
    c.push_back({1032, K::Edit, "", 289, 22, 132, 14, kAutoHScroll});
    c.push_back({1048, K::AutoRadio, "横排文字", 289, 42, 48, 13, kGroup});
    c.push_back({1049, K::AutoRadio, "竖排文字", 346, 42, 48, 13});
    c.push_back({IDC_STATIC, K::Static, "字 体", 256, 66, 28, 9});
    c.push_back({1033, K::DropDownList, "", 289, 65, 132, 86, kVScroll});
    c.push_back({IDC_STATIC, K::Static, "字 号", 256, 92, 28, 9});
    c.push_back({1035, K::DropDown, "", 289, 90, 132, 13});
    c.push_back({IDC_STATIC, K::Static, "角 度", 256, 117, 28, 9});
    c.push_back({1073, K::Edit, "", 289, 114, 132, 14, kDigitsOnly | kAutoHScroll});
    c.push_back({IDC_STATIC, K::Static, "颜 色", 256, 141, 28, 9});
    c.push_back({1034, K::DropDownList, "", 289, 139, 132, 79, kOwnerDrawVariable});
    c.push_back({1038, K::AutoCheck, "镂 空", 256, 163, 34, 12});
    c.push_back({IDC_STATIC, K::Static, "填充颜色", 304, 165, 32, 10});
    c.push_back({1037, K::DropDownList, "", 339, 162, 82, 97, kOwnerDrawVariable | kDisabled});
    c.push_back({1040, K::AutoCheck, "下划线", 256, 187, 34, 12});
    c.push_back({1039, K::AutoCheck, "斜 体", 317, 187, 34, 12});
    c.push_back({1041, K::AutoCheck, "删除线", 378, 187, 34, 12});
    c.push_back({1054, K::DropDown, "", 167, 193, 97, 15, kHidden | kSorted});
    c.push_back({1047, K::PushButton, "确 定", 329, 220, 47, 16});
    c.push_back({1002, K::PushButton, "取 消", 376, 220, 47, 16});
    return t;
}

}  // namespace

int DluToPixels(int units) {
    // round_half_up(units * 3 / 2) for either sign, as MulDiv rounds.
    const int twice = units * 3;
    return twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
}

Rect DluRectToPixels(int x, int y, int cx, int cy) {
    return Rect::FromSize(DluToPixels(x), DluToPixels(y), DluToPixels(cx), DluToPixels(cy));
}

int DialogClientWidth(const DialogTemplate& t) { return DluToPixels(t.cx); }
int DialogClientHeight(const DialogTemplate& t) { return DluToPixels(t.cy); }

const DialogTemplate* FindDialogTemplate(int id) {
    static const DialogTemplate editor = MakeEditorTemplate();
    static const DialogTemplate about = MakeAboutTemplate();
    static const DialogTemplate text = MakeTextTemplate();
    switch (id) {
        case IDD_VEXLOR_DIALOG: return &editor;
        case IDD_ABOUTBOX: return &about;
        case IDD_DIALOG_TEXT: return &text;
        default: return nullptr;
    }
}

const ControlTemplate* FindControlTemplate(const DialogTemplate& t, int controlId) {
    if (controlId == IDC_STATIC) return nullptr;
    for (const auto& c : t.controls)
        if (c.id == controlId) return &c;
    return nullptr;
}
