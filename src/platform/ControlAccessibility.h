// SPDX-License-Identifier: MIT
// What assistive technologies (a screen reader, through the desktop's
// accessibility bus) learn about a template dialog's controls: the role each
// acts as and the name it goes by.
//
// Names come from the captions the dialog already shows, read from the
// widgets when asked, so that they always match what is on the screen (a
// translated caption included): a control with a caption of its own is
// named by it; an edit, combo box or list box is named by the label beside
// it, which becomes its buddy (the "labelled by" relation); a group box by
// the caption laid on its top edge; an icon by the caption beside it.
#pragma once

#include <vector>

#include "platform/DialogTemplate.h"

class QWidget;

// Makes the template's own widget classes known to Qt's accessibility: the
// radios are radio buttons (their exclusive group is a QButtonGroup, which
// Qt's own interface does not see, so it would call them check boxes), a
// combo box is named by its label rather than by its current entry, and a
// group frame is a grouping, a label with the link style is a link that
// clicks when pressed, and an AccessibleCell (a painted part of the window)
// is what it says it is. Idempotent; called when a dialog is made.
void InstallControlAccessibility();

// Ties every shown control of `t` with no caption of its own to the label
// that names it. `made` holds the widgets in template order (one per
// control, labels included).
void LinkControlLabels(const DialogTemplate& t, const std::vector<QWidget*>& made);

// The label `t.controls[index]` is named by, as an index into t.controls;
// -1 when the control has a caption of its own or no label names it.
int NamingLabel(const DialogTemplate& t, int index);
