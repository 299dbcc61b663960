// SPDX-License-Identifier: MIT
// The modes of the resampling, mixing and circle operations. The numbers are
// the ones `vexlor apply` takes (resample:W,H,MODE, mix:FILE,MODE,...,
// circle:TYPE,...); a number without a name still reaches the operation,
// which says below what it does with it.
#pragma once

#include <cstdint>

// Resample: any other value is bilinear, as kBilinear.
enum class ResampleMode : int32_t {
    kNearest = 1,
    kBicubic = 2,
    kBilinear = 3,  // area average when a true-colour picture shrinks both ways
};

// Mix: how a pixel of this picture (c1) and one of the source (c2) combine;
// bg is this picture's transparent colour. Any other value stops the
// operation before a pixel changes.
enum class MixMode : int32_t {
    kAdd = 0,                  // saturating sum of each channel
    kAnd = 1,                  // bitwise and
    kXor = 2,                  // bitwise exclusive or
    kOr = 3,                   // bitwise or
    kMaskBySource = 4,         // c1 where c2 is not black, else bg
    kSourceUnder = 5,          // c2 where c1 is bg, else c1
    kSourceOver = 6,           // c1 where c2 is bg, else c2
    kSubtract = 7,             // saturating difference of each channel
    kBlendNearBackground = 8,  // c2 where c1 is bg; c1 near bg blended with c2
    kPaste = 9,                // the source over this picture by its transparency and alpha
};

// CircleTransform: any other value, negative ones included, is kGlass.
enum class CircleKind : int32_t {
    kBulge = 0,  // 冲击
    kPinch = 1,  // 挤压
    kSwirl = 2,  // 滚筒
    kPolar = 3,  // 扭转
    kGlass = 4,  // 浴镜, ribbed glass
};
