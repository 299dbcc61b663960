// SPDX-License-Identifier: MIT
#include "image/TrueColour.h"

#include "image/Picture.h"

// Rebuilds the picture pixel by pixel from looked-up colours; `out` is emptied before `source` is
// read, so the two must be different objects.
bool TrueColourCopy(const CPicture& source, CPicture& out) {
    out.Destroy();
    out.CopyInfo(source);
    if (!out.Create(source.GetWidth(), source.GetHeight(), 24, source.GetType())) return false;
    if (source.TransparentIndex() != -1) out.SetTransparentColor(source.TransparentColor());
    if (source.HasAlpha()) {
        out.AlphaCopy(source);
        // A missing channel after the copy is the sign of failure, so no half-made picture is
        // left.
        if (!out.HasAlpha()) {
            out.Destroy();
            return false;
        }
    }
    for (uint32_t y = 0; y < source.GetHeight(); ++y)
        for (uint32_t x = 0; x < source.GetWidth(); ++x) out.SetPixelColor(x, y, source.GetPixelColor(x, y, false));
    return true;
}
