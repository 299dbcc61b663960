// SPDX-License-Identifier: MIT
#include "session/ScreenSizes.h"

const ScreenSizePreset kScreenSizes[kScreenSizeCount] = {
    {1101, 1056, "128*128", 128, 128}, {1102, 1057, "120*160", 120, 160}, {1103, 1058, "176*132", 176, 132},
    {1104, 1059, "128*160", 128, 160}, {1105, 1060, "132*176", 132, 176}, {1106, 1061, "176*144", 176, 144},
    {1107, 1062, "176*176", 176, 176}, {1108, 1063, "176*208", 176, 208}, {1109, 1064, "176*220", 176, 220},
    {1110, 1065, "208*208", 208, 208}, {1111, 1066, "208*320", 208, 320}, {1112, 1067, "240*240", 240, 240},
    {1113, 1068, "240*320", 240, 320}, {1114, 1069, "320*240", 320, 240}, {1115, 1070, "352*288", 352, 288},
    {1116, 1071, "352*416", 352, 416}, {1117, 1072, "101*80", 101, 80},
};

const ScreenSizePreset* FindScreenSize(int radioId) {
    for (const ScreenSizePreset& p : kScreenSizes)
        if (p.radioId == radioId) return &p;
    return nullptr;
}

const ScreenSizePreset* FindScreenSize(int32_t width, int32_t height) {
    for (const ScreenSizePreset& p : kScreenSizes)
        if (p.width == width && p.height == height) return &p;
    return nullptr;
}
