// SPDX-License-Identifier: MIT
// The one font description of the text tool, shared by the preview and the
// rendering so that both draw the same glyphs.
#pragma once

#include "platform/Surface.h"
#include "text/TextOptions.h"

// The tallest cell a text font gets, taller than any picture the editor
// opens; the platform's font sizing works with squares of the height, which
// must stay within an int.
constexpr int kMaxTextCellHeight = 32767;

// Cell height of a size at scale 1 (the preview): size x 4 pixels, kept
// within +-kMaxTextCellHeight.
int TextCellHeight(int size);

// The logical font: the given cell height (positive: ascent + descent),
// the face's own width, escapement angle x 10, italic, underline,
// strike-out and face from the options. Weight, pitch and orientation come
// from DefaultLogFont(), the same for every surface. A cell height of 0
// lets the platform choose its default height; one beyond
// +-kMaxTextCellHeight is cut to it.
LogFont BuildTextFont(const TextOptions& options, int cellHeight);
