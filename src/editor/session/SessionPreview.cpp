// Preview composition: what the frame shows and what export writes.
#include <cmath>
#include <limits>

#include "editor/session/EditingSession.h"

namespace {

int32_t TruncToInt32(double v) {
    // Truncation toward zero; absurd zooms saturate instead of overflowing.
    if (!(v > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (!(v < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

}  // namespace

bool EditingSession::FramedRect(PicRect* out) const {
    const int z = m_nZoom;
    if (z == 0) return false;
    const double dx = static_cast<double>(m_rcFrame.left) - m_rcPicture.left;
    const double dy = static_cast<double>(m_rcFrame.top) - m_rcPicture.top;
    // Division before multiplication, each step rounded to double: 23 / 5 *
    // 100 gives 459.99999999999994, so the bound is 459, not 460.
    const double l = (dx / z) * 100.0;
    const double t = (dy / z) * 100.0;
    const double r = l + (m_rcFrame.Width() / static_cast<double>(z)) * 100.0;
    const double b = t + (m_rcFrame.Height() / static_cast<double>(z)) * 100.0;
    *out = PicRect{TruncToInt32(l), TruncToInt32(t), TruncToInt32(r), TruncToInt32(b)};
    return true;
}

void EditingSession::ComposePreview() {
    delete m_pPreview;
    m_pPreview = nullptr;
    if (!m_pCurrent) return;
    auto* preview = new CPicture();
    preview->Copy(*m_pCurrent, true, true, true);
    PicRect framed;
    if (FramedRect(&framed)) preview->Crop(framed.left, framed.top, framed.right, framed.bottom);
    preview->Resample(m_nScreenWidth, m_nScreenHeight, 1);
    if (m_pBorder) preview->Mix(*m_pBorder, 9, m_nBorderOffsetX, m_nBorderOffsetY, false);
    m_pPreview = preview;
}
