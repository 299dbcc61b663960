// SPDX-License-Identifier: MIT
// Crop, Resample, Mix, Flip, Mirror and the quarter turns on photo-sized
// pictures, and the preview step every mouse move of a drag repeats.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <tuple>

#include "BenchPictures.h"
#include "image/Picture.h"

namespace {

struct Shape {
    uint32_t width, height, bpp;
};

constexpr Shape kShapes[] = {{1066, 800, 24}, {1066, 800, 8}, {4000, 3000, 24}};

// Pictures are built once per shape and copied by the cases that change them.
CPicture& Source(int shape) {
    static std::map<int, std::unique_ptr<CPicture>> cache;
    auto& slot = cache[shape];
    if (!slot) slot = bench::MakeBenchPicture(kShapes[shape].width, kShapes[shape].height, kShapes[shape].bpp);
    return *slot;
}

// A decoration border like the built-in ones: an 8-bit GIF picture whose
// inside is the transparent index and whose rim, about a tenth of each side,
// is opaque.
std::unique_ptr<CPicture> MakeBorder(uint32_t width, uint32_t height) {
    auto border = bench::MakeBenchPicture(width, height, 8);
    border->SetType(kFormatGif);
    const uint8_t transparent = 255;
    border->SetTransparentIndex(transparent);
    const uint32_t rimX = width / 10, rimY = height / 10;
    for (uint32_t y = rimY; y < height - rimY; ++y) {
        uint8_t* row = border->GetRow(y);
        for (uint32_t x = rimX; x < width - rimX; ++x) row[x] = transparent;
    }
    return border;
}

// The target sizes: the largest screen for the photo-sized pictures, the
// editing-area fit for the camera-sized one.
std::pair<int32_t, int32_t> ResampleTarget(int shape) {
    return shape == 2 ? std::make_pair(1066, 800) : std::make_pair(352, 416);
}

void BM_Crop(benchmark::State& state, int shape) {
    CPicture& src = Source(shape);
    const int32_t w = static_cast<int32_t>(src.GetWidth()), h = static_cast<int32_t>(src.GetHeight());
    CPicture out;
    for (auto _ : state) {
        src.Crop(w / 4, h / 4, 3 * w / 4, 3 * h / 4, &out);
        benchmark::DoNotOptimize(out.GetBlock());
    }
}

void BM_Resample(benchmark::State& state, int shape, int mode) {
    CPicture& src = Source(shape);
    const auto [nw, nh] = ResampleTarget(shape);
    CPicture out;
    for (auto _ : state) {
        src.Resample(nw, nh, static_cast<ResampleMode>(mode), &out);
        benchmark::DoNotOptimize(out.GetBlock());
    }
}

void BM_Flip(benchmark::State& state, int shape) {
    CPicture pic;
    pic.Copy(Source(shape));
    for (auto _ : state) {
        pic.Flip();
        benchmark::DoNotOptimize(pic.GetBlock());
    }
}

void BM_Mirror(benchmark::State& state, int shape) {
    CPicture pic;
    pic.Copy(Source(shape));
    for (auto _ : state) {
        pic.Mirror();
        benchmark::DoNotOptimize(pic.GetBlock());
    }
}

void BM_RotateLeft(benchmark::State& state, int shape) {
    CPicture pic;
    pic.Copy(Source(shape));
    for (auto _ : state) {
        pic.RotateLeft();
        benchmark::DoNotOptimize(pic.GetBlock());
    }
}

void BM_RotateRight(benchmark::State& state, int shape) {
    CPicture pic;
    pic.Copy(Source(shape));
    for (auto _ : state) {
        pic.RotateRight();
        benchmark::DoNotOptimize(pic.GetBlock());
    }
}

// Mode 9 with a border of the picture's own size, laid again and again over
// the same picture (the result does not change the cost).
void BM_MixBorder(benchmark::State& state, int shape) {
    CPicture pic;
    pic.Copy(Source(shape));
    const auto border = MakeBorder(pic.GetWidth(), pic.GetHeight());
    for (auto _ : state) {
        pic.Mix(*border, MixMode::kPaste, 0, 0, false);
        benchmark::DoNotOptimize(pic.GetBlock());
    }
}

// The editor's own case: a 352 x 416 border over the 24-bit preview.
void BM_MixBorderOverPreview(benchmark::State& state) {
    auto preview = bench::MakeBenchPicture(352, 416, 24);
    const auto border = MakeBorder(352, 416);
    for (auto _ : state) {
        preview->Mix(*border, MixMode::kPaste, 0, 0, false);
        benchmark::DoNotOptimize(preview->GetBlock());
    }
}

// One repaint during a drag: copy the current picture, crop the area under
// the frame and resample it to the screen size. range(0) is the zoom in
// percent, which sets how large the cropped area is.
void BM_DragStep(benchmark::State& state) {
    CPicture& src = Source(0);
    const double zoom = state.range(0) / 100.0;
    const int32_t cw = static_cast<int32_t>(352 / zoom), ch = static_cast<int32_t>(416 / zoom);
    const int32_t left = 131, top = 97;
    CPicture pic;
    for (auto _ : state) {
        pic.Copy(src);
        pic.Crop(left, top, left + cw, top + ch);
        pic.Resample(352, 416, ResampleMode::kNearest);
        benchmark::DoNotOptimize(pic.GetBlock());
    }
}

}  // namespace

#define GEOMETRY_CASES(shape, label, unit)                                  \
    BENCHMARK_CAPTURE(BM_Crop, label, shape)->Unit(unit);                   \
    BENCHMARK_CAPTURE(BM_Resample, label##_nearest, shape, 1)->Unit(unit);  \
    BENCHMARK_CAPTURE(BM_Resample, label##_bicubic, shape, 2)->Unit(unit);  \
    BENCHMARK_CAPTURE(BM_Resample, label##_bilinear, shape, 3)->Unit(unit); \
    BENCHMARK_CAPTURE(BM_MixBorder, label, shape)->Unit(unit);              \
    BENCHMARK_CAPTURE(BM_Flip, label, shape)->Unit(unit);                   \
    BENCHMARK_CAPTURE(BM_Mirror, label, shape)->Unit(unit);                 \
    BENCHMARK_CAPTURE(BM_RotateLeft, label, shape)->Unit(unit);             \
    BENCHMARK_CAPTURE(BM_RotateRight, label, shape)->Unit(unit)

GEOMETRY_CASES(0, 1066x800_24bpp, benchmark::kMicrosecond);
GEOMETRY_CASES(1, 1066x800_8bpp, benchmark::kMicrosecond);
GEOMETRY_CASES(2, 4000x3000_24bpp, benchmark::kMillisecond);
BENCHMARK(BM_MixBorderOverPreview)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep)->Arg(100)->Arg(66)->Arg(150)->Arg(40)->Unit(benchmark::kMicrosecond);
