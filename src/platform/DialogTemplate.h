// SPDX-License-Identifier: MIT
// Dialog templates: every control of a dialog with its kind, text, id and
// place in dialog units, kept as data beside the dialog that uses it. The
// dialog base class builds its widgets from them (TemplateDialog.h).
#pragma once

#include <cstdint>
#include <vector>

#include "image/Geometry.h"

// Control ids with a meaning of their own.
constexpr int IDC_STATIC = -1;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

enum class ControlKind {
    GroupBox,  // frame only; lets mouse input through to the dialog
    Static,    // text label; lets mouse input through unless kNotify
    Icon,      // picture of icon resource `resource`
    PushButton,
    DefPushButton,  // the button Enter presses
    AutoRadio,      // radio button; kGroup starts a new exclusive group
    AutoCheck,
    Edit,          // single-line edit
    DropDownList,  // combo box whose text is only chosen from the list
    DropDown,      // combo box with an editable text field
    ListBox,
};

// Style flags of a control.
enum ControlFlag : uint32_t {
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kGroup = 1u << 2,              // starts a group (radio groups)
    kDigitsOnly = 1u << 3,         // edit (or an editable combo's edit): only 0-9 can be typed
    kNotify = 1u << 4,             // static: a click reaches the dialog as a command
    kSorted = 1u << 5,             // combo / list box keeps its entries sorted
    kOwnerDrawVariable = 1u << 6,  // combo: the program draws the list entries
    kVScroll = 1u << 7,
    kAutoHScroll = 1u << 8,
    kLink = 1u << 9,  // static: a link, reached by Tab and clicked by Enter or Space
};

struct ControlTemplate {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Static;
    const char* text = "";             // UTF-8
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint32_t flags = 0;
    int resource = 0;  // Icon: the icon resource number
};

struct DialogTemplate {
    int id = 0;
    const char* caption = "";  // UTF-8
    int cx = 0, cy = 0;        // client size, dialog units
    const char* fontFace = "";
    int pointSize = 9;
    std::vector<ControlTemplate> controls;
};

// Dialog unit to pixels. The templates' fonts at 96 dpi give 1.5 pixels per
// unit in both directions, and the platform rounds each of left, top, width
// and height on its own, halves upward (its MulDiv rounding). So a control's
// right edge is round(x * 1.5) + round(cx * 1.5), which may differ by one from
// round((x + cx) * 1.5).
int DluToPixels(int units);
Rect DluRectToPixels(int x, int y, int cx, int cy);
inline Rect ControlRectPixels(const ControlTemplate& c) { return DluRectToPixels(c.x, c.y, c.cx, c.cy); }
// Client size of a dialog in pixels (width and height converted separately).
int DialogClientWidth(const DialogTemplate& t);
int DialogClientHeight(const DialogTemplate& t);

const ControlTemplate* FindControlTemplate(const DialogTemplate& t, int controlId);
