// SPDX-License-Identifier: MIT
// The session's share of the strip: a click loads the slot's file.
#include "gallery/Thumbnail.h"
#include "session/EditingSession.h"

bool EditingSession::LoadPicture(const std::string& path) {
    std::unique_ptr<CPicture> decoded = LoadGalleryPicture(path, LoadRule());
    if (!decoded->IsValid()) {
        m_view->PictureUnreadable(path);
        return false;
    }
    // Asked once the picture is known to open: a file that cannot be read
    // replaces nothing, so it asks nothing.
    if (!MayReplacePicture()) return false;
    BeginEditing(std::move(decoded));
    m_strLoadedPath = path;
    // The strip marks the loaded picture's slot, with a bar below the slots.
    Invalidate(ThumbnailStrip::kPaintArea);
    m_view->PictureLoaded(path);
    if (!m_strLoadMessage.empty()) m_view->PictureRefused(m_strLoadMessage);
    return true;
}

bool EditingSession::MayReplacePicture() {
    if (!m_bLoaded || !m_bModified) return true;
    return m_view->ConfirmReplaceEdits();
}

std::string EditingSession::SlotPath(int slot) const { return m_strip.SlotPath(slot); }

bool EditingSession::SlotUnreadable(int slot) const { return m_strip.SlotUnreadable(slot); }

int EditingSession::LoadedSlot() const {
    if (m_strLoadedPath.empty() || !m_bLoaded) return -1;
    for (int i = 0; i < kThumbCount; ++i)
        if (m_strip.SlotPath(i) == m_strLoadedPath) return i;
    return -1;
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
