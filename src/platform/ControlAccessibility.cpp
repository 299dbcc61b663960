// SPDX-License-Identifier: MIT
#include "platform/ControlAccessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>

#include "platform/AccessibleCell.h"
#include "platform/Controls.h"
#include "platform/PrefixText.h"

namespace {

// A control whose press action does what a click does, offered while it is
// enabled.
class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (widget()->isEnabled()) Press();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

protected:
    virtual void Press() = 0;
};

// A template radio: Qt's button interface calls a checkable button that is
// not auto-exclusive a check box, but the exclusive group here is the
// dialog's QButtonGroup.
class RadioAccessible : public PressableAccessible {
public:
    explicit RadioAccessible(QWidget* w) : PressableAccessible(w, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Button()->isChecked();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // The caption is kept even where the radio is too narrow to draw it.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return StripPrefix(Button()->text());
        return QAccessibleWidget::text(t);
    }

protected:
    void Press() override { Button()->click(); }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(object()); }
};

// A combo box named by its label. Qt's own interface gives a combo box its
// current entry as its name on this desktop, leaving the label to the
// relation; a screen reader then announces "宋体, combo box" with nothing
// saying what is being chosen. The entry stays the value.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}

    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->isEditable()) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == Combo()->view()) return 0;
        if (Combo()->isEditable() && child->object() == Combo()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* edit = Combo()->isEditable() ? Combo()->lineEdit() : nullptr;
        if (edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y)) return child(1);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return Combo()->isEditable() ? child(1) : nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
        // Name: the accessible name if one was given, else the buddy label's.
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (Combo()->view()->isVisible())
                Combo()->hidePopup();
            else
                Combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(object()); }
};

// A group box: a grouping named by its own text or by the caption laid on
// its top edge (its buddy).
class GroupAccessible : public QAccessibleWidget {
public:
    explicit GroupAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        const QString own = static_cast<GroupFrame*>(object())->text();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && !own.isEmpty()) return own;
        return QAccessibleWidget::text(t);
    }
};

// A label with the link style: a link whose press action clicks it, named
// by its text.
class LinkAccessible : public PressableAccessible {
public:
    explicit LinkAccessible(QWidget* w) : PressableAccessible(w, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Label()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

protected:
    void Press() override { Label()->Click(); }

private:
    TemplateLabel* Label() const { return static_cast<TemplateLabel*>(object()); }
};

QAccessibleInterface* ControlInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("TemplateRadio")) return new RadioAccessible(w);
    if (className == QLatin1String("QComboBox")) return new ComboAccessible(w);
    if (className == QLatin1String("GroupFrame")) return new GroupAccessible(w);
    if (className == QLatin1String("AccessibleCell")) return MakeAccessibleCellInterface(w);
    if (className == QLatin1String("TemplateLabel") && static_cast<TemplateLabel*>(w)->IsLink())
        return new LinkAccessible(w);
    return nullptr;
}

bool HasCaption(const ControlTemplate& c) { return c.text && *c.text; }

bool IsLabel(const ControlTemplate& c) { return c.kind == ControlKind::Static && HasCaption(c); }

// Overlap of [a, a + alen) and [b, b + blen).
bool Overlap(int a, int alen, int b, int blen) { return a < b + blen && b < a + alen; }

// The closed height of a combo box in dialog units: its template height is
// that of the dropped list.
int ClosedHeight(const ControlTemplate& c) {
    const bool combo = c.kind == ControlKind::DropDown || c.kind == ControlKind::DropDownList;
    return combo ? std::min(c.cy, 14) : c.cy;
}

}  // namespace

void InstallControlAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterface);
        return true;
    }();
    (void)installed;
}

int NamingLabel(const DialogTemplate& t, int index) {
    const auto& controls = t.controls;
    if (index < 0 || index >= int(controls.size())) return -1;
    const ControlTemplate& c = controls[index];
    // A hidden control is the program's scratch store, never shown: it
    // must not take a label from the control it lies under.
    if (HasCaption(c) || (c.flags & kHidden)) return -1;
    switch (c.kind) {
        case ControlKind::Edit:
        case ControlKind::DropDown:
        case ControlKind::DropDownList:
        case ControlKind::ListBox: {
            // The nearest label before it in the template that lies to its
            // left on the same rows or above it in the same columns.
            const int height = ClosedHeight(c);
            for (int i = index - 1; i >= 0; --i) {
                const ControlTemplate& l = controls[i];
                if (!IsLabel(l)) continue;
                const bool left = l.x + l.cx <= c.x + 1 && Overlap(l.y, l.cy, c.y, height);
                const bool above = l.y + l.cy <= c.y + 1 && Overlap(l.x, l.cx, c.x, c.cx);
                if (left || above) return i;
            }
            return -1;
        }
        case ControlKind::GroupBox: {
            // Its caption is the label that follows it, laid on its top edge.
            if (index + 1 >= int(controls.size())) return -1;
            const ControlTemplate& l = controls[index + 1];
            const bool onTopEdge = std::abs(l.y - c.y) <= 3 && l.x >= c.x && l.x < c.x + c.cx;
            return IsLabel(l) && onTopEdge ? index + 1 : -1;
        }
        case ControlKind::Icon: {
            // The first label to its right on the same rows.
            for (int i = index + 1; i < int(controls.size()); ++i) {
                const ControlTemplate& l = controls[i];
                if (IsLabel(l) && l.x >= c.x + c.cx && Overlap(l.y, l.cy, c.y, c.cy)) return i;
            }
            return -1;
        }
        default: return -1;
    }
}

void LinkControlLabels(const DialogTemplate& t, const std::vector<QWidget*>& made) {
    const int count = std::min(int(t.controls.size()), int(made.size()));
    for (int i = 0; i < count; ++i) {
        const int labelIndex = NamingLabel(t, i);
        if (labelIndex < 0 || labelIndex >= count) continue;
        auto* label = qobject_cast<QLabel*>(made[labelIndex]);
        QWidget* control = made[i];
        if (!label || !control) continue;
        if (t.controls[i].kind == ControlKind::Icon) {
            // A picture is named, not labelled: Qt reads no buddy for it.
            control->setAccessibleName(label->text());
            continue;
        }
        label->setBuddy(control);
        // An editable combo's text field takes the keyboard focus, and a
        // screen reader announces it on its own.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(label->text());
    }
}
