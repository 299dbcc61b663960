// SPDX-License-Identifier: MIT
#include "platform/AccessibleCell.h"

#include <QAccessibleWidget>

namespace {

// Presents an invisible widget to assistive technologies as an element with a role, a name and a
// press action. The interface keeps no copy of the name or callback but asks the widget it wraps.
// The widget starts hidden and shows only while it is placed over a non-empty area.
class CellAccessible : public QAccessibleWidget {
public:
    explicit CellAccessible(AccessibleCell* cell) : QAccessibleWidget(cell, cell->Role()) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Cell()->Name();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Clickable, though never focusable: the window's keys reach it.
        s.focusable = false;
        if (Cell()->Role() == QAccessible::Link) s.linked = true;
        return s;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << pressAction();
        return names;
    }
    void doAction(const QString& action) override {
        // Enabled is tested again here, as it may have changed since the action was listed.
        if (action == pressAction() && widget()->isEnabled()) Cell()->Press();
    }

private:
    AccessibleCell* Cell() const { return static_cast<AccessibleCell*>(object()); }
};

}  // namespace

AccessibleCell::AccessibleCell(QWidget* parent, QAccessible::Role role, std::function<QString()> name,
                               std::function<void()> press)
    : QWidget(parent), m_role(role), m_name(std::move(name)), m_press(std::move(press)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void AccessibleCell::Place(const QRect& area) {
    if (area.isEmpty()) {
        hide();
        return;
    }
    if (geometry() != area) setGeometry(area);
    // isHidden reads the cell's own flag, so a cell whose window is not yet shown does not count
    // as hidden.
    if (isHidden()) show();
}

QAccessibleInterface* MakeAccessibleCellInterface(QWidget* cell) {
    // The cast is unchecked: the widget passed must be an AccessibleCell.
    return new CellAccessible(static_cast<AccessibleCell*>(cell));
}
