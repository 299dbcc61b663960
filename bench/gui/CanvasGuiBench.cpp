// SPDX-License-Identifier: MIT
// One drag step of the editor as the window pays for it: the session's mouse
// move by one pixel, the preview it recomposes, and the preview drawn into
// the frame on the off-screen Surface of the client size; and the same step
// with the whole paint pass (a fresh surface, background, strip and outline).
// 1066 x 800 true-colour picture, 352 x 416 screen (the frame is drawn
// shrunk to 263 x 310). The Surface paints through Qt, so this program runs
// its own QApplication on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "BenchPictures.h"
#include "platform/Surface.h"
#include "session/EditingSession.h"
#if __has_include("posix/MemoryTuning.h")
#include "posix/MemoryTuning.h"
#define VEXLOR_TUNE_MEMORY 1
#endif

namespace {

// The editor's client area.
constexpr int kClientWidth = 732;
constexpr int kClientHeight = 512;

// A session with the picture loaded and a left drag under way, the picture
// moved away from the frame's edges so that steps both ways really move it.
struct DragFixture {
    EditingSession session;
    Point at;
    int step = 1;

    DragFixture() {
        session.ApplyScreenSize(352, 416);
        session.BeginEditing(bench::MakeBenchPicture(1066, 800, 24));
        const Rect frame = session.Frame();
        const Point grab{frame.left + 10, frame.top + 10};
        session.LeftButtonDown(grab);
        at = Point{grab.x - 300, grab.y - 200};
        session.MouseMove(at);
    }
    void Step() {
        at.x += step;
        step = -step;
        session.MouseMove(at);
    }
};

void BM_CanvasDragStep(benchmark::State& state) {
    DragFixture f;
    Surface surface(kClientWidth, kClientHeight);
    if (!surface.IsValid()) {
        state.SkipWithError("no surface");
        return;
    }
    for (auto _ : state) {
        f.Step();
        f.session.ComposePreview();
        if (f.session.Preview()) f.session.Preview()->Draw(&surface, f.session.Frame());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasDragStep)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The paint handler's whole pass for the same step.
void BM_CanvasPaintDuringDrag(benchmark::State& state) {
    DragFixture f;
    EditingSession& s = f.session;
    for (auto _ : state) {
        f.Step();
        Surface mem(kClientWidth, kClientHeight);
        mem.FillSolidRect(Rect(0, 0, kClientWidth, kClientHeight), QColor(80, 80, 80));
        for (int i = 0; i < EditingSession::kThumbCount; ++i) {
            const Rect slot = s.ThumbRect(i);
            mem.FillSolidRect(slot, QColor(60, 60, 60));
            if (i == s.HotThumb()) mem.FrameRect(slot, QColor(255, 0, 0));
        }
        mem.FrameRect(s.Frame(), QColor(103, 103, 103));
        s.ComposePreview();
        if (s.Preview()) s.Preview()->Draw(&mem, s.Frame());
        benchmark::DoNotOptimize(mem.Image().constBits());
    }
}
BENCHMARK(BM_CanvasPaintDuringDrag)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef VEXLOR_TUNE_MEMORY
    // The allocator settings of the editor itself.
    TunePictureMemory();
#endif
    // Qt takes its own options out of argv first; the rest are the benchmark's.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
