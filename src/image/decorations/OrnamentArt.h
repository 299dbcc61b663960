// SPDX-License-Identifier: MIT
// The three ornaments' artwork, each drawn at its one size.
#pragma once

#include "image/decorations/SampleCanvas.h"

namespace decoration {

// 256: a red ribbon banner with folded tails and a small heart.
void DrawRibbon(Canvas& cv);
// 257: a pair of hearts with a star and sparkles.
void DrawHearts(Canvas& cv);
// 258: a spray of flowers growing from the bottom-left corner.
void DrawSpray(Canvas& cv);

}  // namespace decoration
