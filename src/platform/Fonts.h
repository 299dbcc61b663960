// SPDX-License-Identifier: MIT
// Fonts as the platform's logical fonts describe them, and the one rule that
// sizes a font to a character cell: the dialogs, the surface's text and the
// skin's caption all go through here.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A font description as the platform's logical fonts give it.
//   height > 0: the character cell height (ascent + descent, internal
//               leading included); < 0: the em height; 0: the default height.
//   escapement: tenths of a degree, counter-clockwise on screen.
struct LogFont {
    int height = 0;
    int width = 0;  // 0: the face's own proportions
    int escapement = 0;
    int orientation = 0;
    int weight = 400;  // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;  // ask for a monospaced face when the face is unknown
    QString faceName;         // empty: the default face
};

// Height a LogFont with height 0 gets, and the surface's default font (the
// font a fresh surface draws with; the text tool copies its other attributes).
constexpr int kDefaultFontHeight = 16;
LogFont DefaultLogFont();

// The largest pixel size at which `font` has a cell (QFontMetricsF::height(),
// ascent + descent) of at most `cellHeight` pixels; at least 1.
int PixelSizeForCellHeight(QFont font, int cellHeight);

// The QFont for a logical font, sized by the cell-height rule
// (PixelSizeForCellHeight) for height h > 0.
// Escapement is not part of a QFont; the drawing functions rotate for it.
QFont MakeFont(const LogFont& lf);

// The font of a dialog's template on a display of `devicePixelRatio`:
// MakeFont, except that the Song face is drawn from its hand-drawn bitmaps
// at the small device sizes that have them.
QFont MakeDialogFont(const LogFont& lf, qreal devicePixelRatio = 1);

// Face families tried, in order, when a face is missing (CJK-capable faces).
QStringList FallbackFamilies(bool fixedPitch);
