// Canvas interaction: zoom steps and the picture and border drags.
#include "editor/session/EditingSession.h"

void EditingSession::ClampToFrame(Rect& r) const {
    // Four pure shifts in this order: when the picture is smaller than the
    // frame in a direction, the right or bottom shift, coming last, wins.
    auto shiftX = [&r](int32_t d) { r.left += d; r.right += d; };
    auto shiftY = [&r](int32_t d) { r.top += d; r.bottom += d; };
    if (r.left > m_rcFrame.left) shiftX(m_rcFrame.left - r.left);
    if (r.top > m_rcFrame.top) shiftY(m_rcFrame.top - r.top);
    if (r.right < m_rcFrame.right) shiftX(m_rcFrame.right - r.right);
    if (r.bottom < m_rcFrame.bottom) shiftY(m_rcFrame.bottom - r.bottom);
}

void EditingSession::FitPictureRect() {
    if (!m_bLoaded || !m_pCurrent || m_nZoom <= 0) return;
    const int64_t w = m_pCurrent->GetWidth();
    const int64_t h = m_pCurrent->GetHeight();
    if (w == 0 || h == 0) return;
    const int64_t fw = m_rcFrame.Width();
    const int64_t fh = m_rcFrame.Height();
    int64_t z = m_nZoom;
    // floor(w * z / 100) >= fw holds exactly from z = ceil(100 * fw / w) on.
    if (w * z / 100 < fw || h * z / 100 < fh) {
        const int64_t zw = (100 * fw + w - 1) / w;
        const int64_t zh = (100 * fh + h - 1) / h;
        z = zw > zh ? zw : zh;
    }
    m_nZoom = static_cast<int>(z);
    Rect r{m_rcPicture.left, m_rcPicture.top, m_rcPicture.left + static_cast<int32_t>(w * z / 100),
           m_rcPicture.top + static_cast<int32_t>(h * z / 100)};
    ClampToFrame(r);
    m_rcPicture = r;
    m_nRectPictureWidth = static_cast<uint32_t>(w);
    m_nRectPictureHeight = static_cast<uint32_t>(h);
    m_view->ShowZoom(m_nZoom);
    Invalidate(m_rcFrame);
}

void EditingSession::FollowCurrentSize() {
    if (!m_pCurrent) return;
    if (m_pCurrent->GetWidth() == m_nRectPictureWidth && m_pCurrent->GetHeight() == m_nRectPictureHeight) return;
    FitPictureRect();
}

void EditingSession::ApplyZoom() {
    if (!m_bLoaded || m_nZoom <= 0 || !m_pCurrent) return;
    const uint32_t w0 = m_pCurrent->GetWidth();
    const uint32_t h0 = m_pCurrent->GetHeight();
    if (w0 == 0 || h0 == 0) return;
    if (m_nZoom > kMaxZoom) m_nZoom = kMaxZoom;
    const Rect old = m_rcPicture;
    const uint32_t z = static_cast<uint32_t>(m_nZoom);
    Rect r{old.left, old.top, old.left + static_cast<int32_t>(w0 * z / 100),
              old.top + static_cast<int32_t>(h0 * z / 100)};
    // More than sixteen times larger in one step is refused.
    const uint32_t oldWidth = static_cast<uint32_t>(old.Width());
    if (oldWidth == 0 || static_cast<uint32_t>(r.Width()) / oldWidth > 16) r = old;
    if (r.Width() < m_rcFrame.Width() || r.Height() < m_rcFrame.Height())
        r = old;
    else
        ClampToFrame(r);
    // The percentage of the rectangle kept, halves rounded up.
    const uint64_t rw = static_cast<uint32_t>(r.Width());
    m_nZoom = static_cast<int>((rw * 200 + w0) / (2 * static_cast<uint64_t>(w0)));
    m_rcPicture = r;
    m_nRectPictureWidth = w0;
    m_nRectPictureHeight = h0;
    m_view->ShowZoom(m_nZoom);
}

void EditingSession::ZoomStep(int delta) {
    m_nZoom += delta;
    ApplyZoom();
    Invalidate(m_rcFrame);
}

void EditingSession::SetZoom(int zoom) {
    m_nZoom = zoom;
    ApplyZoom();
    Invalidate(m_rcFrame);
}

void EditingSession::LeftButtonDown(Point p) {
    m_nPressedThumb = ThumbSlotAt(p);
    if (!m_rcFrame.Contains(p)) return;
    m_ptLast = p;
    m_bDragPicture = true;
}

void EditingSession::RightButtonDown(Point p) {
    if (!m_rcFrame.Contains(p)) return;
    m_ptLast = p;
    m_bDragBorder = true;
}

void EditingSession::MouseMove(Point p) {
    if (m_bDragPicture) {
        Rect r = m_rcPicture;
        const int32_t dx = p.x - m_ptLast.x;
        const int32_t dy = p.y - m_ptLast.y;
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        m_ptLast = p;
        ClampToFrame(r);
        m_rcPicture = r;
        Invalidate(m_rcFrame);
    }
    if (m_bDragBorder && m_pBorder) {
        // Mix reads border pixel (x + offsetX, y + offsetY) with rows from the
        // bottom, so these signs make the border follow the pointer.
        m_nBorderOffsetX += m_ptLast.x - p.x;
        m_nBorderOffsetY += p.y - m_ptLast.y;
        m_ptLast = p;
        Invalidate(m_rcFrame);
    }
    UpdateHotThumb(p);
}

void EditingSession::EndDrags() { m_bDragBorder = m_bDragPicture = false; }

void EditingSession::MouseWheel(Point p, int delta) {
    if (!m_rcFrame.Contains(p)) return;
    ZoomStep(delta > 0 ? 1 : -1);
}
