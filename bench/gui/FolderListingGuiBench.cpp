// SPDX-License-Identifier: MIT
// A camera's folder of many files: how soon the strip shows page 0 and has
// the whole list, in the window's own name order (the collator), with the
// memory the list holds; and how soon `vexlor wallpaper FOLDER --out ...`
// starts its first photo. The folders, of 20,000 and 100,000 entries, are
// made once per run in a temporary folder and removed at exit: a few links
// to real photos and, for the rest, empty files named like photos (only
// names count until a file is opened), written in a shuffled order so that
// the file system's order is no help.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "BenchPictures.h"
#include "platform/FileNameCollator.h"
#include "session/ThumbnailStrip.h"
#if __has_include("cli/BatchWallpapers.h")
#include "cli/BatchWallpapers.h"
#define VEXLOR_BENCH_BATCH 1
#endif

namespace {

constexpr int kPhotos = 4;

class BigFolder {
public:
    // The folder of `entries` entries, made on first use.
    static const std::string& Path(int entries) {
        static std::map<int, std::unique_ptr<BigFolder>> made;
        std::unique_ptr<BigFolder>& at = made[entries];
        if (!at) at.reset(new BigFolder(entries));
        return at->m_folder;
    }
    ~BigFolder() {
        std::error_code ec;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
    }

private:
    explicit BigFolder(int entries) {
        char name[] = "/tmp/vexlor-bench-folder-XXXXXX";
        if (!mkdtemp(name)) return;
        m_root = std::string(name) + "/";
        std::error_code ec;
        std::filesystem::create_directory(m_root + "photos", ec);
        std::filesystem::create_directory(m_root + "DCIM", ec);
        // IMG_000002 to IMG_000005 lead to the real photos; IMG_000001, the
        // first in name order, is empty, so that the batch's first photo
        // fails at once and its first line tells when it started.
        std::unique_ptr<CPicture> photo = bench::MakeCameraPicture(1600, 1200);
        std::vector<int> order(static_cast<size_t>(entries));
        for (int i = 0; i < entries; ++i) order[static_cast<size_t>(i)] = i + 1;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        for (int i : order) {
            char file[32];
            std::snprintf(file, sizeof file, "IMG_%06d.JPG", i);
            const std::string path = m_root + "DCIM/" + file;
            if (i >= 2 && i < 2 + kPhotos) {
                const std::string target = m_root + "photos/p" + std::to_string(i) + ".jpg";
                if (photo) photo->Save(target.c_str(), kFormatJpeg);
                std::filesystem::create_symlink(target, path, ec);
            } else if (FILE* f = std::fopen(path.c_str(), "w")) {
                std::fclose(f);
            }
        }
        m_folder = m_root + "DCIM/";
        std::fprintf(stderr, "folder of %d entries: %s\n", entries, m_folder.c_str());
    }
    std::string m_root;
    std::string m_folder;
};

// The window in miniature: woken from the listing's thread, it collects.
class CollectingView : public SessionView {
public:
    void ThumbnailsReady() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_wakes;
        m_woken.notify_all();
    }
    // Collects until `done` holds.
    template <class Done>
    void CollectUntil(ThumbnailStrip& strip, Done done) {
        int seen = 0;
        strip.Collect();
        while (!done()) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_woken.wait(lock, [&] { return m_wakes > seen; });
                seen = m_wakes;
            }
            strip.Collect();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    int m_wakes = 0;
};

size_t HeapInUse() { return mallinfo2().uordblks; }

// Samples the heap in use while it lives; the largest value seen.
class PeakHeap {
public:
    PeakHeap() : m_thread([this] {
        while (!m_stop) {
            m_peak = std::max(m_peak.load(), HeapInUse());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }) {}
    size_t Stop() {
        m_stop = true;
        m_thread.join();
        return std::max(m_peak.load(), HeapInUse());
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_peak{0};
    std::thread m_thread;
};

// Page 0 of the strip with its six names, from the moment the folder is
// chosen; the thumbnails are not waited for.
void BM_FolderFirstPage(benchmark::State& state) {
    const std::string& folder = BigFolder::Path(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CollectingView view;
        ThumbnailStrip strip;
        strip.SetView(&view);
        strip.SetNameOrder(FileManagerNameOrder(), FileManagerNameSort());
        strip.OpenFolder(folder);
        view.CollectUntil(strip, [&] { return strip.Paths().size() >= 6 || !strip.Listing(); });
        benchmark::DoNotOptimize(strip.SlotPath(5));
        state.PauseTiming();
        strip.SetView(nullptr);
        state.ResumeTiming();
    }
}

// The whole list, with the memory it holds once listed and at most while
// it was made.
void BM_FolderWholeListing(benchmark::State& state) {
    const std::string& folder = BigFolder::Path(static_cast<int>(state.range(0)));
    double held = 0, peak = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        PeakHeap sampler;
        {
            CollectingView view;
            ThumbnailStrip strip;
            strip.SetView(&view);
            strip.SetNameOrder(FileManagerNameOrder(), FileManagerNameSort());
            strip.OpenFolder(folder);
            view.CollectUntil(strip, [&] { return !strip.Listing(); });
            held = static_cast<double>(HeapInUse() - before) / 1e6;
            benchmark::DoNotOptimize(strip.Paths().back());
            state.PauseTiming();
            strip.SetView(nullptr);
        }
        peak = static_cast<double>(sampler.Stop() - before) / 1e6;
        state.ResumeTiming();
    }
    state.counters["list_MB"] = held;
    state.counters["peak_MB"] = peak;
}

#ifdef VEXLOR_BENCH_BATCH
// Notes when the batch writes its first line (the first photo, an empty
// file, failed: it had started just before) and stops the batch there as
// Ctrl+C would.
class FirstLine : public std::streambuf {
public:
    std::chrono::steady_clock::time_point at;
    bool seen = false;

protected:
    int overflow(int c) override {
        if (!seen) {
            seen = true;
            at = std::chrono::steady_clock::now();
            ::raise(SIGINT);
        }
        return c;
    }
};

void BM_BatchFirstJob(benchmark::State& state) {
    const std::string& folder = BigFolder::Path(static_cast<int>(state.range(0)));
    const std::string out = folder + "../out/{name}.jpg";
    for (auto _ : state) {
        FirstLine line;
        std::ostream err(&line);
        const auto start = std::chrono::steady_clock::now();
        RunWallpaperBatch({folder, "--out", out, "--size", "240x320", "--jobs", "1"}, err);
        if (!line.seen) {
            state.SkipWithError("the batch wrote nothing");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(line.at - start).count());
    }
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_FolderFirstPage)->Apply(Sizes)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FolderWholeListing)->Apply(Sizes)->UseRealTime()->MeasureProcessCPUTime();
#ifdef VEXLOR_BENCH_BATCH
BENCHMARK(BM_BatchFirstJob)->Apply(Sizes)->UseManualTime();
#endif

}  // namespace
