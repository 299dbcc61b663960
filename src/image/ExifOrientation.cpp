// SPDX-License-Identifier: MIT
#include "image/ExifOrientation.h"

#include <climits>

#include <libexif/exif-data.h>

#include "image/Picture.h"

int ExifOrientationOf(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size == 0 || size > UINT_MAX) return 1;
    ExifData* data = exif_data_new_from_data(bytes, static_cast<unsigned int>(size));
    if (!data) return 1;
    int orientation = 1;
    if (ExifEntry* entry = exif_data_get_entry(data, EXIF_TAG_ORIENTATION)) {
        if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1) {
            const int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
            if (value >= 1 && value <= 8) orientation = value;
        }
    }
    exif_data_unref(data);
    return orientation;
}

bool AutoOrient(CPicture& picture, int orientation) {
    // The stored picture's first row is the upright picture's top (1-4) or
    // left column (5-8); a quarter turn clockwise followed by a mirror or a
    // flip gives the two transposes.
    switch (orientation) {
        case 2: return picture.Mirror();
        case 3: return picture.Mirror() && picture.Flip();
        case 4: return picture.Flip();
        case 5: return picture.RotateRight() && picture.Mirror();
        case 6: return picture.RotateRight();
        case 7: return picture.RotateRight() && picture.Flip();
        case 8: return picture.RotateLeft();
        default: return true;
    }
}
