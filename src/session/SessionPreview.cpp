// SPDX-License-Identifier: MIT
// Preview composition: what the frame shows and what export writes.
#include <cmath>
#include <limits>

#include "session/EditingSession.h"

namespace {

// NaN fails the first comparison and comes out as the lowest value, so the cast only sees values
// it can represent.
int32_t TruncToInt32(double v) {
    // Truncation toward zero; absurd zooms saturate instead of overflowing.
    if (!(v > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (!(v < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

}  // namespace

// Maps the frame into picture pixels at a zoom in percent: at zoom 50, a frame 200 wide starting
// 50 right of the picture's left edge gives 100 to 500. The result is not clamped to the picture,
// and zoom 0 leaves `out` untouched.
bool EditingSession::FramedRectFor(const Rect& frame, const Rect& picture, int zoom, Rect* out) {
    const int z = zoom;
    if (z == 0) return false;
    const double dx = static_cast<double>(frame.left) - picture.left;
    const double dy = static_cast<double>(frame.top) - picture.top;
    // Division before multiplication, each step rounded to double: 23 / 5 *
    // 100 gives 459.99999999999994, so the bound is 459, not 460.
    const double l = (dx / z) * 100.0;
    const double t = (dy / z) * 100.0;
    const double r = l + (frame.Width() / static_cast<double>(z)) * 100.0;
    const double b = t + (frame.Height() / static_cast<double>(z)) * 100.0;
    *out = Rect{TruncToInt32(l), TruncToInt32(t), TruncToInt32(r), TruncToInt32(b)};
    return true;
}

// Never returns null: without a current picture the result is an empty CPicture.
std::unique_ptr<CPicture> EditingSession::FramedCopy(int32_t width, int32_t height) const {
    auto framed = std::make_unique<CPicture>();
    if (!Current()) return framed;
    if (AtPhotoDetail()) {
        ResampleRegion(*Current(), WorkingRegion(), width, height, *framed);
        return framed;
    }
    framed->Copy(*Current(), true, true);
    Rect area;
    // With no framed rectangle (zoom 0) the whole picture is scaled.
    if (FramedRect(&area)) framed->Crop(area.left, area.top, area.right, area.bottom);
    framed->Resample(width, height, ResampleMode::kNearest);
    return framed;
}

// The old preview goes first, so with no current picture m_pPreview stays null, which
// ExportWallpaper tests for. The border is mixed in after scaling, so its offsets count screen
// pixels.
void EditingSession::ComposePreview() {
    m_pPreview.reset();
    if (!Current()) return;
    auto preview = FramedCopy(m_nScreenWidth, m_nScreenHeight);
    if (m_pBorder) preview->Mix(*m_pBorder, MixMode::kPaste, m_nBorderOffsetX, m_nBorderOffsetY, false);
    m_pPreview = std::move(preview);
}

// The edit works on a full copy; if it returns false, the picture and the undo history stay as
// they were.
bool EditingSession::AddText(const TextEdit& edit) {
    if (!m_bLoaded || !Current()) return false;
    auto full = std::make_unique<CPicture>();
    full->Copy(*Current(), true, true);
    Rect crop;
    FramedRect(&crop);
    if (AtPhotoDetail()) {
        // The text lands in working pixels: the framed region, whole pixels.
        const PictureRegion r = WorkingRegion();
        const int32_t left = static_cast<int32_t>(std::floor(r.left));
        const int32_t top = static_cast<int32_t>(std::floor(r.top));
        // The size is rounded apart from the position: left 10.6 and width 300 give 10 to 310.
        crop = Rect{left, top, left + static_cast<int32_t>(std::lround(r.Width())),
                    top + static_cast<int32_t>(std::lround(r.Height()))};
    }
    const std::unique_ptr<CPicture> framed = FramedCopy(m_rcFrame.Width(), m_rcFrame.Height());
    if (!edit(*full, *framed, crop)) return false;
    CommitPicture(std::move(full));
    return true;
}
