// Classifies a picture path by its extension: "JPG", "BMP" or "ERR".
#pragma once

#include <string>

// The text after the last "." of the whole path (the whole path when it has
// no dot), upper-cased: JPG and JPEG give "JPG", BMP gives "BMP", anything
// else "ERR". Only names are looked at, never contents.
std::string GetFileType(const std::string& path);
