// SPDX-License-Identifier: MIT
#include "gallery/FileType.h"

#include "image/PictureFileName.h"
#include "image/PictureTypes.h"

std::string GetFileType(const std::string& path) {
    switch (ReadFormatForName(path)) {
        case kFormatJpeg: return "JPG";
        case kFormatBmp: return "BMP";
        case kFormatPng: return "PNG";
        case kFormatHeif:
        case kFormatWebp: {
            // The read-only formats go by the very extension the rule
            // matched (HEIC, HEIF, AVIF or WEBP), in capitals.
            std::string type = path.substr(path.rfind('.') + 1);
            for (char& c : type)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            return type;
        }
        default: return "ERR";
    }
}
