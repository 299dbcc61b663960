// SPDX-License-Identifier: MIT
// Holds a folder listing after each run it hands over, until the test lets
// it go on: what the strip shows while the rest of a folder is still to
// come, without timing anything.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "gallery/FolderListing.h"

class ListingGate {
public:
    // A pace that hands over `firstRun` paths, then `run` at a time, and
    // waits here after each; every folder goes to the listing's thread.
    FolderListingPace Pace(size_t firstRun, size_t run) {
        FolderListingPace pace;
        pace.namesAtOnce = 0;
        pace.firstRun = firstRun;
        pace.run = run;
        pace.afterRun = [this](size_t) { AfterRun(); };
        return pace;
    }
    // Blocks until `runs` runs in all have been handed over.
    void WaitForRuns(size_t runs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_handedOver >= runs; });
    }
    // Lets one more run be handed over.
    void Allow() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_allowed;
        m_changed.notify_all();
    }
    // Lets the listing run to its end (also before a listing is stopped).
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    void AfterRun() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_handedOver;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open || m_handedOver < m_allowed; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_handedOver = 0;
    size_t m_allowed = 1;  // the first run goes through
    bool m_open = false;
};
