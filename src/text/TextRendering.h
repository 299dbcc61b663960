// SPDX-License-Identifier: MIT
// Writing the text into the full picture at the picture's own resolution,
// in the place and the look the preview showed.
#pragma once

#include "image/Geometry.h"
#include "image/Picture.h"
#include "text/TextOptions.h"

// Picture pixels per preview pixel: the framed area's height over the
// preview's, kept in single precision. Only the vertical ratio is used, for
// both axes.
float TextScale(int cropHeight, int previewHeight);

// A preview length in picture pixels: v x s, truncated toward zero. The
// product is taken exactly (the float s widened), not rounded to float first.
int ScaleToPicture(int v, float s);

// Draws the text into `picture`.
//   crop         the framed area in picture pixels (left, top, right,
//                bottom; rows counted from the top), as computed from the
//                editor's frame and zoom, not clamped to the picture.
//   textOffset   the text box's corner relative to the preview's top-left
//                corner, in preview pixels.
//   previewHeight  the preview's height in pixels (the frame's).
// The framed area is drawn over black on an off-screen surface, the text is
// drawn on it with the cell height and offset scaled by TextScale, and the
// pixels the text changed are written back: a palette picture the text
// changed becomes true colour first (its transparent index and alpha kept;
// should the memory for it be missing, the text takes the nearest palette
// entries), the alpha channel is not touched, pixels outside the
// picture are skipped, and pixels the text did not reach stay exactly as
// they were (transparent and half-transparent ones included). An empty
// crop, a preview height <= 0 or a surface too large to allocate changes
// nothing.
void RenderText(CPicture& picture, const Rect& crop, Point textOffset, int previewHeight, const TextOptions& options);

// Whether the text shows in a preview of width x height pixels (the frame
// as drawn in the editor's window) with its box's corner at `textAt` from
// the preview's corner: some pixel at least half covered by the letters.
// An empty text, or one of blanks only, counts as showing: it has nothing
// to draw anywhere.
bool TextShowsInPreview(int width, int height, Point textAt, const TextOptions& options);
