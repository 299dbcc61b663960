// SPDX-License-Identifier: MIT
#include "session/Decorations.h"

#include <cstdlib>
#include <cstring>

#include "image/TranslationMark.h"
#include "resources/Resources.h"

// Builds the list of decorations, finds its entries by text or by style and size, and turns a
// border entry into a picture. The preset list is built once and shared; BorderStyleEntry picks
// from it by position, so this table, the columns of kNumbers and the order in Build must stay in
// step. At any other size entries are made on request with empty data, which sends
// BorderStylePicture to the drawing code instead of the embedded GIFs. DrawnBorders sits on top
// and keeps the drawn pictures of one size at a time.
const BorderSize kBorderSizes[kBorderSizeCount] = {
    {101, 80, "101×80"},   {120, 160, "120×160"}, {128, 128, "128×128"}, {128, 160, "128×160"}, {132, 176, "132×176"},
    {176, 132, "176×132"}, {176, 144, "176×144"}, {176, 176, "176×176"}, {176, 208, "176×208"}, {176, 220, "176×220"},
    {208, 208, "208×208"}, {208, 320, "208×320"}, {240, 240, "240×240"}, {240, 320, "240×320"}, {320, 240, "320×240"},
    {352, 288, "352×288"}, {352, 416, "352×416"},
};
// Marked for the window, which shows them translated; the list's own text
// (and the command line's --border) keeps them as they are.
const char* const kBorderStyles[kBorderStyleCount] = {
    VEXLOR_TR_NOOP("Vexlor", "边框一"), VEXLOR_TR_NOOP("Vexlor", "边框二"), VEXLOR_TR_NOOP("Vexlor", "边框三"),
    VEXLOR_TR_NOOP("Vexlor", "边框四"), VEXLOR_TR_NOOP("Vexlor", "边框五")};
const Ornament kOrnaments[3] = {{256, 149, 57, VEXLOR_TR_NOOP("Vexlor", "框饰1")},
                                {257, 57, 33, VEXLOR_TR_NOOP("Vexlor", "框饰2")},
                                {258, 173, 212, VEXLOR_TR_NOOP("Vexlor", "框饰3")}};

namespace {

// Each style's resource number per size, sizes in list order.
const int kNumbers[kBorderStyleCount][kBorderSizeCount] = {
    {173, 166, 165, 168, 169, 167, 170, 171, 172, 174, 175, 176, 177, 178, 179, 180, 181},
    {187, 188, 182, 189, 190, 191, 192, 183, 193, 194, 185, 195, 184, 196, 197, 198, 186},
    {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 199},
    {217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 216},
    {234, 235, 236, 239, 237, 240, 249, 241, 242, 243, 244, 245, 246, 233, 247, 248, 238},
};

// Between a style's name and its size in an entry's text.
const char kStyleSizeGap[] = "  ";
const char kTimes[] = "×";
constexpr int kLargestSide = 16384;

// The index of width x height in kBorderSizes, or -1.
int PresetSize(int width, int height) {
    for (int i = 0; i < kBorderSizeCount; ++i)
        if (kBorderSizes[i].width == width && kBorderSizes[i].height == height) return i;
    return -1;
}

// The order is relied on elsewhere: five entries that are no border style come first, then
// seventeen sizes for each style in turn, 5 + 5 * 17 = 90 in all.
std::vector<BorderListEntry> Build() {
    std::vector<BorderListEntry> list;
    list.push_back({kNoDecoration, ""});
    list.push_back({kCustomDecoration, ""});
    // Ornaments carry a resource number but keep style -1, so BorderStylePicture returns null for
    // them.
    for (const Ornament& o : kOrnaments) list.push_back({o.text, std::to_string(o.number)});
    for (int style = 0; style < kBorderStyleCount; ++style)
        for (int size = 0; size < kBorderSizeCount; ++size)
            list.push_back({std::string(kBorderStyles[style]) + kStyleSizeGap + kBorderSizes[size].text,
                            std::to_string(kNumbers[style][size]), style, kBorderSizes[size].width,
                            kBorderSizes[size].height});
    return list;
}

// A side of "1080×2400": digits only, 1 to kLargestSide.
bool ParseSide(const std::string& text, int& side) {
    // Five digits at most keep the value below 100000, so atoi cannot overflow before the range is
    // checked.
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    side = std::atoi(text.c_str());
    return side >= 1 && side <= kLargestSide;
}

}  // namespace

int BuiltInBorderNumber(int style, int size) { return kNumbers[style][size]; }

const std::vector<BorderListEntry>& BorderList() {
    // Built on the first call and never changed afterwards, so references to it and the pointers
    // FindBorderEntry returns into it stay valid.
    static const std::vector<BorderListEntry> list = Build();
    return list;
}

const BorderListEntry* FindBorderEntry(const std::string& text) {
    for (const BorderListEntry& e : BorderList())
        if (e.text == text) return &e;
    return nullptr;
}

BorderListEntry BorderStyleEntry(int style, int width, int height) {
    const int size = PresetSize(width, height);
    // Skips the five leading entries, then whole styles: style 1 at 240×320 (size 13) is entry 5 +
    // 17 + 13 = 35, with resource number 196. The style must already be in range here.
    if (size >= 0) return BorderList()[5 + style * kBorderSizeCount + size];
    // The empty data is what makes Drawn() true for this entry.
    return {std::string(kBorderStyles[style]) + kStyleSizeGap + std::to_string(width) + kTimes + std::to_string(height),
            "", style, width, height};
}

std::vector<BorderListEntry> BorderListFor(int width, int height) {
    if (PresetSize(width, height) >= 0) return BorderList();
    std::vector<BorderListEntry> list(BorderList().begin(), BorderList().begin() + 5);
    for (int style = 0; style < kBorderStyleCount; ++style) list.push_back(BorderStyleEntry(style, width, height));
    return list;
}

std::optional<BorderListEntry> FindBorderEntryFor(int width, int height, const std::string& text) {
    // BorderListFor returns a list by value, so moving an entry out of it leaves the shared list
    // untouched.
    for (BorderListEntry& e : BorderListFor(width, height))
        if (e.text == text) return std::move(e);
    return std::nullopt;
}

int BorderStyleNamed(const std::string& name) {
    for (int style = 0; style < kBorderStyleCount; ++style)
        if (name == kBorderStyles[style]) return style;
    return -1;
}

std::optional<BorderListEntry> ParseBorderStyleText(const std::string& text) {
    const size_t gap = text.find(kStyleSizeGap);
    if (gap == std::string::npos) return std::nullopt;
    const int style = BorderStyleNamed(text.substr(0, gap));
    // The separators are skipped by their length in bytes, as × takes more than one byte in UTF-8.
    const size_t sizeAt = gap + std::strlen(kStyleSizeGap);
    const size_t times = text.find(kTimes, sizeAt);
    int width = 0, height = 0;
    // The style is tested first because BorderStyleEntry uses it as an index unchecked.
    if (style < 0 || times == std::string::npos || !ParseSide(text.substr(sizeAt, times - sizeAt), width) ||
        !ParseSide(text.substr(times + std::strlen(kTimes)), height))
        return std::nullopt;
    // ParseSide accepts leading zeros, so 0240 arrives here as 240; rebuilding the entry and
    // comparing its text catches that and any other variant spelling.
    BorderListEntry entry = BorderStyleEntry(style, width, height);
    // Only the list's own spelling ("边框二  240×320", not "边框二  0240×320").
    if (entry.text != text) return std::nullopt;
    return entry;
}

std::unique_ptr<CPicture> BorderStylePicture(const BorderListEntry& entry) {
    if (entry.style < 0 || entry.style >= kBorderStyleCount) return nullptr;
    if (entry.Drawn()) return DrawBorderPicture(entry.style, entry.width, entry.height);
    std::unique_ptr<CPicture> picture = LoadBuiltInBorder(ResourceBytes(std::atoi(entry.data.c_str()), "GifFrame"));
    // Null comes back only for empty bytes, that is, an unknown resource number; bytes that fail
    // to decode still give a picture.
    if (!picture) {
        picture = std::make_unique<CPicture>();
        picture->SetLastError("the built-in border picture is missing");
    }
    return picture;
}

std::unique_ptr<CPicture> DrawnBorders::Picture(const BorderListEntry& entry) {
    // Drawn() already rules out a negative style, so only the upper bound is left to check before
    // the style indexes m_kept.
    if (!entry.Drawn() || entry.style >= kBorderStyleCount) return BorderStylePicture(entry);
    if (entry.width != m_width || entry.height != m_height) {
        // All styles are dropped together, since one width and height describe every slot.
        for (std::unique_ptr<CPicture>& kept : m_kept) kept.reset();
        m_width = entry.width, m_height = entry.height;
    }
    std::unique_ptr<CPicture>& kept = m_kept[entry.style];
    if (!kept) {
        std::unique_ptr<CPicture> drawn = BorderStylePicture(entry);
        // Counts attempts, including one that yields no valid picture; such a picture goes
        // straight to the caller, its slot stays empty and the next request draws again.
        ++m_drawings;
        if (!drawn->IsValid()) return drawn;
        kept = std::move(drawn);
    }
    // The caller owns what it receives, so it gets a copy and the kept picture stays in its slot
    // for the next request.
    auto copy = std::make_unique<CPicture>();
    copy->Copy(*kept);
    return copy;
}

std::unique_ptr<CPicture> LoadBuiltInBorder(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    CMemStream stream(bytes.data(), bytes.size());
    auto picture = std::make_unique<CPicture>(kFormatGif);
    // The result of decoding is not checked here; callers learn of a failure from the picture
    // itself.
    picture->Decode(stream, kFormatGif);
    return picture;
}
