// SPDX-License-Identifier: MIT
#include "platform/DialogTemplate.h"

// Converts dialog units to pixels and looks up controls by id in a linear search.
int DluToPixels(int units) {
    // round_half_up(units * 3 / 2) for either sign, as MulDiv rounds.
    const int twice = units * 3;
    // Division truncates toward zero, so negatives are rounded by magnitude: 5 gives 16 / 2 = 8,
    // -5 gives -8.
    return twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
}

Rect DluRectToPixels(int x, int y, int cx, int cy) {
    return Rect::FromSize(DluToPixels(x), DluToPixels(y), DluToPixels(cx), DluToPixels(cy));
}

int DialogClientWidth(const DialogTemplate& t) { return DluToPixels(t.cx); }
int DialogClientHeight(const DialogTemplate& t) { return DluToPixels(t.cy); }

const ControlTemplate* FindControlTemplate(const DialogTemplate& t, int controlId) {
    // The default id, so it singles out no control.
    if (controlId == IDC_STATIC) return nullptr;
    for (const auto& c : t.controls)
        if (c.id == controlId) return &c;
    return nullptr;
}
