// SPDX-License-Identifier: MIT
#include "image/PictureFileName.h"

#include <string>

#include "image/PictureTypes.h"

namespace {

std::string UpperExtension(std::string_view path) {
    // In UTF-8 a '.' byte never occurs inside a multi-byte character, so the
    // last '.' byte is the last dot character.
    const size_t dot = path.rfind('.');
    std::string ext(dot == std::string_view::npos ? path : path.substr(dot + 1));
    // ASCII only: a locale's upper-casing could turn other letters into
    // these.
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

}  // namespace

uint32_t PictureFormatForName(std::string_view path) {
    const std::string ext = UpperExtension(path);
    if (ext == "JPG" || ext == "JPEG") return kFormatJpeg;
    if (ext == "BMP") return kFormatBmp;
    if (ext == "PNG") return kFormatPng;
    return kFormatNone;
}

uint32_t ReadFormatForName(std::string_view path) {
    const std::string ext = UpperExtension(path);
    if (ext == "HEIC" || ext == "HEIF" || ext == "AVIF") return kFormatHeif;
    if (ext == "WEBP") return kFormatWebp;
    return PictureFormatForName(path);
}

const char* ExtensionForFormat(uint32_t format) {
    switch (format) {
        case kFormatJpeg: return "jpg";
        case kFormatBmp: return "bmp";
        case kFormatPng: return "png";
        default: return "";
    }
}
