// SPDX-License-Identifier: MIT
// A folder's pictures listed off the caller's thread, handed over in name
// order as they are ready.
//
// Reading every name of a folder is quick (the file system gives names by
// the thousand, with their types); what takes time is the work per file:
// a look at each link or entry of an untold type, and, with a collator,
// ordering the names. So the names are all read and ordered first, and the
// per-file looks are made in name order afterwards, a run of paths handed
// over after each. Every path handed over sorts after every path handed
// over before it: a page once shown never gains, loses or reorders an entry
// while the rest arrive, and the pages after it grow at the end.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gallery/FolderScan.h"
#include "gallery/NameOrder.h"

struct FolderListingPace {
    // A folder with at most this many pictures (and at most four times as
    // many entries in all) is listed whole before the constructor returns,
    // without a thread.
    size_t namesAtOnce = 2000;
    // The first run handed over (the page shown and the next), then each
    // further run.
    size_t firstRun = 13;
    size_t run = 4096;
    // At most this many names are kept: a larger folder lists the first
    // ones the file system gives, in name order among themselves. About
    // 100 bytes each while listed.
    size_t maxNames = 500000;
    // Called on the listing's thread after each run is handed over, with
    // the number handed over so far (tests hold the listing there).
    std::function<void(size_t listed)> afterRun;
};

class FolderListing {
public:
    // Lists `folder` (ends with "/") in `order` (`sort` sorts many names in
    // the same order, when given). `wake` is called on the listing's thread
    // after a run was handed over; it must not block.
    FolderListing(std::string folder, NameOrder order, NameSort sort, std::function<void()> wake,
                  const FolderListingPace& pace = {});
    // Stops the listing and waits for its thread.
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    struct Taken {
        std::vector<std::string> paths;  // the next paths in name order
        bool finished = false;           // nothing follows them
    };
    // What was handed over since the last take.
    Taken Take();
    // Blocks until something is there to take.
    void WaitForRun();

private:
    void Run(DIR* dir);
    // Orders the names read and hands over the paths, a run at a time.
    void HandOver();
    void Publish(std::vector<std::string>& paths, bool finished);

    const std::string m_folder;
    const NameOrder m_order;
    const NameSort m_sort;
    const std::function<void()> m_wake;
    const FolderListingPace m_pace;
    FolderNames m_read;  // the listing thread's alone once it runs
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::string> m_ready_paths;
    bool m_finished = false;
    size_t m_handedOver = 0;
    std::thread m_thread;
};
