// SPDX-License-Identifier: MIT
// Work that follows a producer of rows on a second core: while a decoder,
// which has no use for that core, fills rows one after another, the rows it
// has finished are handed on and worked on behind it. A 12-megapixel JPEG
// decodes on one core in about the time its colour conversion takes on the
// other, so the conversion costs the load little more than its last rows.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class RowFollower {
public:
    RowFollower() = default;
    ~RowFollower() { Abandon(); }
    RowFollower(const RowFollower&) = delete;
    RowFollower& operator=(const RowFollower&) = delete;

    // Starts following: work(first, end) will be called for consecutive
    // ranges of the rows the producer publishes, in order, on a thread of
    // its own (or, where no thread can start, on the caller's in Finish).
    void Start(std::function<void(uint32_t, uint32_t)> work);

    // Rows [0, ready) are finished. Cheap: call it every few rows.
    void Publish(uint32_t ready);

    // Waits until every published row has been worked on.
    void Finish();

    // Stops without working on what is left (the producer failed).
    void Abandon();

private:
    void Follow();

    std::function<void(uint32_t, uint32_t)> m_work;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    uint32_t m_ready = 0;
    uint32_t m_done = 0;
    bool m_finishing = false;
    bool m_abandoned = false;
    bool m_started = false;
    std::thread m_thread;
};
