#include "gallery/FileType.h"

#include <cctype>

std::string GetFileType(const std::string& path) {
    // In UTF-8 a '.' byte never occurs inside a multi-byte character, so the
    // last '.' byte is the last dot character.
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? path : path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == "JPG" || ext == "JPEG") return "JPG";
    if (ext == "BMP") return "BMP";
    return "ERR";
}
