// SPDX-License-Identifier: MIT
// The editor's effect commands on photo-sized pictures. Each iteration is one
// click: a full copy of the current picture and the operation on the copy.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "BenchPictures.h"
#include "image/Picture.h"

namespace {

// Times picture operations, each on a fresh copy of a source picture that is built once and kept.
// Source makes the picture for an index into kShapes, RunEffect copies it and runs an operation on
// the copy, and the BM_ functions supply that operation with fixed arguments. EFFECT_CASES
// registers the whole set for one index, so the order of kShapes and the labels at the end must
// stay in step.
struct Shape {
    uint32_t width, height, bpp;
    bool gray;
};

// 8-bit pictures come both with a colour palette (colour path, nearest-colour
// mapping) and with the identity grey ramp the black-and-white command leaves.
constexpr Shape kShapes[] = {
    {1066, 800, 24, false}, {1066, 800, 8, false}, {1066, 800, 8, true}, {4000, 3000, 24, false}};

// The picture is built on the first call for an index and shared by every later benchmark, so
// callers must copy it before changing it.
CPicture& Source(int shape) {
    static std::map<int, std::unique_ptr<CPicture>> cache;
    auto& slot = cache[shape];
    if (!slot) {
        const Shape& s = kShapes[shape];
        slot = bench::MakeBenchPicture(s.width, s.height, s.bpp, s.gray);
    }
    return *slot;
}

const int32_t kEmboss[9] = {0, 0, -1, 0, 0, 0, 1, 0, 0};
// The weights add up to 8 + 8 = 16, the same number BM_Soften passes to Filter; change the two
// together.
const int32_t kSoften[9] = {1, 1, 1, 1, 8, 1, 1, 1, 1};
// Here the sum is 15 - 8 = 7, again the number passed with the kernel.
const int32_t kSharpen[9] = {-1, -1, -1, -1, 15, -1, -1, -1, -1};

template <typename Op>
void RunEffect(benchmark::State& state, int shape, Op op) {
    // Fetched before the loop, so building the picture is not timed.
    CPicture& src = Source(shape);
    CPicture pic;
    for (auto _ : state) {
        // Copying inside the timed loop undoes the last operation; otherwise repeated Light calls
        // would pile up. Each result therefore includes one copy.
        pic.Copy(src);
        op(pic);
        benchmark::DoNotOptimize(pic.GetBlock());
    }
}

void BM_Emboss(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.Filter(kEmboss, 3, 0, 127); });
}
void BM_Soften(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.Filter(kSoften, 3, 16, 0); });
}
void BM_Sharpen(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.Filter(kSharpen, 3, 7, 0); });
}
void BM_Noise(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.Noise(50); });
}
void BM_Negative(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.Negative(); });
}
void BM_GrayScale(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.GrayScale(); });
}
// Both calls are timed, so the difference from BM_GrayScale is the cost of HuePalette.
void BM_PseudoColour(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) {
        p.GrayScale();
        p.HuePalette(1.0f);
    });
}
void BM_Brighten(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.Light(20, 0); });
}
void BM_Darken(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.Light(-20, 0); });
}
void BM_ContrastUp(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.Light(10, 25); });
}
void BM_ContrastDown(benchmark::State& s, int shape) {
    RunEffect(s, shape, [](CPicture& p) { p.Light(10, -25); });
}
void BM_Circle(benchmark::State& s, int shape, int type) {
    // Type 4, registered as glass, gets 1; types 0 to 3 get 100.
    const float koeff = type == 4 ? 1.0f : 100.0f;
    RunEffect(s, shape, [type, koeff](CPicture& p) { p.CircleTransform(static_cast<CircleKind>(type), 0, koeff); });
}

}  // namespace

// The label is pasted and turned into text, never evaluated, so it may start with a digit. The
// last line has no semicolon because the use supplies it.
#define EFFECT_CASES(shape, label, unit)                               \
    BENCHMARK_CAPTURE(BM_Emboss, label, shape)->Unit(unit);            \
    BENCHMARK_CAPTURE(BM_Soften, label, shape)->Unit(unit);            \
    BENCHMARK_CAPTURE(BM_Sharpen, label, shape)->Unit(unit);           \
    BENCHMARK_CAPTURE(BM_Noise, label, shape)->Unit(unit);             \
    BENCHMARK_CAPTURE(BM_Negative, label, shape)->Unit(unit);          \
    BENCHMARK_CAPTURE(BM_GrayScale, label, shape)->Unit(unit);         \
    BENCHMARK_CAPTURE(BM_PseudoColour, label, shape)->Unit(unit);      \
    BENCHMARK_CAPTURE(BM_Brighten, label, shape)->Unit(unit);          \
    BENCHMARK_CAPTURE(BM_Darken, label, shape)->Unit(unit);            \
    BENCHMARK_CAPTURE(BM_ContrastUp, label, shape)->Unit(unit);        \
    BENCHMARK_CAPTURE(BM_ContrastDown, label, shape)->Unit(unit);      \
    BENCHMARK_CAPTURE(BM_Circle, label##_bulge, shape, 0)->Unit(unit); \
    BENCHMARK_CAPTURE(BM_Circle, label##_pinch, shape, 1)->Unit(unit); \
    BENCHMARK_CAPTURE(BM_Circle, label##_swirl, shape, 2)->Unit(unit); \
    BENCHMARK_CAPTURE(BM_Circle, label##_polar, shape, 3)->Unit(unit); \
    BENCHMARK_CAPTURE(BM_Circle, label##_glass, shape, 4)->Unit(unit)

EFFECT_CASES(0, 1066x800_24bpp, benchmark::kMillisecond);
EFFECT_CASES(1, 1066x800_8bpp, benchmark::kMillisecond);
EFFECT_CASES(2, 1066x800_8bpp_gray, benchmark::kMillisecond);
// Each iteration here copies 4000 x 3000 x 3 = 36,000,000 bytes of pixels, about 14 times the 1066
// x 800 case.
EFFECT_CASES(3, 4000x3000_24bpp, benchmark::kMillisecond);
