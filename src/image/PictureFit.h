// SPDX-License-Identifier: MIT
// Loading a picture straight at the size it is going to be shown at.
#pragma once

#include <cstdint>

class CPicture;

// The size a picture of width x height is to be resampled to, nearest pixel
// (Resample mode 1); false keeps the picture as it is.
using ResampleRule = bool (*)(uint32_t width, uint32_t height, int32_t& newWidth, int32_t& newHeight);

// Gives exactly what Load(path, type) followed by Resample(newWidth,
// newHeight, ResampleMode::kNearest) gives, the rule choosing the size. JPEG files are resampled
// while they are decoded, row by row, so the full-size picture is never held:
// a 192-megapixel photo costs its fitted size plus one row. The other
// formats, and any JPEG the row-by-row path does not take, load in full
// first.
//
// A non-zero draftSide is for display pictures such as thumbnails: a JPEG
// may then be decoded at a reduced scale whose longer side is at least
// draftSide before it is resampled, which gives a picture of the same size
// that is as good to look at but not the same bytes.
bool LoadResampled(CPicture& picture, const char* path, uint32_t type, ResampleRule rule, uint32_t draftSide = 0);

// Loads `path` standing upright by the EXIF orientation its own bytes record
// (whatever its name, and from a pipe or device as from a file), resampled to
// the size `rule` gives for the upright picture: exactly Load, AutoOrient by
// the recorded orientation, then Resample(newWidth, newHeight, 1). The input
// is opened once and, when it cannot seek, read once; a JPEG is resampled
// while it is decoded and only the reduced picture is turned. draftSide is
// as for LoadResampled, and a HEIF photo then gives the smallest of its own
// thumbnails that is at least that large, when it has one. The picture
// records orientation 1.
bool LoadUpright(CPicture& picture, const char* path, uint32_t type, ResampleRule rule, uint32_t draftSide = 0);
