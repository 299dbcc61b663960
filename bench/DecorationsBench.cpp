// SPDX-License-Identifier: MIT
// A border style drawn at run time, as the editor's list and `vexlor
// wallpaper --border 边框二` draw it for a screen size without a built-in
// picture: each of the five styles at 1080 x 2400 and 1440 x 3200, and at
// 240 x 320 (a preset size, drawn the same way the built-in pictures were).
#include <benchmark/benchmark.h>

#include "image/decorations/BorderStyles.h"

namespace {

void BM_DrawBorderStyle(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    for (auto _ : state) {
        std::unique_ptr<CPicture> picture = DrawBorderPicture(style, width, height);
        if (!picture->IsValid()) {
            state.SkipWithError(picture->LastError());
            return;
        }
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_DrawBorderStyle)
    ->ArgNames({"style", "w", "h"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {240}, {320}})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1080}, {2400}})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1440}, {3200}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
