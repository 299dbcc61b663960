// SPDX-License-Identifier: MIT
#include "image/effects/EffectRegistry.h"

#include <cstdint>

#include "image/Picture.h"
#include "image/TranslationMark.h"

namespace {

// Kernels in the storage order Filter takes: the first row of three weighs
// the row below the pixel as displayed (rows count from the bottom).
bool Emboss(CPicture& p) {
    // Entry 2 weighs the pixel below and to the right with -1, entry 6 the one above and to the
    // left with +1. Equal neighbours cancel and leave the offset, 127; with 200 above left and 50
    // below right the sum is 150 + 127 = 277, which is clamped to 255.
    static const int32_t kernel[9] = {0, 0, -1, 0, 0, 0, 1, 0, 0};
    // Divisor 0: the weighted sum is not divided.
    return p.Filter(kernel, 3, 0, 127);
}

bool Soften(CPicture& p) {
    // The weights add up to 8 + 8 * 1 = 16, the divisor passed below, so an even area keeps its
    // level. A pixel of 110 among neighbours of 100 becomes (880 + 800) / 16 = 105.
    static const int32_t kernel[9] = {1, 1, 1, 1, 8, 1, 1, 1, 1};
    return p.Filter(kernel, 3, 16, 0);
}

bool Sharpen(CPicture& p) {
    // The weights add up to 15 - 8 = 7 and must keep matching the divisor, or the whole picture
    // changes brightness. A pixel of 110 among neighbours of 100 becomes (1650 - 800) / 7 = 121,
    // the fraction being cut off.
    static const int32_t kernel[9] = {-1, -1, -1, -1, 15, -1, -1, -1, -1};
    return p.Filter(kernel, 3, 7, 0);
}

bool AddNoise(CPicture& p) { return p.Noise(50); }
bool MakeNegative(CPicture& p) { return p.Negative(); }

bool PseudoColour(CPicture& p) {
    // The editor runs both steps whatever the first one reports.
    bool ok = p.GrayScale();
    // Runs after the grey step because the hues are meant to stand for grey levels.
    p.HuePalette(1.0f);
    // The flag is that of the grey step alone, and it decides whether `vexlor apply` keeps its
    // copy.
    return ok;
}

// Radius 0 lets the transform take the distance from the centre to a corner.
bool Bulge(CPicture& p) { return p.CircleTransform(CircleKind::kBulge, 0, 100.0f); }
// Samples at sqrt(rmax * radius), further out than the pixel itself: with rmax 100, a pixel at
// radius 25 reads from radius 50. This kind and the bulge never read the 100.0f.
bool Pinch(CPicture& p) { return p.CircleTransform(CircleKind::kPinch, 0, 100.0f); }
// Here the last argument counts: each ring turns by radius / 100 radians, so a pixel 50 from the
// centre samples half a radian round, and a smaller value twists harder.
bool Swirl(CPicture& p) { return p.CircleTransform(CircleKind::kSwirl, 0, 100.0f); }
// The source column comes from the angle and the source row from the radius; the 100.0f is not
// read.
bool Polar(CPicture& p) { return p.CircleTransform(CircleKind::kPolar, 0, 100.0f); }
// Shifts the sampled column by x % 32 - 16, which repeats every 32 columns: column 40 reads column
// 32. The last argument has no influence on this kind.
bool Glass(CPicture& p) { return p.CircleTransform(CircleKind::kGlass, 0, 1.0f); }

bool BlackAndWhite(CPicture& p) { return p.GrayScale(); }
bool MirrorIt(CPicture& p) { return p.Mirror(); }
bool FlipIt(CPicture& p) { return p.Flip(); }
bool TurnLeft(CPicture& p) { return p.RotateLeft(); }
bool TurnRight(CPicture& p) { return p.RotateRight(); }
// Light takes the brightness change first and the contrast change second.
bool Brighten(CPicture& p) { return p.Light(20, 0); }
bool Darken(CPicture& p) { return p.Light(-20, 0); }
bool ContrastUp(CPicture& p) { return p.Light(10, 25); }
// Brightness +10 here too: both contrast buttons brighten, so "contrast up"
// followed by "contrast down" does not give the picture back.
bool ContrastDown(CPicture& p) { return p.Light(10, -25); }

// The order is the handler's comparison order, which is not the id order.
const std::array<EffectEntry, kEffectCount> kEffects = {{
    {"emboss", VEXLOR_TR_NOOP("Vexlor", "浮雕"), "3x3 emboss filter, grey 127 where the picture is flat",
     VEXLOR_TR_NOOP("Vexlor", "灰色的浮雕，轮廓凸起"), Emboss},
    {"noise", VEXLOR_TR_NOOP("Vexlor", "噪点"), "random noise of level 50",
     VEXLOR_TR_NOOP("Vexlor", "撒上随机的彩色噪点"), AddNoise},
    {"negative", VEXLOR_TR_NOOP("Vexlor", "反片"), "photographic negative",
     VEXLOR_TR_NOOP("Vexlor", "颜色反转，像照片底片"), MakeNegative},
    {"soften", VEXLOR_TR_NOOP("Vexlor", "柔和"), "3x3 blur filter (centre weight 8, divisor 16)",
     VEXLOR_TR_NOOP("Vexlor", "轻微模糊，画面更柔和"), Soften},
    {"sharpen", VEXLOR_TR_NOOP("Vexlor", "锐化"), "3x3 sharpen filter (centre weight 15, divisor 7)",
     VEXLOR_TR_NOOP("Vexlor", "加强边缘，画面更清晰"), Sharpen},
    {"pseudocolor", VEXLOR_TR_NOOP("Vexlor", "伪彩"), "grey levels mapped onto a hue palette",
     VEXLOR_TR_NOOP("Vexlor", "按明暗涂上彩虹般的伪彩色"), PseudoColour},
    {"pinch", VEXLOR_TR_NOOP("Vexlor", "挤压"), "circle distortion that shrinks the middle",
     VEXLOR_TR_NOOP("Vexlor", "中间向内收缩"), Pinch},
    {"bulge", VEXLOR_TR_NOOP("Vexlor", "冲击"), "circle distortion that enlarges the middle",
     VEXLOR_TR_NOOP("Vexlor", "中间向外鼓起，像凸透镜"), Bulge},
    {"glass", VEXLOR_TR_NOOP("Vexlor", "浴镜"), "vertical ribs, as through fluted glass",
     VEXLOR_TR_NOOP("Vexlor", "竖直的棱纹，像隔着浴室玻璃"), Glass},
    {"swirl", VEXLOR_TR_NOOP("Vexlor", "滚筒"), "rings turned about the centre",
     VEXLOR_TR_NOOP("Vexlor", "一圈圈绕着中心转动"), Swirl},
    {"polar", VEXLOR_TR_NOOP("Vexlor", "扭转"), "angle spread over columns, radius over rows",
     VEXLOR_TR_NOOP("Vexlor", "把圆周展开成直条（极坐标）"), Polar},
    {"grayscale", VEXLOR_TR_NOOP("Vexlor", "黑白"), "black and white (256 grey levels)",
     VEXLOR_TR_NOOP("Vexlor", "变成黑白（256 级灰度）"), BlackAndWhite},
    {"mirror", VEXLOR_TR_NOOP("Vexlor", "镜像"), "mirror left to right", VEXLOR_TR_NOOP("Vexlor", "左右镜像"),
     MirrorIt},
    {"flip", VEXLOR_TR_NOOP("Vexlor", "翻转"), "flip top to bottom", VEXLOR_TR_NOOP("Vexlor", "上下翻转"), FlipIt},
    {"rotate-left", VEXLOR_TR_NOOP("Vexlor", "向左旋转"), "quarter turn anticlockwise",
     VEXLOR_TR_NOOP("Vexlor", "逆时针转 90 度"), TurnLeft},
    {"rotate-right", VEXLOR_TR_NOOP("Vexlor", "向右旋转"), "quarter turn clockwise",
     VEXLOR_TR_NOOP("Vexlor", "顺时针转 90 度"), TurnRight},
    {"brighten", VEXLOR_TR_NOOP("Vexlor", "增加亮度"), "brightness +20", VEXLOR_TR_NOOP("Vexlor", "亮度加 20"),
     Brighten},
    {"darken", VEXLOR_TR_NOOP("Vexlor", "降低亮度"), "brightness -20", VEXLOR_TR_NOOP("Vexlor", "亮度减 20"), Darken},
    {"contrast-up", VEXLOR_TR_NOOP("Vexlor", "增加对比度"), "contrast +25% (and brightness +10)",
     VEXLOR_TR_NOOP("Vexlor", "对比度加 25%（亮度同时加 10）"), ContrastUp},
    {"contrast-down", VEXLOR_TR_NOOP("Vexlor", "降低对比度"), "contrast -25% (and brightness +10)",
     VEXLOR_TR_NOOP("Vexlor", "对比度减 25%（亮度同时加 10）"), ContrastDown},
}};

}  // namespace

// Hands out the table itself, not a copy, so its entries stay valid for the whole run.
const std::array<EffectEntry, kEffectCount>& AllEffects() { return kEffects; }

// Compares length as well as bytes, so "Emboss" does not find "emboss". The first match wins, so a
// new entry needs a name of its own.
const EffectEntry* FindEffectByName(std::string_view name) {
    for (const EffectEntry& e : kEffects) {
        // The loop variable is a reference, so this is the address of the table entry; the caller
        // must not free it.
        if (name == e.name) return &e;
    }
    return nullptr;
}

// Compares with the caption as stored in the table, so a label shown in another language finds
// nothing.
const EffectEntry* FindEffectByCaption(std::string_view caption) {
    for (const EffectEntry& e : kEffects) {
        if (caption == e.caption) return &e;
    }
    // Callers must test for null before they use the entry's apply.
    return nullptr;
}
