// SPDX-License-Identifier: MIT
// The five border styles, drawn at any picture size: a double gold line, a
// film strip, a lace edge, a soft mat and a garland. Each lies along the
// picture's edges and leaves the middle to the photo.
#pragma once

#include <memory>

#include "image/Picture.h"
#include "image/decorations/SampleCanvas.h"

constexpr int kBorderStyleCount = 5;

namespace decoration {

// Draws style `style` (0 to 4) over the whole canvas.
void DrawBorderStyle(int style, Canvas& cv);

// The depth a style is stored at: the gold line needs 16 colours, the
// others 256.
int BorderStyleBits(int style);

}  // namespace decoration

// Style `style` (0 to 4) drawn at width x height as a palette picture whose
// index 0 is transparent. A picture without pixels, saying why in its last
// error, when it cannot be made.
std::unique_ptr<CPicture> DrawBorderPicture(int style, int width, int height);
