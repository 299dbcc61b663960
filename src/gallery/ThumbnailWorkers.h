// SPDX-License-Identifier: MIT
// A small pool of threads that make thumbnails through a ThumbnailCache, so
// that the window's thread never decodes for the strip. Jobs are taken in
// the order given (the page shown first, then the page to prefetch); a new
// batch replaces whatever was still waiting. Finished thumbnails wait in a
// queue until the owner takes them on its own thread. A thumbnail that runs
// out of memory is handed over as one without pixels, as an unreadable file's.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gallery/ThumbnailCache.h"

struct ThumbnailJob {
    uint64_t generation = 0;
    int slot = -1;  // -1: only into the cache, nobody waits for it
    std::string path;
};

struct FinishedThumbnail {
    uint64_t generation = 0;
    int slot = -1;
    SharedThumbnail thumbnail;
};

class ThumbnailWorkers {
public:
    // `wake` is called on a worker thread after a thumbnail joined the
    // finished queue; it must not block.
    ThumbnailWorkers(ThumbnailCache& cache, std::function<void()> wake, unsigned threads = DefaultThreadCount());
    // Waits for the thumbnails being made (never for the queued ones).
    ~ThumbnailWorkers();
    ThumbnailWorkers(const ThumbnailWorkers&) = delete;
    ThumbnailWorkers& operator=(const ThumbnailWorkers&) = delete;

    // One worker per core, at least one.
    static unsigned DefaultThreadCount();

    // Drops the jobs still waiting and queues `jobs`. From now on only
    // results of `generation` are handed over; the others still fill the cache.
    void Replace(uint64_t generation, std::vector<ThumbnailJob> jobs);
    std::vector<FinishedThumbnail> TakeFinished();
    // Blocks until the finished queue holds something.
    void WaitForFinished();

private:
    void Run();

    ThumbnailCache& m_cache;
    // Made beforehand: what a job that ran out of memory hands over.
    const SharedThumbnail m_unreadable = std::make_shared<const CPicture>();
    const std::function<void()> m_wake;
    std::mutex m_mutex;
    std::condition_variable m_jobsWaiting;
    std::condition_variable m_finishedWaiting;
    std::deque<ThumbnailJob> m_jobs;
    std::vector<FinishedThumbnail> m_finished;
    uint64_t m_generation = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
