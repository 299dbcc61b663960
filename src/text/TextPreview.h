// SPDX-License-Identifier: MIT
// The text dialog's preview: what its paint handler puts on the off-screen
// surface of the client area before copying it to the window.
#pragma once

#include "image/Geometry.h"
#include "image/Picture.h"
#include "platform/Surface.h"
#include "text/TextOptions.h"

// Grey (80, 80, 80) over the whole surface, `framed` drawn into `preview`,
// the text at cell height size x 4 with its box's corner at `textAt` (client
// pixels), then everything outside `preview` grey again, so that text moved
// beyond the preview disappears. A null or empty `framed` leaves the preview
// grey under the text.
void PaintTextPreview(Surface& client, const CPicture* framed, const Rect& preview, Point textAt,
                      const TextOptions& options);

// The grey of the preview's surroundings.
inline QColor TextPreviewBackground() { return QColor(80, 80, 80); }
