// SPDX-License-Identifier: MIT
// Resampling a region of a picture, given with fractional edges, to another
// size: what a wallpaper larger than its frame is made with. Each side is
// resampled on its own. Where a side shrinks or keeps its scale, each
// destination pixel is a Lanczos-3 weighted sum of the source pixels around
// its centre, the filter stretched to the destination pixel's width (a
// reducing filter: detail finer than the new pixels is left out instead of
// aliasing, and what the new pixels can hold stays sharp). Where it grows,
// bilinear interpolation (an enlargement is smooth, never blocky, and does
// not ring). A scale of exactly one at whole pixel edges copies the pixels
// unchanged.
#pragma once

#include <cstdint>

#include "image/Picture.h"

// A region of a picture in pixels, rows counted from the top; the right and
// bottom edges are excluded. Edges may lie between pixels, and outside the
// picture, where the edge pixels repeat.
struct PictureRegion {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
};

// Makes `out` a width x height 24-bit picture of `region` of `source` (any
// bit depth; palette pictures by their colours, alpha left out). False, with
// `out`'s message, when the picture limit refuses the size or there is
// nothing to sample.
bool ResampleRegion(const CPicture& source, const PictureRegion& region, int32_t width, int32_t height, CPicture& out);
