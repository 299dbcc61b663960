// SPDX-License-Identifier: MIT
// The decoration list: no decoration, a GIF of the user's, three ornaments
// and five border styles in all seventeen screen sizes, with the resource
// numbers of the built-in pictures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "image/Picture.h"
#include "image/decorations/BorderStyles.h"

struct BorderListEntry {
    std::string text;  // e.g. "边框一  101×80"
    std::string data;  // resource number as decimal text, empty for the first two
};

// The built-in pictures: five border styles, each in the seventeen sizes
// below, and three ornaments.
constexpr int kBorderSizeCount = 17;
struct BorderSize {
    int width;
    int height;
    const char* text;  // "101×80"
};
extern const BorderSize kBorderSizes[kBorderSizeCount];
extern const char* const kBorderStyles[kBorderStyleCount];  // "边框一" ...
// The resource number of a style (0..4) in a size (index into kBorderSizes).
int BuiltInBorderNumber(int style, int size);
struct Ornament {
    int number;
    int width;
    int height;
    const char* text;  // "框饰1" ...
};
extern const Ornament kOrnaments[3];

constexpr const char* kNoDecoration = "无装饰";
constexpr const char* kCustomDecoration = "自定义框饰";
constexpr int kBorderListSize = 90;

// The 90 entries in list order; the same whatever the screen size.
const std::vector<BorderListEntry>& BorderList();

// The entry whose text is `text`, or null.
const BorderListEntry* FindBorderEntry(const std::string& text);

// Decodes a built-in decoration's bytes (embedded in the program) as a GIF,
// straight from memory: no file is written, so runs side by side cannot
// swap decorations. Null for no bytes; a picture without pixels, carrying
// the reader's message, when they do not decode.
std::unique_ptr<CPicture> LoadBuiltInBorder(const std::vector<uint8_t>& bytes);
