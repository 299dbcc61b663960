// SPDX-License-Identifier: MIT
// A decoration drawn into a palette picture, the way the decorations are
// stored: index 0 transparent, the others the colours drawn.
#pragma once

#include <functional>

#include "image/Picture.h"
#include "image/decorations/SampleCanvas.h"

namespace decoration {

using Drawing = std::function<void(Canvas&)>;

// Makes `pic` a width x height palette picture of `bits` bits (4 or 8) of
// what `drawing` draws: its opaque pixels in the nearest of up to 15 or 255
// colours, the others in the transparent entry 0. The drawing is run once
// for each band of rows (see SampleCanvas.h), or once over the whole picture
// with every sample looked at when `exhaustive`. False, with the reason in
// the picture's last error, when the picture cannot be made.
bool DrawPicture(int width, int height, int bits, const Drawing& drawing, CPicture& pic, bool exhaustive = false);

}  // namespace decoration
