// SPDX-License-Identifier: MIT
// A decoration drawn into a palette picture, the way the decorations are
// stored: index 0 transparent, the others the colours drawn.
#pragma once

#include <functional>

#include "image/Picture.h"
#include "image/decorations/SampleCanvas.h"

namespace decoration {

using Drawing = std::function<void(Canvas&)>;

// Samples per pixel along each axis for a width x height picture: 4 x 4
// up to the built-in sizes and a little beyond, 2 x 2 from a shorter side
// of kFineSamplingBelow. At a phone's screen size a pixel is too small to be
// seen on its own, and 2 x 2 samples still give the hard edge towards the
// photo and the blended colours inside the artwork, at a quarter of the
// work (4 x 4 there took up to 1.6 s a border).
constexpr int kFineSamplingBelow = 480;
int SamplesPerPixelAt(int width, int height);

// Makes `pic` a width x height palette picture of `bits` bits (4 or 8) of
// what `drawing` draws: its opaque pixels in the nearest of up to 15 or 255
// colours, the others in the transparent entry 0. The drawing is run once
// for each band of rows (see SampleCanvas.h), or once over the whole picture
// with every sample looked at when `exhaustive`. False, with the reason in
// the picture's last error, when the picture cannot be made.
bool DrawPicture(int width, int height, int bits, const Drawing& drawing, CPicture& pic, bool exhaustive = false);

}  // namespace decoration
