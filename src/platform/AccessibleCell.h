// SPDX-License-Identifier: MIT
// A part of a window that the window paints itself (a caption cell, a link
// drawn in the frame) made known to assistive technologies: an invisible
// child widget laid over the part, which a screen reader finds as a button
// or a link with a name and presses through its press action.
//
// It paints nothing, lets every mouse event through to the window beneath
// (which keeps all its own hover and click handling) and never takes the
// keyboard focus, so nothing a sighted or keyboard user meets changes.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <functional>

class AccessibleCell : public QWidget {
    Q_OBJECT
public:
    // `name` is asked each time a reader wants the name, so that it follows
    // the text it is taken from; `press` does what a click on the part does.
    AccessibleCell(QWidget* parent, QAccessible::Role role, std::function<QString()> name, std::function<void()> press);

    QAccessible::Role Role() const { return m_role; }
    QString Name() const { return m_name ? m_name() : QString(); }
    void Press() const {
        if (m_press) m_press();
    }
    // Lays the cell over `area` (parent coordinates); an empty area hides it,
    // as the part is not shown then.
    void Place(const QRect& area);

private:
    QAccessible::Role m_role;
    std::function<QString()> m_name;
    std::function<void()> m_press;
};

// The accessible interface of an AccessibleCell (for the accessibility
// factory, ControlAccessibility.cpp).
QAccessibleInterface* MakeAccessibleCellInterface(QWidget* cell);
