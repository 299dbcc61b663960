// The thumbnail strip: folder, pages of six, hover and click.
#include "editor/session/EditingSession.h"
#include "gallery/FolderScan.h"
#include "gallery/Thumbnail.h"

namespace {

bool InStripArea(Point p) {
    const Rect& a = EditingSession::kStripArea;
    return p.x >= a.left && p.x <= a.right && p.y >= a.top && p.y <= a.bottom;
}

}  // namespace

void EditingSession::FreeThumbnails() {
    for (auto& thumb : m_pThumbs) thumb.reset();
}

void EditingSession::OpenFolder(const std::string& folder) {
    // A cancelled picker keeps the remembered folder, the list and the strip.
    if (folder.empty()) return;
    m_strFolder = WithTrailingSeparator(folder);
    RescanFolder();
}

void EditingSession::RescanFolder() {
    m_paths = m_strFolder.empty() ? std::vector<std::string>() : ScanFolder(m_strFolder, m_nameOrder);
    // Reset before the refill, because FillThumbnails and UpdatePageButtons both index the new
    // list by this page.
    m_nPage = 0;
    FillThumbnails();
    UpdatePageButtons();
}

void EditingSession::FillThumbnails() {
    FreeThumbnails();
    // With 15 paths, page 2 starts at path 12: slots 0 to 2 get paths 12 to 14, and slots 3 to 5
    // stay null.
    const size_t first = static_cast<size_t>(kThumbCount) * static_cast<size_t>(m_nPage);
    for (size_t k = first; k < m_paths.size() && k < first + kThumbCount; ++k)
        m_pThumbs[k - first] = MakeThumbnail(m_paths[k]);
    Invalidate(kStripArea);
}

void EditingSession::UpdatePageButtons() {
    // With 12 paths, page 1 gives 6 * 2 < 12, which is false, so a full last page offers no next
    // one.
    const bool next = static_cast<size_t>(kThumbCount) * (m_nPage + 1) < m_paths.size();
    m_view->EnablePageButtons(m_nPage != 0, next);
}

void EditingSession::NextPage() {
    // The range is not checked here; call this only while UpdatePageButtons reports a next page.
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
        // Moves within the hot slot cause no repaint, and a point between slots leaves the last
        // one hot.
        if (m_rcThumbs[i].Contains(p) && i != m_nHotThumb) {
            m_nHotThumb = i;
            Invalidate(kStripArea);
        }
    }
}

bool EditingSession::LoadPicture(const std::string& path) {
    std::unique_ptr<CPicture> decoded = LoadGalleryPicture(path, ShrinkForEditing);
    // Returning before BeginEditing leaves the current session untouched.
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

// Must run before EndDrags, which clears the drag flags tested below.
void EditingSession::SelectThumbnail(Point p) {
    const int pressed = m_nPressedThumb;
    // Each release uses up the press, so a later release cannot pair with an old one.
    m_nPressedThumb = -1;
    // A release that ends a picture or decoration drag is no click.
    if (!InStripArea(p) || m_bDragPicture || m_bDragBorder) return;
    const int slot = ThumbSlotAt(p);
    // A click needs press and release on the same filled slot.
    if (slot >= 0 && slot == pressed && m_pThumbs[slot]) {
        const size_t k = static_cast<size_t>(kThumbCount) * m_nPage + slot;
        if (k < m_paths.size()) LoadPicture(m_paths[k]);
    }
    m_nBorderOffsetX = m_nBorderOffsetY = 0;
}
