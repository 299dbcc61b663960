// The orientation a camera records in a JPEG's EXIF data, and the turn or
// mirror that stands such a picture upright.
#pragma once

#include <string>

class CPicture;

// The EXIF orientation of the file at `path`, 1 to 8 (1: stored upright);
// 1 when the file has no EXIF data, no orientation or an invalid one.
int ReadExifOrientation(const std::string& path);

// Turns and mirrors `picture`, stored with EXIF orientation `orientation`, so
// that it shows upright. Orientation 1 and values outside 1..8 leave it as it
// is. False when a turn could not be made (the picture is then unchanged).
bool AutoOrient(CPicture& picture, int orientation);
