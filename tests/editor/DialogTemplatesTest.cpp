// SPDX-License-Identifier: MIT
// The three dialog templates as data: client sizes, and the placement the
// editor's fixed coordinates depend on.
#include <gtest/gtest.h>

#include <set>

#include "editor/OtherSizeDlgTemplate.h"
#include "editor/VexlorDlgTemplate.h"
#include "text/DlgTextTemplate.h"
#include "ui/AboutDlgTemplate.h"

namespace {

// Checks the dialog templates as plain data, without opening a window. The lookup from id to
// template serves the tests that walk over several dialogs, and an id it has no case for yields
// the editor's template. The other tests take that template directly and find its controls by id.
// Some positions are compared in pixels after conversion and others in the template's own units,
// so each number must be read with the field or helper beside it.
const DialogTemplate& TemplateById(int id) {
    switch (id) {
        case IDD_ABOUTBOX: return AboutDialogTemplate();
        case IDD_DIALOG_TEXT: return TextDialogTemplate();
        case IDD_OTHER_SIZE: return OtherSizeDialogTemplate();
        default: return EditorDialogTemplate();
    }
}

TEST(DialogTemplates, ClientSizes) {
    const struct {
        int id, w, h;
    } cases[] = {{IDD_VEXLOR_DIALOG, 732, 512},
                 {IDD_ABOUTBOX, 366, 176},
                 {IDD_DIALOG_TEXT, 662, 363},
                 {IDD_OTHER_SIZE, 264, 105}};
    for (const auto& c : cases) {
        const DialogTemplate& t = TemplateById(c.id);
        // Catches an id that fell through to the default of the lookup, which would otherwise be
        // measured as the editor.
        EXPECT_EQ(t.id, c.id);
        EXPECT_EQ(DialogClientWidth(t), c.w) << c.id;
        EXPECT_EQ(DialogClientHeight(t), c.h) << c.id;
    }
}

TEST(EditorTemplate, KeyControlsWhereTheCanvasExpectsThem) {
    const DialogTemplate& t = EditorDialogTemplate();
    EXPECT_STREQ(t.caption, "霓影手机壁纸编辑器 V2.0");
    const struct {
        int id;
        Rect pixels;
    } cases[] = {
        {1055, Rect(170, 132, 523, 483)},  // editing area
        {1008, Rect(659, 9, 722, 56)},     // "打开图片"
        {1231, Rect(543, 417, 621, 444)},  // "撤销"
        {1013, Rect(347, 464, 380, 482)},  // zoom percent
        {1101, Rect(20, 156, 34, 173)},    // radio 128*128
        {1068, Rect(38, 312, 82, 326)},    // label 240*320
    };
    for (const auto& c : cases) {
        const ControlTemplate* ct = FindControlTemplate(t, c.id);
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(ct, nullptr) << c.id;
        EXPECT_EQ(ControlRectPixels(*ct), c.pixels) << c.id;
    }
}

TEST(EditorTemplate, SizeRadiosAndLabelsCarryTheSameText) {
    const DialogTemplate& t = EditorDialogTemplate();
    for (int radio = 1101; radio <= 1117; ++radio) {
        const ControlTemplate* r = FindControlTemplate(t, radio);
        // A label's id is its radio's less 45: radio 1113 pairs with label 1068, the one showing
        // 240*320.
        const ControlTemplate* l = FindControlTemplate(t, radio - 45);
        ASSERT_TRUE(r && l) << radio;
        EXPECT_EQ(r->kind, ControlKind::AutoRadio);
        EXPECT_EQ(l->kind, ControlKind::Static);
        EXPECT_TRUE(l->flags & kNotify) << radio;
        EXPECT_STREQ(r->text, l->text) << radio;
        // Only the first radio may start a group; the flag on a later one would split the presets
        // into two groups.
        EXPECT_EQ(r->flags & kGroup, radio == 1101 ? kGroup : 0u) << radio;
    }
    // Equal texts could both be wrong, so one pair is pinned to a literal. The loop has already
    // proved that 1113 exists.
    EXPECT_STREQ(FindControlTemplate(t, 1113)->text, "240*320");
}

// The presets, the custom radio with its label, the list of today's screens
// and the chosen size all show inside the group box, none over another.
TEST(EditorTemplate, SizeGroupHoldsEveryControlWithoutOverlap) {
    const DialogTemplate& t = EditorDialogTemplate();
    // The frame is written out here in dialog units, so moving the group box in the template means
    // changing these numbers too.
    const Rect group = DluRectToPixels(7, 88, 104, 198);
    const Rect below = ControlRectPixels(*FindControlTemplate(t, 1054));  // the decoration list
    std::vector<int> ids = {1120, 1121, 1122, 1123};
    // Adds 17 radios, each followed by its label, to the four other controls: 38 ids in all.
    for (int radio = 1101; radio <= 1117; ++radio) ids.insert(ids.end(), {radio, radio - 45});
    std::vector<Rect> rects;
    for (int id : ids) {
        const ControlTemplate* c = FindControlTemplate(t, id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_FALSE(c->flags & kHidden) << id;
        Rect r = ControlRectPixels(*c);
        if (c->kind == ControlKind::DropDownList) r.bottom = r.top + 20;  // the closed box
        // Inside the frame, below its caption's row.
        EXPECT_GE(r.left, group.left + 2) << id;
        EXPECT_LE(r.right, group.right - 2) << id;
        EXPECT_GE(r.top, group.top + 18) << id;
        EXPECT_LE(r.bottom, group.bottom - 2) << id;
        EXPECT_LT(r.bottom, below.top) << id;
        // Each id adds one rectangle at the end of its pass, so rects[i] belongs to ids[i], and a
        // control meets only those before it, never itself.
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_TRUE(r.Intersected(rects[i]).IsEmpty()) << id << " overlaps " << ids[i];
        rects.push_back(r);
    }
    EXPECT_EQ(FindControlTemplate(t, 1120)->kind, ControlKind::AutoRadio);
    EXPECT_FALSE(FindControlTemplate(t, 1120)->flags & kGroup);  // one group with the presets
}

TEST(EditorTemplate, EffectButtonsFormAGridAboveUndoAndRedo) {
    const DialogTemplate& t = EditorDialogTemplate();
    std::vector<const ControlTemplate*> effects;
    for (int id = 1201; id <= 1221; ++id) {
        const ControlTemplate* c = FindControlTemplate(t, id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->kind, ControlKind::PushButton);
        EXPECT_TRUE(c->cx == 42 || c->cx == 52) << id;
        EXPECT_EQ(c->cy, 18) << id;
        // These limits are in template units, not pixels: 351 leaves 3 units after the editing
        // area's right edge at 348.
        EXPECT_GE(c->x, 351) << id;  // right of the editing area (113 + 235 = 348)
        EXPECT_LE(c->x + c->cx, 481) << id;
        EXPECT_GE(c->y, 88) << id;
        EXPECT_LE(c->y + c->cy, 278) << id;  // above "撤销"/"重做"
        effects.push_back(c);
    }
    for (size_t i = 0; i < effects.size(); ++i)
        for (size_t j = i + 1; j < effects.size(); ++j) {
            // Overlap is judged on the converted pixel rectangles, for each of the 210 pairs of
            // the 21 buttons.
            const Rect a = ControlRectPixels(*effects[i]), b = ControlRectPixels(*effects[j]);
            EXPECT_TRUE(a.Intersected(b).IsEmpty()) << effects[i]->id << " overlaps " << effects[j]->id;
        }
    // A click is dispatched by the button's caption, so a changed text here would change or lose
    // its command.
    const struct {
        int id;
        const char* caption;
    } captions[] = {{1201, "浮雕"},     {1206, "伪彩"}, {1214, "降低对比度"},
                    {1221, "添加文字"}, {1231, "撤销"}, {1232, "重做"}};
    for (const auto& c : captions) EXPECT_STREQ(FindControlTemplate(t, c.id)->text, c.caption);
}

TEST(EditorTemplate, EveryIdIsUnique) {
    for (int id : {IDD_VEXLOR_DIALOG, IDD_ABOUTBOX, IDD_DIALOG_TEXT, IDD_OTHER_SIZE}) {
        // A fresh set for each dialog: ids must differ within one template but may recur in
        // another.
        std::set<int> seen;
        for (const ControlTemplate& c : TemplateById(id).controls) {
            // IDC_STATIC may be shared by several controls, so it is exempt. Any other repeat
            // makes insert report false.
            if (c.id != IDC_STATIC) {
                EXPECT_TRUE(seen.insert(c.id).second) << id << ": " << c.id;
            }
        }
    }
}

}  // namespace
