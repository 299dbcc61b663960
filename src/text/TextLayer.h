// SPDX-License-Identifier: MIT
// The text itself, drawn the same way by the preview and by the rendering
// into the picture; the caller applies the scale through the start point and
// the cell height.
#pragma once

#include "image/Geometry.h"
#include "platform/Surface.h"
#include "text/TextOptions.h"

// Draws options.text (its vertical form when options.vertical) with the
// first line's cell starting at `start`: further lines one cell lower at the
// same left edge, each turned counter-clockwise by options.angle about its
// own start. Outline text is a 1-pixel stroke in the text colour around the
// glyphs (underline and strike-out included), filled with the fill colour
// unless the fill position is 0; other text is solid in the text colour and
// the fill colour plays no part. Nothing is clipped but the surface's own
// clipping box. An empty text draws nothing. The surface's font, text
// colour, background mode and pen and brush colours are put back afterwards.
void DrawTextLayer(Surface& surface, Point start, const TextOptions& options, int cellHeight);
