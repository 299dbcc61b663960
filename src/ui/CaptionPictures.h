// SPDX-License-Identifier: MIT
// The small pictures of the skinned caption (numbers 250-255) and the
// window icon (number 128), drawn by the program itself.
#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

namespace skin {

// Caption picture `number` (250-255), 16 x 16, RGB32, on the frame colour
// 65,65,65:
//   250 close, pointer over:     bright cross (255,255,255)
//   251 close, normal:           mid-grey cross (160,160,160)
//   252 About, pointer over:     white question mark
//   253 About, normal:           grey question mark (160,160,160)
//   254 minimise, pointer over:  white bar on row 11, columns 0-13
//   255 minimise, normal:        white bar on row 12, columns 2-13
// Any other number gives a null image.
QImage CaptionPicture(int number);

// The window icon, a phone showing a wallpaper, drawn for `size` pixels
// (16, 32 and 64 are tuned; other sizes are scaled drawings). ARGB32.
QImage AppIconImage(int size);

// Paints that drawing for `size` pixels onto any device, from its top-left
// corner (an SVG generator gives the scalable icon).
void PaintAppIcon(QPainter& p, int size);

// QIcon holding the 16, 32 and 64 pixel drawings.
QIcon AppIcon();

}  // namespace skin
