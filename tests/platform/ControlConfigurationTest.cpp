// SPDX-License-Identifier: MIT
// Every template setting reaches its control, whether the control is of the
// default class or bound to a class of the program's own.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "platform/Controls.h"
#include "platform/TemplateDialog.h"

namespace {

using K = ControlKind;

// A combo of "our own" that also records the styles handed to it.
class OwnCombo : public QComboBox, public TemplateStyled {
public:
    using QComboBox::QComboBox;
    // Keeps only the flags of the latest call, which the tests read back through styles.
    void ApplyTemplateStyle(uint32_t flags) override { styles = flags; }
    uint32_t styles = 0;
};
// Adds no behaviour. The distinct type is what matters: binding must build this class and still
// apply the template's settings to it.
class OwnButton : public QPushButton {
public:
    using QPushButton::QPushButton;
};
class OwnEdit : public TemplateEdit {
public:
    using TemplateEdit::TemplateEdit;
};

// Built once on first use and then shared, so every Sampler refers to the same template for the
// life of the program.
const DialogTemplate& Sample() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = 900;
        d.caption = "sample";
        d.cx = 300;
        d.cy = 200;
        d.fontFace = "宋体";
        auto& c = d.controls;
        // Ids 10-19 are of the default classes, 20-29 the same controls bound.
        for (int bound : {0, 10}) {
            // For a combo the template height, 80 here, is that of the opened list, which is why
            // the test expects a much smaller closed control.
            c.push_back({10 + bound, K::DropDown, "", 5, 5, 60, 80, kSorted | kVScroll});
            c.push_back({11 + bound, K::DropDownList, "", 5, 25, 60, 70, kOwnerDrawVariable | kDisabled});
            // The text is deliberately no digit: the digits-only flag must not filter out what the
            // template itself puts in the field.
            c.push_back({12 + bound, K::Edit, "七", 5, 45, 60, 12, kDigitsOnly | kAutoHScroll});
            c.push_back({13 + bound, K::PushButton, "确 定", 5, 65, 40, 14, kHidden});
            // No flags at all: the plain case that the sorted and owner-drawn combos are compared
            // with.
            c.push_back({14 + bound, K::DropDownList, "", 5, 85, 60, 40, 0});
        }
        c.push_back({30, K::ListBox, "", 150, 5, 40, 40, kSorted | kVScroll});
        return d;
    }();
    return t;
}

class Sampler : public TemplateDialog {
public:
    // Binds only ids 20 to 24. Ids 10 to 14 and 30 stay unbound and get the default classes, so
    // one dialog shows both ways of making a control. The pointers start out null and are to be
    // set once Create has succeeded.
    Sampler() : TemplateDialog(Sample()) {
        BindControl(20, sortedCombo);
        BindControl(21, ownerDrawn);
        BindControl(22, digits);
        BindControl(23, button);
        BindControl(24, plainCombo);
    }
    OwnCombo* sortedCombo = nullptr;
    OwnCombo* ownerDrawn = nullptr;
    OwnEdit* digits = nullptr;
    OwnButton* button = nullptr;
    OwnCombo* plainCombo = nullptr;
};

TEST(ControlConfiguration, BoundAndUnboundControlsTakeEveryTemplateSetting) {
    Sampler dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.sortedCombo && dlg.ownerDrawn && dlg.digits && dlg.button && dlg.plainCombo);
    EXPECT_EQ(dlg.GetDlgItem(20), dlg.sortedCombo);

    // The same checks run on both sets. Base 10 is the default classes and base 20 the bound ones,
    // with the offset from the base naming the same kind of control in each.
    for (int base : {10, 20}) {
        SCOPED_TRACE(base);
        auto* editable = dlg.DlgItem<QComboBox>(base);
        ASSERT_NE(editable, nullptr);
        EXPECT_TRUE(editable->isEditable());
        // The combo's inner field must be the program's own edit class, since the typing limit
        // checked at the end of the loop is held there.
        EXPECT_NE(qobject_cast<TemplateEdit*>(editable->lineEdit()), nullptr);
        EXPECT_TRUE(IsSortedControl(editable));
        EXPECT_EQ(editable->view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(editable->height(), 20);  // the closed box, not the template's list height

        auto* list = dlg.DlgItem<QComboBox>(base + 1);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isEditable());
        EXPECT_FALSE(list->isEnabled());
        EXPECT_FALSE(IsSortedControl(list));
        // This combo's template entry lacks kVScroll, so its list must never show a scroll bar,
        // unlike the one above.
        EXPECT_EQ(list->view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        auto* edit = dlg.DlgItem<TemplateEdit>(base + 2);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->IsDigitsOnly());
        EXPECT_EQ(edit->text(), QStringLiteral("七"));

        auto* button = dlg.DlgItem<QPushButton>(base + 3);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("确 定"));
        // Qt turns autoDefault on by itself for a push button inside a QDialog, so false here
        // means it was switched off on purpose.
        EXPECT_FALSE(button->autoDefault());
        // isHidden asks for the control's own state. isVisible would also be false for any child
        // of a dialog that is not on screen.
        EXPECT_TRUE(button->isHidden());
        // Units scale by 1.5 and halves round up: x 5 gives 8, y 65 gives 98, width 40 gives 60
        // and height 14 gives 21, so the edges are 8, 98, 68 and 119.
        EXPECT_EQ(dlg.GetDlgItemRect(base + 3), DluRectToPixels(5, 65, 40, 14));

        // The typing limit reaches the editable combo's field, bound or not.
        dlg.LimitText(base, 2);
        EXPECT_EQ(qobject_cast<TemplateEdit*>(editable->lineEdit())->LimitBytes(), 2);
    }
    // Only a class of our own can draw its entries; it is told to.
    EXPECT_TRUE(dlg.ownerDrawn->styles & kOwnerDrawVariable);
    // Zero is also the member's initial value, so this holds whether the combo was handed empty
    // flags or none.
    EXPECT_EQ(dlg.plainCombo->styles, 0u);
    EXPECT_TRUE(dlg.sortedCombo->styles & kSorted);
}

// Feeds the same five names to three sorted controls and to combo 14, which has no sort flag and
// so must list them as they came.
TEST(ControlConfiguration, SortedControlsKeepCollationOrderOthersKeepArrival) {
    Sampler dlg;
    ASSERT_TRUE(dlg.Create());
    const QStringList arrivals = {QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("gamma"),
                                  QStringLiteral("alpha"), QStringLiteral("Beta")};
    for (int id : {10, 20, 30, 14})
        for (const QString& s : arrivals) AddControlString(dlg.GetDlgItem(id), s);

    auto entries = [&](int id) {
        QStringList out;
        // An id names one control, so at most one of the two casts succeeds. An id that is neither
        // a combo nor a list gives an empty list.
        if (auto* c = dlg.DlgItem<QComboBox>(id))
            for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        if (auto* l = dlg.DlgItem<QListWidget>(id))
            for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    };
    // Case-insensitive: equal names lie next to each other, in arrival order.
    const QStringList sorted = {QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("beta"),
                                QStringLiteral("Beta"), QStringLiteral("gamma")};
    EXPECT_EQ(entries(10), sorted);
    EXPECT_EQ(entries(20), sorted);
    EXPECT_EQ(entries(30), sorted);
    EXPECT_EQ(entries(14), arrivals);
    // The return value is the index of the new entry. "ALPHA" equals "Alpha" at 0 and "alpha" at
    // 1, so it goes after both, at 2.
    EXPECT_EQ(AddControlString(dlg.GetDlgItem(20), QStringLiteral("ALPHA")), 2);
    // Control 12 is an edit field, which holds no list of strings, so the call reports -1.
    EXPECT_EQ(AddControlString(dlg.GetDlgItem(12), QStringLiteral("x")), -1);
}

}  // namespace
