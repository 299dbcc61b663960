// SPDX-License-Identifier: MIT
#include "gallery/FileType.h"

#include "image/PictureFileName.h"
#include "image/PictureTypes.h"

std::string GetFileType(const std::string& path) {
    switch (PictureFormatForName(path)) {
        case kFormatJpeg: return "JPG";
        case kFormatBmp: return "BMP";
        case kFormatPng: return "PNG";
        default: return "ERR";
    }
}
