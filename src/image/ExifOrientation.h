// SPDX-License-Identifier: MIT
// The orientation a camera records in a JPEG's EXIF data, and the turn or
// mirror that stands such a picture upright.
#pragma once

#include <cstddef>
#include <cstdint>

class CPicture;

// The orientation recorded in EXIF data (a JPEG's APP1 segment, starting
// with "Exif\0\0"), 1 to 8 (1: stored upright); 1 when the data holds no
// orientation or an invalid one. The JPEG reader records it in the picture
// (GetExifOrientation) from the bytes it decodes, so that the file is never
// opened a second time and its name plays no part.
int ExifOrientationOf(const uint8_t* bytes, size_t size);

// Turns and mirrors `picture`, stored with EXIF orientation `orientation`, so
// that it shows upright. Orientation 1 and values outside 1..8 leave it as it
// is. False when a turn could not be made (the picture is then unchanged).
bool AutoOrient(CPicture& picture, int orientation);
