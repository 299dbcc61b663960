// SPDX-License-Identifier: MIT
// The editing session without a window: one strip page of six 12-megapixel
// JPEGs (what opening a folder or turning a page costs), and the preview
// composition of one drag step. The drag step with the drawing into the
// window's off-screen surface is in gui/CanvasGuiBench.cpp.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchPictures.h"
#include "session/EditingSession.h"

#ifndef VEXLOR_CORPUS_DIR
#define VEXLOR_CORPUS_DIR ""
#endif

namespace {

// A temporary folder holding six 4000 x 3000 JPEGs, made once per run and
// removed at exit. The corpus photograph is copied when it is there (a real
// photo decodes as real photos do); otherwise a generated picture is written.
// Beside it, the desktop's thumbnail cache of the run (XDG_CACHE_HOME): the
// user's own is never read or filled.
class StripFolder {
public:
    static const std::string& Path() { return Get().m_path; }
    // The shared thumbnails made so far are forgotten.
    static void EmptyDesktopCache() {
        std::error_code ec;
        std::filesystem::remove_all(Get().m_root + "cache/thumbnails", ec);
    }

private:
    static StripFolder& Get() {
        static StripFolder folder;
        return folder;
    }
    StripFolder() {
        char name[] = "/tmp/vexlor-bench-strip-XXXXXX";
        if (!mkdtemp(name)) return;
        m_root = std::string(name) + "/";
        std::error_code ec;
        if (!std::filesystem::create_directory(m_root + "photos", ec) ||
            !std::filesystem::create_directory(m_root + "cache", ec))
            return;
        setenv("XDG_CACHE_HOME", (m_root + "cache").c_str(), 1);
        m_path = m_root + "photos/";
        std::string corpus = std::getenv("VEXLOR_CORPUS_DIR") ? std::getenv("VEXLOR_CORPUS_DIR") : VEXLOR_CORPUS_DIR;
        const std::filesystem::path photo = std::filesystem::path(corpus) / "jpeg" / "photo-4000x3000.jpg";
        const bool havePhoto = !corpus.empty() && std::filesystem::is_regular_file(photo, ec);
        std::unique_ptr<CPicture> generated;
        if (!havePhoto) generated = bench::MakeCameraPicture(4000, 3000);
        for (int i = 0; i < 6; ++i) {
            const std::string target = m_path + "photo" + std::to_string(i) + ".jpg";
            if (havePhoto)
                std::filesystem::copy_file(photo, target, ec);
            else if (generated)
                generated->Save(target.c_str(), kFormatJpeg);
        }
        std::fprintf(stderr, "strip folder: six 4000 x 3000 JPEGs (%s)\n", havePhoto ? "corpus photo" : "generated");
    }
    ~StripFolder() {
        std::error_code ec;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
    }
    std::string m_root;
    std::string m_path;
};

// A new session's page 0 of `folder`, its six thumbnails all there.
void ShowFirstPage(const std::string& folder) {
    EditingSession session;
    session.OpenFolder(folder);
    session.WaitForThumbnails();
    benchmark::DoNotOptimize(session.Thumb(5));
}

// One page at a time, five times: wall time is what the user waits; the
// process's processor time counts every thread.
void AsPageRuns(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->ReportAggregatesOnly(true);
}

// Opening the folder: the scan and page 0 of the strip, its six thumbnails
// made by the worker threads.
void BM_StripPageOpenFolder(benchmark::State& state) {
    const std::string& folder = StripFolder::Path();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        StripFolder::EmptyDesktopCache();  // as on a desktop that never saw the photos
        state.ResumeTiming();
        ShowFirstPage(folder);
    }
}
BENCHMARK(BM_StripPageOpenFolder)->Apply(AsPageRuns);

// The same page in a new window when the desktop's cache holds the six
// thumbnails (a file manager, or an earlier run, made them): six small PNGs
// read and fitted instead of six photos decoded.
void BM_StripPageWarmDesktopCache(benchmark::State& state) {
    const std::string& folder = StripFolder::Path();
    ShowFirstPage(folder);
    for (auto _ : state) ShowFirstPage(folder);
}
BENCHMARK(BM_StripPageWarmDesktopCache)->Apply(AsPageRuns);

// Turning back to a page shown before: FillThumbnails over the six kept
// thumbnails (a look at each file's times, no decode).
void BM_StripPageFillThumbnails(benchmark::State& state) {
    const std::string& folder = StripFolder::Path();
    EditingSession session;
    session.OpenFolder(folder);
    session.WaitForThumbnails();
    for (auto _ : state) {
        session.FillThumbnails();
        session.WaitForThumbnails();
        benchmark::DoNotOptimize(session.Thumb(5));
    }
}
BENCHMARK(BM_StripPageFillThumbnails)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->ReportAggregatesOnly(true);

// A thumbnail click: the 12-megapixel JPEG loaded and fitted for editing.
void BM_LoadPictureForEditing(benchmark::State& state) {
    const std::string& folder = StripFolder::Path();
    EditingSession session;
    session.ApplyScreenSize(352, 416);
    for (auto _ : state) {
        session.LoadPicture(folder + "photo0.jpg");
        benchmark::DoNotOptimize(session.Loaded());
    }
}
BENCHMARK(BM_LoadPictureForEditing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One drag step without drawing: the move and the preview it recomposes,
// 1066 x 800 at 352 x 416.
void BM_CanvasDragStepComposeOnly(benchmark::State& state) {
    EditingSession session;
    session.ApplyScreenSize(352, 416);
    session.BeginEditing(bench::MakeBenchPicture(1066, 800, 24));
    const Rect frame = session.Frame();
    // Start with the picture away from the frame's edges, so that steps both
    // ways are real moves and not clamped.
    const Point grab{frame.left + 10, frame.top + 10};
    session.LeftButtonDown(grab);
    session.MouseMove(Point{grab.x - 300, grab.y - 200});
    Point at{grab.x - 300, grab.y - 200};
    int step = 1;
    for (auto _ : state) {
        at.x += step;
        step = -step;
        session.MouseMove(at);
        session.ComposePreview();
        benchmark::DoNotOptimize(session.Preview());
    }
}
BENCHMARK(BM_CanvasDragStepComposeOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
