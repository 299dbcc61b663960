// SPDX-License-Identifier: MIT
#include "gallery/ThumbnailWorkers.h"

#include <new>
#include <utility>

#include "posix/AvailableCores.h"

// Makes thumbnails on a fixed set of threads. Replace swaps the waiting jobs and sets the current
// generation; Run takes one job at a time, makes it through the cache and queues the result if it
// is still wanted; TakeFinished empties that queue. One mutex guards both queues, the generation
// and the stop flag. The cache is held by reference and must outlive the pool.
ThumbnailWorkers::ThumbnailWorkers(ThumbnailCache& cache, std::function<void()> wake, unsigned threads)
    : m_cache(cache), m_wake(std::move(wake)) {
    if (threads == 0) threads = 1;
    m_threads.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { Run(); });
}

// A worker in the middle of a job may still call m_wake before it is joined, so whatever that
// callback uses must live until this returns.
ThumbnailWorkers::~ThumbnailWorkers() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_jobsWaiting.notify_all();
    for (std::thread& t : m_threads) t.join();
}

unsigned ThumbnailWorkers::DefaultThreadCount() {
    return AvailableCores();
}

void ThumbnailWorkers::Replace(uint64_t generation, std::vector<ThumbnailJob> jobs) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_generation = generation;
        m_jobs.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    }
    m_jobsWaiting.notify_all();
}

std::vector<FinishedThumbnail> ThumbnailWorkers::TakeFinished() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replace does not clear this queue, so the results can include an earlier generation's.
    return std::exchange(m_finished, {});
}

void ThumbnailWorkers::WaitForFinished() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Jobs with slot -1 never end this wait.
    m_finishedWaiting.wait(lock, [this] { return !m_finished.empty(); });
}

void ThumbnailWorkers::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_jobsWaiting.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) return;
        ThumbnailJob job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Decoding runs unlocked, so workers overlap and Replace need not wait for them.
        lock.unlock();
        SharedThumbnail thumbnail;
        try {
            thumbnail = m_cache.Make(job.path);
        } catch (const std::bad_alloc&) {
            // Out of memory for this one: its slot shows as a file that does
            // not decode, and the next look at the page tries again.
            thumbnail = m_unreadable;
        }
        lock.lock();
        // The lock is held again here, as the wait at the top of the loop requires.
        if (job.slot < 0 || job.generation != m_generation) continue;
        m_finished.push_back(FinishedThumbnail{job.generation, job.slot, std::move(thumbnail)});
        m_finishedWaiting.notify_all();
        // Released first, so the callback may take this mutex, for example through TakeFinished.
        lock.unlock();
        m_wake();
        lock.lock();
    }
}
