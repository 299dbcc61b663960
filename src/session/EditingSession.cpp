// SPDX-License-Identifier: MIT
// The session's lifecycle, screen size and loading.
#include "session/EditingSession.h"

#include <algorithm>
#include <cmath>

#include "image/PictureLimit.h"

EditingSession::EditingSession() = default;

EditingSession::~EditingSession() = default;

void EditingSession::FreePictures() {
    m_strip.Free();
    m_pLoaded.reset();
    m_pPreview.reset();
    m_pBorder.reset();
    m_pBorderView.reset();
    DropViewCopies();
    m_history.Clear();
}

Rect EditingSession::ComputeFrameRect(int32_t width, int32_t height) const {
    const Rect g{m_rcEditingArea.left + 20, m_rcEditingArea.top + 20, m_rcEditingArea.right - 20,
                 m_rcEditingArea.bottom - 20};
    const int32_t gw = g.Width();
    const int32_t gh = g.Height();
    // The ratios are single-precision: 416 / 311 rounds upward there, which
    // makes the 352 x 416 frame 310 rows high rather than 311.
    const float rw = static_cast<float>(width) / static_cast<float>(gw);
    const float rh = static_cast<float>(height) / static_cast<float>(gh);
    const float s = rw > rh ? rw : rh;
    int32_t w = width;
    int32_t h = height;
    if (s > 1.0f) {
        // A frame is at least one pixel each way, however thin the screen:
        // a frame of no pixels would frame nothing (and no text could land).
        w = std::max(1, static_cast<int32_t>(static_cast<double>(width) / static_cast<double>(s)));
        h = std::max(1, static_cast<int32_t>(static_cast<double>(height) / static_cast<double>(s)));
    }
    const int32_t left = g.left + (gw - w) / 2;
    const int32_t top = g.top + (gh - h) / 2;
    return Rect{left, top, left + w, top + h};
}

void EditingSession::ApplyScreenSize(int32_t width, int32_t height) {
    m_nScreenWidth = width;
    m_nScreenHeight = height;
    Invalidate(m_rcFrame);
    m_rcFrame = ComputeFrameRect(width, height);
    const double oldScale = m_dWallpaperPerClient;
    m_dWallpaperPerClient = WallpaperScaleFor(m_rcFrame, width, height);
    DropViewCopies();
    m_pBorderView.reset();
    if (m_bLoaded && Current() && m_dWallpaperPerClient != oldScale) {
        // The working picture's resolution and its geometry follow the scale.
        ReframeForNewScale();
    } else if (m_bLoaded && Current()) {
        // A frame the picture no longer covers would show a stretched preview.
        if (m_rcPicture.Width() < m_rcFrame.Width() || m_rcPicture.Height() < m_rcFrame.Height())
            FitPictureRect();
        else
            ClampToFrame(m_rcPicture);
    }
    Invalidate(m_rcFrame);
}

void EditingSession::BeginEditing(std::shared_ptr<const CPicture> decoded) {
    m_bLoaded = true;
    m_strLoadedPath.clear();
    m_pLoaded.reset();
    m_nZoom = 100;
    m_view->ShowZoom(m_nZoom);
    // The old states go before the new picture is fitted: at the photo's
    // detail both are tens of megabytes.
    m_history.Clear();
    m_pLoaded = decoded ? std::move(decoded) : std::make_shared<const CPicture>();
    m_strLoadMessage.clear();
    DropViewCopies();
    FitLoadedPicture();
    auto first = std::make_unique<CPicture>();
    first->Copy(*m_pLoaded, true, true);
    m_history.Restart(std::move(first));
    m_bModified = false;
    Invalidate(m_rcFrame);
    UpdateUndoRedoButtons();
}

namespace {

// width / s and height / s in double precision from the single-precision s,
// truncated. False for a size beyond the int range.
bool ScaledSize(uint32_t width, uint32_t height, float s, int32_t& newWidth, int32_t& newHeight) {
    const double w = width / static_cast<double>(s);
    const double h = height / static_cast<double>(s);
    if (!(w < 2147483648.0 && h < 2147483648.0)) return false;
    newWidth = static_cast<int32_t>(w);
    newHeight = static_cast<int32_t>(h);
    return true;
}

// False when the resample is refused, also for a size beyond the int range.
bool ResampleBy(CPicture& picture, float s) {
    int32_t w = 0, h = 0;
    return ScaledSize(picture.GetWidth(), picture.GetHeight(), s, w, h) &&
           picture.Resample(w, h, ResampleMode::kNearest);
}

// The scale that enlarges a w x h picture until it covers an fw x fh frame
// (the smaller of the two ratios, in single precision).
float CoverScale(uint32_t w, uint32_t h, int32_t fw, int32_t fh) {
    const float rx = static_cast<float>(static_cast<double>(w) / fw);
    const float ry = static_cast<float>(static_cast<double>(h) / fh);
    return rx < ry ? rx : ry;
}

}  // namespace

bool EditingSession::ShrinkForEditing(uint32_t width, uint32_t height, int32_t& newWidth, int32_t& newHeight) {
    if (width <= 800 || height <= 800) return false;
    // Ratios rounded to single precision: a side of 801 ends as 799. The
    // shorter side never ends above 800, so a picture loaded at this size
    // is left alone by the fit.
    const float rx = static_cast<float>(width / 800.0);
    const float ry = static_cast<float>(height / 800.0);
    const float s = rx < ry ? rx : ry;
    newWidth = static_cast<int32_t>(width / static_cast<double>(s));
    newHeight = static_cast<int32_t>(height / static_cast<double>(s));
    return true;
}

void EditingSession::RefuseLoaded(const std::string& refusal) {
    // The facts of the picture without its pixels, as a picture that freed
    // them; the loaded picture itself may be the caller's as well.
    auto refused = std::make_shared<CPicture>();
    refused->Copy(*m_pLoaded, false, false);
    refused->Destroy();
    refused->SetLastError(refusal.c_str());
    m_pLoaded = std::move(refused);
    m_strLoadMessage = refusal;
}

void EditingSession::FitLoadedPicture() {
    const int32_t fw = m_rcFrame.Width();
    const int32_t fh = m_rcFrame.Height();
    uint32_t w = m_pLoaded ? m_pLoaded->GetWidth() : 0;
    uint32_t h = m_pLoaded ? m_pLoaded->GetHeight() : 0;
    if (w > 0 && h > 0 && AtPhotoDetail()) {
        const std::string refusal = ResizeForScreen();
        if (refusal.empty()) {
            GeometrySize(*m_pLoaded, w, h);
        } else {
            RefuseLoaded(refusal);
            w = h = 0;
        }
    } else if (w > 0 && h > 0) {
        // Resampled in place on a copy of its own: the loaded picture may be
        // the caller's too. A load shrinks while decoding (LoadRule), so
        // this copies only a picture handed over at full size, or one too
        // small for the frame.
        int32_t nw = 0, nh = 0;
        const bool shrink = ShrinkForEditing(w, h, nw, nh);
        if (shrink) {
            w = static_cast<uint32_t>(nw);
            h = static_cast<uint32_t>(nh);
        }
        const bool cover = static_cast<int64_t>(w) < fw || static_cast<int64_t>(h) < fh;
        if (shrink || cover) {
            auto fitted = std::make_shared<CPicture>();
            fitted->Copy(*m_pLoaded, true, true);
            if (shrink) fitted->Resample(nw, nh, ResampleMode::kNearest);
            w = fitted->GetWidth();
            h = fitted->GetHeight();
            bool refused = false;
            if (static_cast<int64_t>(w) < fw || static_cast<int64_t>(h) < fh) {
                refused = !ResampleBy(*fitted, CoverScale(w, h, fw, fh));
                w = fitted->GetWidth();
                h = fitted->GetHeight();
            }
            m_pLoaded = std::move(fitted);
            if (refused) {
                RefuseLoaded(kTooThinMessage);
                w = h = 0;
            }
        }
    } else {
        w = h = 0;
    }
    m_rcPicture = Rect{m_rcFrame.left, m_rcFrame.top, m_rcFrame.left + static_cast<int32_t>(w),
                       m_rcFrame.top + static_cast<int32_t>(h)};
    m_nRectPictureWidth = w;
    m_nRectPictureHeight = h;
}

std::string EditingSession::FrameRefusal(const CPicture& picture, int32_t width, int32_t height) const {
    if (!picture.IsValid()) return picture.LastError();
    if (FramesAtPhotoDetail(width, height)) {
        const std::string thin = DetailRefusal(picture, width, height);
        CPicture probe;
        if (thin.empty() && !CheckPictureLimit(probe, width, height, 24, false)) return probe.LastError();
        return thin;
    }
    const Rect frame = ComputeFrameRect(width, height);
    const int32_t fw = frame.Width(), fh = frame.Height();
    uint32_t w = picture.GetWidth(), h = picture.GetHeight();
    int32_t nw = 0, nh = 0;
    if (ShrinkForEditing(w, h, nw, nh)) {
        w = static_cast<uint32_t>(nw);
        h = static_cast<uint32_t>(nh);
    }
    CPicture probe;  // carries the limit's message, allocates nothing
    if (static_cast<int64_t>(w) < fw || static_cast<int64_t>(h) < fh) {
        if (!ScaledSize(w, h, CoverScale(w, h, fw, fh), nw, nh) || nw <= 0 || nh <= 0 ||
            !CheckPictureLimit(probe, nw, nh, picture.GetBpp(), picture.HasAlpha()))
            return kTooThinMessage;
    }
    // The preview (and the export) is exactly the screen size.
    if (!CheckPictureLimit(probe, width, height, picture.GetBpp(), picture.HasAlpha())) return probe.LastError();
    return std::string();
}

void EditingSession::SetBorder(std::unique_ptr<CPicture> border) {
    m_pBorder = std::move(border);
    m_pBorderView.reset();
    Invalidate(m_rcFrame);
}
