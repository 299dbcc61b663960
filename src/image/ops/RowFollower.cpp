// SPDX-License-Identifier: MIT
#include "image/ops/RowFollower.h"

#include <system_error>
#include <utility>

// Runs a callback on a second thread over rows that a producer is still making. Publishing raises
// m_ready, and the worker takes everything from m_done up to it as one range, until finishing or
// abandoning stops and joins it. If no thread could start, published rows wait for Finish.
void RowFollower::Start(std::function<void(uint32_t, uint32_t)> work) {
    m_work = std::move(work);
    m_started = true;
    try {
        m_thread = std::thread([this] { Follow(); });
    } catch (const std::system_error&) {
        // No thread: Finish does the work.
    }
}

void RowFollower::Publish(uint32_t ready) {
    if (!m_started || !m_thread.joinable()) {
        m_ready = ready;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ready = ready;
    }
    m_changed.notify_one();
}

void RowFollower::Follow() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_abandoned || m_finishing || m_ready > m_done; });
        if (m_abandoned) return;
        if (m_ready > m_done) {
            const uint32_t first = m_done, end = m_ready;
            // Unlocked during the work, so that Publish need not wait for a range to end.
            lock.unlock();
            m_work(first, end);
            lock.lock();
            m_done = end;
            continue;
        }
        // Tested only once no rows are left: with 64 done and 100 published, rows 64 to 99 are
        // worked on before the thread ends.
        if (m_finishing) return;
    }
}

void RowFollower::Finish() {
    if (!m_started) return;
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finishing = true;
        }
        m_changed.notify_one();
        m_thread.join();
    } else if (m_ready > m_done) {
        m_work(m_done, m_ready);
        m_done = m_ready;
    }
    m_started = false;
}

void RowFollower::Abandon() {
    if (!m_started) return;
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_abandoned = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }
    m_started = false;
}
