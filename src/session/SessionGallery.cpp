// The session's share of the strip: a click loads the slot's file.
#include "gallery/Thumbnail.h"
#include "session/EditingSession.h"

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

void EditingSession::SelectThumbnail(Point p) {
    const int pressed = m_strip.TakePressed();
    // A release that ends a picture or decoration drag is no click.
    if (!ThumbnailStrip::InArea(p) || m_bDragPicture || m_bDragBorder) return;
    // A slot with a file is filled, even before its thumbnail is made, and
    // even when it will not decode: the load then says so.
    const std::string file = m_strip.FileAt(p, pressed);
    if (!file.empty()) LoadPicture(file);
    m_nBorderOffsetX = m_nBorderOffsetY = 0;
}
