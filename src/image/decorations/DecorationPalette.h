// SPDX-License-Identifier: MIT
// A drawn canvas as a palette picture, the way the decorations are stored:
// index 0 transparent, the others the colours drawn, chosen by median cut.
#pragma once

#include "image/Picture.h"
#include "image/decorations/SampleCanvas.h"

namespace decoration {

// Makes `pic` a `bpp`-bit (4 or 8) palette picture of the canvas: its
// opaque pixels in the nearest of up to 15 or 255 colours, the others in
// the transparent entry 0. False when the picture cannot be made.
bool ToPicture(const Canvas& cv, int bpp, CPicture& pic);

}  // namespace decoration
