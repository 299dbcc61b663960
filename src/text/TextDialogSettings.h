// SPDX-License-Identifier: MIT
// What the text dialog's controls held when 确 定 was pressed. The editor
// keeps the last confirmed settings while it runs, and the next opening of
// the dialog starts from them instead of the defaults (nothing is stored
// across runs).
#pragma once

#include <QString>

#include "image/Geometry.h"

struct TextDialogSettings {
    QString text;
    bool vertical = false;
    QString face;    // the face list's selected entry; empty: none
    QString size;    // the size box's text, typed or picked
    QString angle;   // the angle field's text
    int colour = 0;  // position in the text-colour list
    bool outline = false;
    int fill = 0;  // position in the fill list
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Point offset;  // the text box's corner from the preview's top-left corner
};
