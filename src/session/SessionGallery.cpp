// The thumbnail strip: folder, pages of six, hover and click.
#include "gallery/FolderScan.h"
#include "gallery/Thumbnail.h"
#include "gallery/ThumbnailCache.h"
#include "gallery/ThumbnailWorkers.h"
#include "session/EditingSession.h"

namespace {

bool InStripArea(Point p) {
    const Rect& a = EditingSession::kStripArea;
    return p.x >= a.left && p.x <= a.right && p.y >= a.top && p.y <= a.bottom;
}

}  // namespace

void EditingSession::FreeThumbnails() {
    for (auto& thumb : m_pThumbs) thumb.reset();
    for (bool& pending : m_bThumbPending) pending = false;
    // Whatever is still being made belongs to a strip no longer shown.
    ++m_nThumbGeneration;
    if (m_thumbWorkers) m_thumbWorkers->Replace(m_nThumbGeneration, {});
}

ThumbnailWorkers& EditingSession::Workers() {
    if (!m_thumbWorkers)
        m_thumbWorkers = std::make_unique<ThumbnailWorkers>(*m_thumbCache, [this] { WakeForThumbnails(); });
    return *m_thumbWorkers;
}

void EditingSession::WakeForThumbnails() {
    // One call to the view stands for every thumbnail finished before the
    // window collects them.
    if (m_bThumbsWaking.exchange(true)) return;
    std::lock_guard<std::mutex> lock(m_viewMutex);
    m_view->ThumbnailsReady();
}

void EditingSession::OpenFolder(const std::string& folder) {
    // A cancelled picker keeps the remembered folder, the list and the strip.
    if (folder.empty()) return;
    m_strFolder = WithTrailingSeparator(folder);
    RescanFolder();
}

void EditingSession::RescanFolder() {
    m_paths = m_strFolder.empty() ? std::vector<std::string>() : ScanFolder(m_strFolder, m_nameOrder);
    m_nPage = 0;
    FillThumbnails();
    UpdatePageButtons();
}

void EditingSession::FillThumbnails() {
    FreeThumbnails();
    const size_t first = static_cast<size_t>(kThumbCount) * static_cast<size_t>(m_nPage);
    std::vector<ThumbnailJob> jobs;
    for (size_t k = first; k < m_paths.size() && k < first + kThumbCount; ++k) {
        const int slot = static_cast<int>(k - first);
        m_pThumbs[slot] = m_thumbCache->Find(m_paths[k]);
        if (!m_pThumbs[slot]) {
            m_bThumbPending[slot] = true;
            jobs.push_back(ThumbnailJob{m_nThumbGeneration, slot, m_paths[k]});
        }
    }
    // The next page is the likely next look; a page back is still kept.
    for (size_t k = first + kThumbCount; k < m_paths.size() && k < first + 2 * kThumbCount; ++k)
        jobs.push_back(ThumbnailJob{m_nThumbGeneration, -1, m_paths[k]});
    if (!jobs.empty()) Workers().Replace(m_nThumbGeneration, std::move(jobs));
    Invalidate(kStripArea);
}

void EditingSession::CollectThumbnails() {
    // Cleared first: a thumbnail finished after the take below wakes the
    // window again.
    m_bThumbsWaking = false;
    if (!m_thumbWorkers) return;
    bool changed = false;
    for (FinishedThumbnail& done : m_thumbWorkers->TakeFinished()) {
        if (done.generation != m_nThumbGeneration || done.slot < 0 || done.slot >= kThumbCount ||
            !m_bThumbPending[done.slot])
            continue;
        m_pThumbs[done.slot] = std::move(done.thumbnail);
        m_bThumbPending[done.slot] = false;
        changed = true;
    }
    if (changed) Invalidate(kStripArea);
}

bool EditingSession::ThumbnailsPending() const {
    for (bool pending : m_bThumbPending)
        if (pending) return true;
    return false;
}

void EditingSession::WaitForThumbnails() {
    while (ThumbnailsPending()) {
        Workers().WaitForFinished();
        CollectThumbnails();
    }
}

void EditingSession::UpdatePageButtons() {
    const bool next = static_cast<size_t>(kThumbCount) * (m_nPage + 1) < m_paths.size();
    m_view->EnablePageButtons(m_nPage != 0, next);
}

void EditingSession::NextPage() {
    ++m_nPage;
    FillThumbnails();
    UpdatePageButtons();
}

void EditingSession::PreviousPage() {
    --m_nPage;
    FillThumbnails();
    UpdatePageButtons();
}

void EditingSession::UpdateHotThumb(Point p) {
    if (!InStripArea(p)) return;
    for (int i = 0; i < kThumbCount; ++i) {
        if (m_rcThumbs[i].Contains(p) && i != m_nHotThumb) {
            m_nHotThumb = i;
            Invalidate(kStripArea);
        }
    }
}

bool EditingSession::LoadPicture(const std::string& path) {
    std::unique_ptr<CPicture> decoded = LoadGalleryPicture(path, ShrinkForEditing);
    if (!decoded->IsValid()) {
        m_view->PictureUnreadable(path);
        return false;
    }
    BeginEditing(std::move(decoded));
    if (!m_strLoadMessage.empty()) m_view->PictureRefused(m_strLoadMessage);
    return true;
}

int EditingSession::ThumbSlotAt(Point p) const {
    if (!InStripArea(p)) return -1;
    for (int i = 0; i < kThumbCount; ++i)
        if (m_rcThumbs[i].Contains(p)) return i;
    return -1;
}

void EditingSession::SelectThumbnail(Point p) {
    const int pressed = m_nPressedThumb;
    m_nPressedThumb = -1;
    // A release that ends a picture or decoration drag is no click.
    if (!InStripArea(p) || m_bDragPicture || m_bDragBorder) return;
    const int slot = ThumbSlotAt(p);
    // A slot with a file is filled, even before its thumbnail is made, and
    // even when it will not decode: the load then says so.
    const size_t k = static_cast<size_t>(kThumbCount) * m_nPage + static_cast<size_t>(slot);
    if (slot >= 0 && slot == pressed && k < m_paths.size()) LoadPicture(m_paths[k]);
    m_nBorderOffsetX = m_nBorderOffsetY = 0;
}
