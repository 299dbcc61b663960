// SPDX-License-Identifier: MIT
// The decoration list: no decoration, a GIF of the user's, three ornaments
// and the five border styles. At the seventeen preset screen sizes the list
// offers each style in all seventeen sizes, as built-in pictures found by
// resource number; at any other size it offers each style at that size,
// drawn when chosen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/Picture.h"
#include "image/TranslationMark.h"
#include "image/decorations/BorderStyles.h"

struct BorderListEntry {
    std::string text;  // e.g. "边框一  101×80"
    std::string data;  // resource number as decimal text; empty for the first two and a drawn style
    int style = -1;    // a border style (0..4), or -1 for the others
    int width = 0;     // the size a border style is for
    int height = 0;
    // A border style drawn at run time: there is no built-in picture of it.
    bool Drawn() const { return style >= 0 && data.empty(); }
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

constexpr const char* kNoDecoration = VEXLOR_TR_NOOP("Vexlor", "无装饰");
constexpr const char* kCustomDecoration = VEXLOR_TR_NOOP("Vexlor", "自定义框饰");
constexpr int kBorderListSize = 90;

// The 90 entries of the preset sizes in list order.
const std::vector<BorderListEntry>& BorderList();

// The entry of those 90 whose text is `text`, or null.
const BorderListEntry* FindBorderEntry(const std::string& text);

// The list offered at a width x height screen: the 90 entries at a preset
// size; at any other size 无装饰, 自定义框饰, the three ornaments and the five
// styles at that size ("边框一  1080×2400", drawn when chosen).
std::vector<BorderListEntry> BorderListFor(int width, int height);

// The entry of BorderListFor(width, height) whose text is `text`.
std::optional<BorderListEntry> FindBorderEntryFor(int width, int height, const std::string& text);

// Style `style` at width x height: the built-in picture's entry at a preset
// size, otherwise the drawn style's.
BorderListEntry BorderStyleEntry(int style, int width, int height);

// The style a name stands for: "边框二" (no size) is 1; -1 for any other text.
int BorderStyleNamed(const std::string& name);

// The style a border entry's text names, with its size: "边框二  1080×2400"
// is style 1 at 1080 x 2400, at any size from 1 to 16384 a side. Empty for
// a text of any other form.
std::optional<BorderListEntry> ParseBorderStyleText(const std::string& text);

// The picture of a border style entry: the built-in picture decoded from
// the program's own resources, or the style drawn at the entry's size. A
// picture without pixels, carrying the reason, when it cannot be had; null
// for an entry that is no border style.
std::unique_ptr<CPicture> BorderStylePicture(const BorderListEntry& entry);

// The border styles the window has drawn at its screen size, each drawn
// once: choosing a style again, or choosing it back after another, gives
// the picture kept. The pictures are let go when a style is asked for at
// another size (the screen size was changed).
class DrawnBorders {
public:
    // The picture of a border style entry, as BorderStylePicture gives it:
    // a copy of the one kept when the style was drawn at this size before.
    // Built-in pictures (decoded, not drawn) and pictures that could not be
    // drawn are not kept.
    std::unique_ptr<CPicture> Picture(const BorderListEntry& entry);
    // How many pictures have been drawn.
    int Drawings() const { return m_drawings; }

private:
    int m_width = 0, m_height = 0;
    std::unique_ptr<CPicture> m_kept[kBorderStyleCount];
    int m_drawings = 0;
};

// Decodes a built-in decoration's bytes (embedded in the program) as a GIF,
// straight from memory: no file is written, so runs side by side cannot
// swap decorations. Null for no bytes; a picture without pixels, carrying
// the reader's message, when they do not decode.
std::unique_ptr<CPicture> LoadBuiltInBorder(const std::vector<uint8_t>& bytes);
