// SPDX-License-Identifier: MIT
#include "gallery/FolderListing.h"

#include <algorithm>
#include <utility>

FolderListing::FolderListing(std::string folder, NameOrder order, NameSort sort, std::function<void()> wake,
                             const FolderListingPace& pace)
    : m_folder(std::move(folder)),
      m_order(std::move(order)),
      m_sort(std::move(sort)),
      m_wake(std::move(wake)),
      m_pace(pace) {
    DIR* dir = opendir(m_folder.c_str());
    if (!dir) {
        // A folder that cannot be read lists nothing, as a scan does.
        m_finished = true;
        return;
    }
    // A small folder is there at once, as it always was: no page shown
    // empty for a moment, no thread.
    const size_t atOnce = std::min(m_pace.namesAtOnce, m_pace.maxNames);
    // Entries that are no pictures count too: a huge folder of other files
    // is not read on the caller's thread either.
    if (ReadPictureNames(dir, atOnce + 1, m_read, nullptr, 4 * atOnce + 64) && m_read.names.size() <= atOnce) {
        closedir(dir);
        m_ready_paths = OrderedPaths(m_folder, m_read, m_order, m_sort);
        m_read = FolderNames();
        m_finished = true;
        return;
    }
    m_thread = std::thread([this, dir] { Run(dir); });
}

FolderListing::~FolderListing() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

void FolderListing::Run(DIR* dir) {
    // The rest of the names, a bounded number of them.
    while (!m_stop && m_read.names.size() < m_pace.maxNames) {
        const size_t room = m_pace.maxNames - m_read.names.size();
        if (ReadPictureNames(dir, std::min<size_t>(room, 4096), m_read, &m_stop)) break;
    }
    closedir(dir);
    if (m_stop) return;
    HandOver();
}

void FolderListing::HandOver() {
    const std::vector<size_t> sorted = SortedIndices(m_read.names, m_order, m_sort, m_stop);
    if (m_stop) return;
    std::vector<std::string> run;
    size_t runSize = std::max<size_t>(1, m_pace.firstRun);
    for (size_t k : sorted) {
        if (m_stop) return;
        std::string path = m_folder + m_read.names[k];
        // The name is not needed any more: the list does not hold every
        // name twice.
        std::string().swap(m_read.names[k]);
        if (m_read.regular[k] || IsListableFile(path)) run.push_back(std::move(path));
        if (run.size() >= runSize) {
            Publish(run, false);
            runSize = std::max<size_t>(1, m_pace.run);
        }
    }
    m_read = FolderNames();
    Publish(run, true);
}

void FolderListing::Publish(std::vector<std::string>& paths, bool finished) {
    size_t listed = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handedOver += paths.size();
        listed = m_handedOver;
        if (m_ready_paths.empty())
            m_ready_paths = std::move(paths);
        else
            m_ready_paths.insert(m_ready_paths.end(), std::make_move_iterator(paths.begin()),
                                 std::make_move_iterator(paths.end()));
        paths.clear();
        m_finished = finished;
    }
    m_ready.notify_all();
    m_wake();
    if (m_pace.afterRun && !finished) m_pace.afterRun(listed);
}

FolderListing::Taken FolderListing::Take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Taken taken;
    taken.paths = std::move(m_ready_paths);
    m_ready_paths.clear();
    taken.finished = m_finished;
    return taken;
}

void FolderListing::WaitForRun() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ready.wait(lock, [this] { return !m_ready_paths.empty() || m_finished; });
}
