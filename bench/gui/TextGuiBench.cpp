// SPDX-License-Identifier: MIT
// The text tool: one paint of the text dialog's preview while the text is
// dragged (a fresh client surface, the 263 x 310 framed copy of a 352 x 416
// frame, ten characters of rotated outline text, the mask), and the text
// written into the picture on confirm for a 480 x 640 framed area (a
// 240 x 320 frame at zoom 50).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "BenchPictures.h"
#include "platform/Surface.h"
#include "text/TextPreview.h"
#include "text/TextRendering.h"

namespace {

// Template 130's client area, and the framed copy centred on its group box.
constexpr int kDialogWidth = 662;
constexpr int kDialogHeight = 363;
const Rect kPreview = Rect::FromSize(58, 28, 263, 310);

TextOptions RotatedOutlineText() {
    TextOptions o;
    o.text = "霓影手机壁纸编辑器V";
    o.size = 5;
    o.angle = 30;
    o.outline = true;
    o.fillPosition = 1;
    o.fillColor = 0x00FF0000;
    return o;
}

void BM_TextPreviewPaint(benchmark::State& state) {
    const std::unique_ptr<CPicture> framed = bench::MakeBenchPicture(kPreview.Width(), kPreview.Height(), 24);
    const TextOptions o = RotatedOutlineText();
    int step = 1;
    Point at(kPreview.left + 20, kPreview.top + 150);
    for (auto _ : state) {
        at.x += step;
        step = -step;
        Surface client(kDialogWidth, kDialogHeight);
        PaintTextPreview(client, framed.get(), kPreview, at, o);
        benchmark::DoNotOptimize(client.Image().constBits());
    }
}
BENCHMARK(BM_TextPreviewPaint)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_RenderText(benchmark::State& state) {
    const std::unique_ptr<CPicture> photo = bench::MakeBenchPicture(1066, 800, 24);
    const TextOptions o = RotatedOutlineText();
    const Rect crop(100, 80, 580, 720);
    CPicture full;
    full.Copy(*photo);
    const size_t bytes = size_t(photo->GetStride()) * photo->GetHeight();
    for (auto _ : state) {
        // The launcher's full copy is made before the dialog opens; only its
        // pixels are put back here, so that no allocation is timed but the
        // rendering's own.
        state.PauseTiming();
        std::memcpy(full.GetRow(0), photo->GetRow(0), bytes);
        state.ResumeTiming();
        RenderText(full, crop, Point(20, 150), 320, o);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderText)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
