// The one font description of the text tool, shared by the preview and the
// rendering so that both draw the same glyphs.
#pragma once

#include "platform/Surface.h"
#include "text/TextOptions.h"

// Cell height of a size at scale 1 (the preview): size x 4 pixels.
inline int TextCellHeight(int size) { return size * 4; }

// The logical font: the given cell height (positive: ascent + descent),
// the face's own width, escapement angle x 10, italic, underline,
// strike-out and face from the options. Weight, pitch and orientation come
// from DefaultLogFont(), the same for every surface. A cell height of 0
// lets the platform choose its default height.
LogFont BuildTextFont(const TextOptions& options, int cellHeight);
