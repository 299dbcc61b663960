// SPDX-License-Identifier: MIT
// Placing the picture under the frame from the keyboard: centring, fitting
// and one-pixel drags. Each ends where a mouse user could have put it.
#include "session/EditingSession.h"

#include <cstdint>

void EditingSession::CenterPicture() {
    if (!m_bLoaded || !Current()) return;
    const int64_t width = static_cast<int64_t>(m_rcPicture.right) - m_rcPicture.left;
    const int64_t height = static_cast<int64_t>(m_rcPicture.bottom) - m_rcPicture.top;
    // Truncated halves: of an odd spare, the extra pixel is right and below.
    const int64_t left = m_rcFrame.left + (static_cast<int64_t>(m_rcFrame.Width()) - width) / 2;
    const int64_t top = m_rcFrame.top + (static_cast<int64_t>(m_rcFrame.Height()) - height) / 2;
    if (left < INT32_MIN || top < INT32_MIN || left + width > INT32_MAX || top + height > INT32_MAX) return;
    Rect r{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + width),
           static_cast<int32_t>(top + height)};
    ClampToFrame(r);
    m_rcPicture = r;
    Invalidate(m_rcFrame);
}

void EditingSession::FitPictureToFrame() {
    if (!m_bLoaded || !Current()) return;
    // A zoom of 0 makes the fit raise it to the smallest that covers.
    m_nZoom = 0;
    FitPictureRect();
    CenterPicture();
}

void EditingSession::DragPictureBy(int32_t dx, int32_t dy) {
    const Point start{m_rcFrame.left, m_rcFrame.top};
    LeftButtonDown(start);
    MouseMove(Point{static_cast<int32_t>(start.x + static_cast<int64_t>(dx)),
                    static_cast<int32_t>(start.y + static_cast<int64_t>(dy))});
    EndDrags();
}
