// SPDX-License-Identifier: MIT
// Canvas interaction: zoom steps and the picture and border drags.
#include "session/EditingSession.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Pointer positions and drags may be any int; edges are moved and clamped in
// 64 bits and only the result is brought back to the int32 fields.
struct Edges {
    int64_t left, top, right, bottom;
};

int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Four pure shifts in this order: when the picture is smaller than the
// frame in a direction, the right or bottom shift, coming last, wins.
void ClampEdges(Edges& r, const Rect& frame) {
    auto shiftX = [&r](int64_t d) {
        r.left += d;
        r.right += d;
    };
    auto shiftY = [&r](int64_t d) {
        r.top += d;
        r.bottom += d;
    };
    if (r.left > frame.left) shiftX(frame.left - r.left);
    if (r.top > frame.top) shiftY(frame.top - r.top);
    if (r.right < frame.right) shiftX(frame.right - r.right);
    if (r.bottom < frame.bottom) shiftY(frame.bottom - r.bottom);
}

Rect ToRect(const Edges& e) { return Rect{Saturate(e.left), Saturate(e.top), Saturate(e.right), Saturate(e.bottom)}; }

}  // namespace

void EditingSession::ClampToFrame(Rect& r) const {
    Edges e{r.left, r.top, r.right, r.bottom};
    ClampEdges(e, m_rcFrame);
    r = ToRect(e);
}

void EditingSession::FitPictureRect() {
    // A typed zoom of 0 or below is no exception: left alone, the rectangle
    // would keep the old frame's size, and the next zoom step, which keeps
    // the rectangle's own percentage, would leave the frame part uncovered.
    if (!m_bLoaded || !Current()) return;
    uint32_t gw = 0, gh = 0;
    GeometrySize(*Current(), gw, gh);
    const int64_t w = gw;
    const int64_t h = gh;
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
    if (!Current()) return;
    uint32_t gw = 0, gh = 0;
    GeometrySize(*Current(), gw, gh);
    if (gw == m_nRectPictureWidth && gh == m_nRectPictureHeight) return;
    FitPictureRect();
}

void EditingSession::ApplyZoom() {
    if (!m_bLoaded || m_nZoom <= 0 || !Current()) return;
    uint32_t w0 = 0, h0 = 0;
    GeometrySize(*Current(), w0, h0);
    if (w0 == 0 || h0 == 0) return;
    if (m_nZoom > kMaxZoom) m_nZoom = kMaxZoom;
    const Rect old = m_rcPicture;
    const int64_t z = m_nZoom;
    Edges e{old.left, old.top, old.left + w0 * z / 100, old.top + h0 * z / 100};
    const int64_t oldWidth = static_cast<int64_t>(old.right) - old.left;
    const int64_t frameWidth = static_cast<int64_t>(m_rcFrame.right) - m_rcFrame.left;
    const int64_t frameHeight = static_cast<int64_t>(m_rcFrame.bottom) - m_rcFrame.top;
    // More than sixteen times larger in one step is refused, and so is a
    // rectangle whose edges leave the int range.
    bool keep = oldWidth <= 0 || (e.right - e.left) / oldWidth > 16;
    if (!keep && (e.right - e.left < frameWidth || e.bottom - e.top < frameHeight)) keep = true;
    if (!keep) {
        ClampEdges(e, m_rcFrame);
        keep = e.left < INT32_MIN || e.top < INT32_MIN || e.right > INT32_MAX || e.bottom > INT32_MAX;
    }
    const Rect r = keep ? old : ToRect(e);
    // The percentage of the rectangle kept, halves rounded up.
    const uint64_t rw = static_cast<uint64_t>(static_cast<int64_t>(r.right) - r.left);
    m_nZoom = static_cast<int>((rw * 200 + w0) / (2 * static_cast<uint64_t>(w0)));
    m_rcPicture = r;
    m_nRectPictureWidth = w0;
    m_nRectPictureHeight = h0;
    m_view->ShowZoom(m_nZoom);
}

void EditingSession::ZoomStep(int delta) {
    m_nZoom = Saturate(static_cast<int64_t>(m_nZoom) + delta);
    ApplyZoom();
    Invalidate(m_rcFrame);
}

void EditingSession::SetZoom(int zoom) {
    m_nZoom = zoom;
    ApplyZoom();
    Invalidate(m_rcFrame);
}

void EditingSession::LeftButtonDown(Point p) {
    m_strip.Press(p);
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
        const int64_t dx = static_cast<int64_t>(p.x) - m_ptLast.x;
        const int64_t dy = static_cast<int64_t>(p.y) - m_ptLast.y;
        const Rect& r = m_rcPicture;
        Edges e{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        m_ptLast = p;
        ClampEdges(e, m_rcFrame);
        m_rcPicture = ToRect(e);
        Invalidate(m_rcFrame);
    }
    if (m_bDragBorder && m_pBorder) {
        // Mix reads border pixel (x + offsetX, y + offsetY) with rows from the
        // bottom, so these signs make the border follow the pointer.
        // Offsets count wallpaper pixels: at the photo's detail a client
        // pixel of the frame is several of them.
        int64_t dx = static_cast<int64_t>(m_ptLast.x) - p.x;
        int64_t dy = static_cast<int64_t>(p.y) - m_ptLast.y;
        if (AtPhotoDetail()) {
            dx = static_cast<int64_t>(std::llround(static_cast<double>(dx) * m_dWallpaperPerClient));
            dy = static_cast<int64_t>(std::llround(static_cast<double>(dy) * m_dWallpaperPerClient));
        }
        m_nBorderOffsetX = Saturate(static_cast<int64_t>(m_nBorderOffsetX) + dx);
        m_nBorderOffsetY = Saturate(static_cast<int64_t>(m_nBorderOffsetY) + dy);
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
