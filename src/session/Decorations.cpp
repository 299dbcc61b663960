// SPDX-License-Identifier: MIT
#include "session/Decorations.h"

const BorderSize kBorderSizes[kBorderSizeCount] = {
    {101, 80, "101×80"},   {120, 160, "120×160"}, {128, 128, "128×128"}, {128, 160, "128×160"}, {132, 176, "132×176"},
    {176, 132, "176×132"}, {176, 144, "176×144"}, {176, 176, "176×176"}, {176, 208, "176×208"}, {176, 220, "176×220"},
    {208, 208, "208×208"}, {208, 320, "208×320"}, {240, 240, "240×240"}, {240, 320, "240×320"}, {320, 240, "320×240"},
    {352, 288, "352×288"}, {352, 416, "352×416"},
};
const char* const kBorderStyles[kBorderStyleCount] = {"边框一", "边框二", "边框三", "边框四", "边框五"};
const Ornament kOrnaments[3] = {{256, 149, 57, "框饰1"}, {257, 57, 33, "框饰2"}, {258, 173, 212, "框饰3"}};

namespace {

// Each style's resource number per size, sizes in list order.
const int kNumbers[kBorderStyleCount][kBorderSizeCount] = {
    {173, 166, 165, 168, 169, 167, 170, 171, 172, 174, 175, 176, 177, 178, 179, 180, 181},
    {187, 188, 182, 189, 190, 191, 192, 183, 193, 194, 185, 195, 184, 196, 197, 198, 186},
    {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 199},
    {217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 216},
    {234, 235, 236, 239, 237, 240, 249, 241, 242, 243, 244, 245, 246, 233, 247, 248, 238},
};

std::vector<BorderListEntry> Build() {
    std::vector<BorderListEntry> list;
    list.push_back({kNoDecoration, ""});
    list.push_back({kCustomDecoration, ""});
    for (const Ornament& o : kOrnaments) list.push_back({o.text, std::to_string(o.number)});
    for (int style = 0; style < kBorderStyleCount; ++style)
        for (int size = 0; size < kBorderSizeCount; ++size)
            list.push_back({std::string(kBorderStyles[style]) + "  " + kBorderSizes[size].text,
                            std::to_string(kNumbers[style][size])});
    return list;
}

}  // namespace

int BuiltInBorderNumber(int style, int size) { return kNumbers[style][size]; }

const std::vector<BorderListEntry>& BorderList() {
    static const std::vector<BorderListEntry> list = Build();
    return list;
}

const BorderListEntry* FindBorderEntry(const std::string& text) {
    for (const BorderListEntry& e : BorderList())
        if (e.text == text) return &e;
    return nullptr;
}

std::unique_ptr<CPicture> LoadBuiltInBorder(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    CMemStream stream(bytes.data(), bytes.size());
    auto picture = std::make_unique<CPicture>(kFormatGif);
    picture->Decode(stream, kFormatGif);
    return picture;
}
