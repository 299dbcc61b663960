// SPDX-License-Identifier: MIT
#include "session/ThumbnailStrip.h"

#include <algorithm>
#include <cstddef>

#include "gallery/DesktopThumbnails.h"
#include "gallery/FolderScan.h"
#include "gallery/Thumbnail.h"
#include "gallery/ThumbnailCache.h"
#include "gallery/ThumbnailWorkers.h"

namespace {

// Some sixteen pages of thumbnails, about 100 x 75 pixels each: a few
// megabytes at most.
constexpr size_t kKeptThumbnails = 16 * ThumbnailStrip::kSlotCount;

}  // namespace

// Thumbnails are shared with the desktop's file managers and viewers: a
// photo another program (or an earlier run) has a thumbnail of is not decoded.
ThumbnailStrip::ThumbnailStrip()
    : m_thumbCache(std::make_unique<ThumbnailCache>(kKeptThumbnails, DesktopThumbnails::FromEnvironment(kThumbnailSide))) {
    for (int i = 0; i < kSlotCount; ++i) m_rcThumbs[i] = Rect{18 + 105 * i, 18, 118 + 105 * i, 118};
}

ThumbnailStrip::~ThumbnailStrip() {
    m_listing.reset();
    m_thumbWorkers.reset();
}

void ThumbnailStrip::SetView(SessionView* view) {
    std::lock_guard<std::mutex> lock(m_viewMutex);
    m_view = view ? view : &m_nullView;
}

bool ThumbnailStrip::InArea(Point p) {
    return p.x >= kArea.left && p.x <= kArea.right && p.y >= kArea.top && p.y <= kArea.bottom;
}

void ThumbnailStrip::Free() {
    for (auto& thumb : m_pThumbs) thumb.reset();
    for (bool& pending : m_bThumbPending) pending = false;
    // Whatever is still being made belongs to a strip no longer shown.
    ++m_nThumbGeneration;
    if (m_thumbWorkers) m_thumbWorkers->Replace(m_nThumbGeneration, {});
}

ThumbnailWorkers& ThumbnailStrip::Workers() {
    if (!m_thumbWorkers)
        m_thumbWorkers = std::make_unique<ThumbnailWorkers>(*m_thumbCache, [this] { WakeForThumbnails(); });
    return *m_thumbWorkers;
}

void ThumbnailStrip::WakeForThumbnails() {
    // One call to the view stands for every thumbnail finished before the
    // window collects them.
    if (m_bThumbsWaking.exchange(true)) return;
    std::lock_guard<std::mutex> lock(m_viewMutex);
    m_view->ThumbnailsReady();
}

void ThumbnailStrip::OpenFolder(const std::string& folder) {
    // A cancelled picker keeps the remembered folder, the list and the strip.
    if (folder.empty()) return;
    m_strFolder = WithTrailingSeparator(folder);
    Rescan();
}

void ThumbnailStrip::Rescan() {
    m_strWanted.clear();
    StartListing();
    Fill();
    UpdatePageButtons();
}

void ThumbnailStrip::OpenFolderAt(const std::string& folder, const std::string& file) {
    m_strFolder = folder;
    m_strWanted = file;
    m_nSearched = 0;
    StartListing();
    TakeListed();
    // Nothing shows before the file's page does.
    if (!m_strWanted.empty()) {
        Fill();
        UpdatePageButtons();
    }
}

void ThumbnailStrip::StartListing() {
    // The listing of the folder shown before stops here.
    m_listing.reset();
    m_paths.clear();
    m_paths.shrink_to_fit();
    m_nPage = 0;
    if (m_strFolder.empty()) return;
    // Listings wake the window as thumbnails do: one call stands for both.
    m_listing = std::make_unique<FolderListing>(
        m_strFolder, m_nameOrder, m_nameSort, [this] { WakeForThumbnails(); }, m_listingPace);
    // A small folder is listed whole already.
    FolderListing::Taken taken = m_listing->Take();
    m_paths = std::move(taken.paths);
    if (taken.finished) m_listing.reset();
}

void ThumbnailStrip::ShowEntry(size_t index) {
    m_nPage = static_cast<int>(index / kSlotCount);
    Fill();
    UpdatePageButtons();
    m_nHotThumb = static_cast<int>(index % kSlotCount);
}

void ThumbnailStrip::TakeListed() {
    const size_t before = m_paths.size();
    if (m_listing) {
        FolderListing::Taken taken = m_listing->Take();
        if (taken.finished) m_listing.reset();
        // What arrives sorts after everything listed: the pages before the
        // end of the list stay as they are.
        m_paths.insert(m_paths.end(), std::make_move_iterator(taken.paths.begin()),
                       std::make_move_iterator(taken.paths.end()));
    }
    if (!m_strWanted.empty()) {
        // Waiting for a file's page: it shows once the file is listed, or,
        // when the list ends without it, page 0 does.
        const auto found =
            std::find(m_paths.begin() + static_cast<std::ptrdiff_t>(m_nSearched), m_paths.end(), m_strWanted);
        m_nSearched = m_paths.size();
        if (found == m_paths.end() && m_listing) return;
        m_strWanted.clear();
        ShowEntry(found == m_paths.end() ? 0 : static_cast<size_t>(found - m_paths.begin()));
        return;
    }
    if (m_paths.size() == before) return;
    // The page shown is filled again only when it, or the next page it
    // prefetches, had room for what arrived.
    const size_t first = static_cast<size_t>(kSlotCount) * static_cast<size_t>(m_nPage);
    if (before < first + 2 * kSlotCount) Fill();
    UpdatePageButtons();
}

void ThumbnailStrip::WaitForListing() {
    while (m_listing) {
        m_listing->WaitForRun();
        TakeListed();
    }
}

void ThumbnailStrip::Fill() {
    Free();
    size_t first = static_cast<size_t>(kSlotCount) * static_cast<size_t>(m_nPage);
    std::vector<ThumbnailJob> jobs;
    // A page waiting for a file shows nothing yet.
    if (!m_strWanted.empty()) first = m_paths.size();
    for (size_t k = first; k < m_paths.size() && k < first + kSlotCount; ++k) {
        const int slot = static_cast<int>(k - first);
        m_pThumbs[slot] = m_thumbCache->Find(m_paths[k]);
        if (!m_pThumbs[slot]) {
            m_bThumbPending[slot] = true;
            jobs.push_back(ThumbnailJob{m_nThumbGeneration, slot, m_paths[k]});
        }
    }
    // The next page is the likely next look; a page back is still kept.
    for (size_t k = first + kSlotCount; k < m_paths.size() && k < first + 2 * kSlotCount; ++k)
        jobs.push_back(ThumbnailJob{m_nThumbGeneration, -1, m_paths[k]});
    if (!jobs.empty()) Workers().Replace(m_nThumbGeneration, std::move(jobs));
    Invalidate();
}

void ThumbnailStrip::Collect() {
    // Cleared first: a thumbnail finished after the take below wakes the
    // window again.
    m_bThumbsWaking = false;
    TakeListed();
    if (!m_thumbWorkers) return;
    bool changed = false;
    for (FinishedThumbnail& done : m_thumbWorkers->TakeFinished()) {
        if (done.generation != m_nThumbGeneration || done.slot < 0 || done.slot >= kSlotCount ||
            !m_bThumbPending[done.slot])
            continue;
        m_pThumbs[done.slot] = std::move(done.thumbnail);
        m_bThumbPending[done.slot] = false;
        changed = true;
    }
    if (changed) Invalidate();
}

bool ThumbnailStrip::Pending() const {
    for (bool pending : m_bThumbPending)
        if (pending) return true;
    return false;
}

void ThumbnailStrip::WaitForThumbnails() {
    while (Pending()) {
        Workers().WaitForFinished();
        Collect();
    }
}

void ThumbnailStrip::UpdatePageButtons() {
    const bool waiting = !m_strWanted.empty();
    const bool next = !waiting && static_cast<size_t>(kSlotCount) * (m_nPage + 1) < m_paths.size();
    m_view->EnablePageButtons(!waiting && m_nPage != 0, next);
}

void ThumbnailStrip::NextPage() {
    ++m_nPage;
    Fill();
    UpdatePageButtons();
}

void ThumbnailStrip::PreviousPage() {
    --m_nPage;
    Fill();
    UpdatePageButtons();
}

int ThumbnailStrip::SlotAt(Point p) const {
    if (!InArea(p)) return -1;
    for (int i = 0; i < kSlotCount; ++i)
        if (m_rcThumbs[i].Contains(p)) return i;
    return -1;
}

void ThumbnailStrip::UpdateHot(Point p) {
    if (!InArea(p)) return;
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_rcThumbs[i].Contains(p) && i != m_nHotThumb) {
            m_nHotThumb = i;
            Invalidate();
        }
    }
}

std::string ThumbnailStrip::FileAt(Point p, int pressed) const {
    if (!m_strWanted.empty()) return std::string();
    const int slot = SlotAt(p);
    if (slot < 0 || slot != pressed) return std::string();
    const size_t k = static_cast<size_t>(kSlotCount) * m_nPage + static_cast<size_t>(slot);
    return k < m_paths.size() ? m_paths[k] : std::string();
}

std::string ThumbnailStrip::SlotPath(int slot) const {
    if (!m_strWanted.empty()) return std::string();
    if (slot < 0 || slot >= kSlotCount) return std::string();
    const size_t k = static_cast<size_t>(kSlotCount) * static_cast<size_t>(m_nPage) + static_cast<size_t>(slot);
    return k < m_paths.size() ? m_paths[k] : std::string();
}

bool ThumbnailStrip::SlotUnreadable(int slot) const {
    if (SlotPath(slot).empty() || m_bThumbPending[slot]) return false;
    return m_pThumbs[slot] && !m_pThumbs[slot]->IsValid();
}
