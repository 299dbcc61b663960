// SPDX-License-Identifier: MIT
// Screens larger than their frame: the working picture made from a camera
// photo, a drag step that recomposes the frame, an effect on the working
// picture and the wallpaper composed for export.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchPictures.h"
#include "image/RegionResample.h"
#include "session/EditingSession.h"

namespace {

// A 12-megapixel photo resized to what a screen needs: the load's share
// after decoding. The session only reads the photo, so one decoded photo
// serves every iteration, as it serves every size of `vexlor wallpaper`.
void BM_DetailWorkingPicture(benchmark::State& state) {
    const std::shared_ptr<const CPicture> photo = bench::MakeBenchPicture(4000, 3000, 24);
    for (auto _ : state) {
        EditingSession session;
        session.ApplyScreenSize(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
        session.BeginEditing(photo);
        benchmark::DoNotOptimize(session.Current());
    }
}
BENCHMARK(BM_DetailWorkingPicture)->Args({1080, 2400})->Args({1290, 2796})->Unit(benchmark::kMillisecond);

// One drag step at 1290 x 2796: the move and the frame view it recomposes.
void BM_DetailDragStep(benchmark::State& state) {
    EditingSession session;
    session.ApplyScreenSize(1290, 2796);
    session.BeginEditing(bench::MakeBenchPicture(4000, 3000, 24));
    session.SetZoom(static_cast<int>(state.range(0)));
    const Rect frame = session.Frame();
    const Point grab{frame.left + 10, frame.top + 10};
    session.LeftButtonDown(grab);
    session.MouseMove(Point{grab.x - 40, grab.y - 20});
    Point at{grab.x - 40, grab.y - 20};
    session.ComposeFrameView();  // the reduced copy is made once per picture
    int step = 1;
    for (auto _ : state) {
        at.x += step;
        step = -step;
        session.MouseMove(at);
        benchmark::DoNotOptimize(session.ComposeFrameView());
    }
}
BENCHMARK(BM_DetailDragStep)->Arg(100)->Arg(250)->Unit(benchmark::kMicrosecond);

// A zoom step at 1290 x 2796, also recomposing the frame.
void BM_DetailZoomStep(benchmark::State& state) {
    EditingSession session;
    session.ApplyScreenSize(1290, 2796);
    session.BeginEditing(bench::MakeBenchPicture(4000, 3000, 24));
    session.ComposeFrameView();
    int step = 1;
    for (auto _ : state) {
        session.ZoomStep(step);
        step = -step;
        benchmark::DoNotOptimize(session.ComposeFrameView());
    }
}
BENCHMARK(BM_DetailZoomStep)->Unit(benchmark::kMicrosecond);

// An effect on the working picture of a 12-megapixel photo for 1290 x 2796,
// with the reduced copy for the frame made again.
void BM_DetailEffect(benchmark::State& state) {
    EditingSession session;
    session.ApplyScreenSize(1290, 2796);
    session.BeginEditing(bench::MakeBenchPicture(4000, 3000, 24));
    for (auto _ : state) {
        session.ApplyEffect([](CPicture& p) { p.Negative(); });
        benchmark::DoNotOptimize(session.ComposeFrameView());
    }
}
BENCHMARK(BM_DetailEffect)->Unit(benchmark::kMillisecond);

// The wallpaper composed for export at 1080 x 2400, at 100 % (whole pixels)
// and zoomed (resampled).
void BM_DetailComposeWallpaper(benchmark::State& state) {
    EditingSession session;
    session.ApplyScreenSize(1080, 2400);
    session.BeginEditing(bench::MakeBenchPicture(4000, 3000, 24));
    session.SetZoom(static_cast<int>(state.range(0)));
    session.DragPictureBy(-7, -3);
    for (auto _ : state) {
        session.ComposePreview();
        benchmark::DoNotOptimize(session.Preview());
    }
}
BENCHMARK(BM_DetailComposeWallpaper)->Arg(100)->Arg(130)->Unit(benchmark::kMillisecond);

// The 1080 x 2400 wallpaper composed as the photo was fitted (100 %, not
// moved), as a batch without --zoom or --move makes it: the framed region
// lies a hair off whole pixels.
void BM_DetailComposeWallpaperAsFitted(benchmark::State& state) {
    EditingSession session;
    session.ApplyScreenSize(1080, 2400);
    session.BeginEditing(bench::MakeBenchPicture(4000, 3000, 24));
    for (auto _ : state) {
        session.ComposePreview();
        benchmark::DoNotOptimize(session.Preview());
    }
}
BENCHMARK(BM_DetailComposeWallpaperAsFitted)->Unit(benchmark::kMillisecond);

// The resize alone on a 12-megapixel photo: to the working picture for
// 1080 x 2400 (0.8 times, three taps a side) and to the 1066 x 800 the
// preset sizes start from (3.75 times smaller, eight taps a side).
void BM_ResampleRegionOfPhoto(benchmark::State& state) {
    const std::shared_ptr<const CPicture> photo = bench::MakeBenchPicture(4000, 3000, 24);
    const PictureRegion whole{0, 0, 4000, 3000};
    CPicture out;
    for (auto _ : state) {
        ResampleRegion(*photo, whole, static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)), out);
        benchmark::DoNotOptimize(out.GetRow(0));
    }
}
BENCHMARK(BM_ResampleRegionOfPhoto)->Args({3212, 2409})->Args({1066, 800})->Unit(benchmark::kMillisecond);

}  // namespace
