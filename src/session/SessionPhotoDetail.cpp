// SPDX-License-Identifier: MIT
// Framing at the photo's own detail, for screens larger than their frame:
// the working picture's resolution, the geometry that draws it at the
// frame's scale, the framed region in working pixels and the frame view.
#include <algorithm>
#include <cmath>

#include "gallery/Thumbnail.h"
#include "image/PictureLimit.h"
#include "session/EditingSession.h"
#include "session/ScreenSizes.h"

namespace {

// A geometry side of a picture side at `perGeometry` working pixels per
// geometry pixel. A hair is added before the floor so that a side that
// exactly covers the frame keeps its last pixel through the rounding of
// the division; sides beyond the int range saturate (they are refused).
uint32_t GeometrySide(uint32_t side, double perGeometry) {
    const double g = std::floor(side / perGeometry + 1e-6);
    if (!(g < 2147483647.0)) return 2147483647u;
    return g < 1 ? 1u : static_cast<uint32_t>(g);
}

}  // namespace

bool EditingSession::FramesAtPhotoDetail(int32_t width, int32_t height) {
    if (FindScreenSize(width, height)) return false;
    // A frame drawn at its own size shows the screen one to one.
    const Rect g{kEditingArea.left + 20, kEditingArea.top + 20, kEditingArea.right - 20, kEditingArea.bottom - 20};
    return width > g.Width() || height > g.Height();
}

double EditingSession::WallpaperScaleFor(const Rect& frame, int32_t width, int32_t height) {
    if (!FramesAtPhotoDetail(width, height) || frame.Width() <= 0 || frame.Height() <= 0) return 0;
    // One scale both ways, the larger: the frame then covers at least the
    // whole screen, and the wallpaper is never stretched.
    return std::max(static_cast<double>(width) / frame.Width(), static_cast<double>(height) / frame.Height());
}

double EditingSession::WorkingPerGeometry(const CPicture& picture) const {
    if (!AtPhotoDetail()) return 1.0;
    // A picture with fewer pixels than the screen needs is drawn larger, so
    // that it still covers the frame; the wallpaper then enlarges it.
    return std::min({m_dWallpaperPerClient, picture.GetWidth() / static_cast<double>(m_rcFrame.Width()),
                     picture.GetHeight() / static_cast<double>(m_rcFrame.Height())});
}

void EditingSession::GeometrySize(const CPicture& picture, uint32_t& width, uint32_t& height) const {
    if (!AtPhotoDetail()) {
        width = picture.GetWidth();
        height = picture.GetHeight();
        return;
    }
    const double k = WorkingPerGeometry(picture);
    width = GeometrySide(picture.GetWidth(), k);
    height = GeometrySide(picture.GetHeight(), k);
}

namespace {

// The size a w x h photo is resized to so that it just covers a region of
// needW x needH: reduced when it has more pixels, enlarged (so that text and
// effects still act at the wallpaper's resolution) when it has fewer, as
// long as the enlarged copy stays within a few screens' worth of pixels or
// 20 megapixels; a panorama on a tall screen would otherwise become a
// hundred megapixels per undo step. False: the photo is kept as it is.
bool DetailSize(uint32_t w, uint32_t h, double needW, double needH, uint32_t& newW, uint32_t& newH) {
    const double t = std::max(needW / w, needH / h);
    const double nw = std::max(1.0, std::ceil(w * t - 1e-9));
    const double nh = std::max(1.0, std::ceil(h * t - 1e-9));
    if (t > 1.0 && nw * nh > std::max(4.0 * needW * needH, 20e6)) return false;
    if (nw == w && nh == h) return false;
    newW = static_cast<uint32_t>(nw);
    newH = static_cast<uint32_t>(nh);
    return true;
}

}  // namespace

std::string EditingSession::ResizeForScreen() {
    const double c = m_dWallpaperPerClient;
    uint32_t w = 0, h = 0;
    if (DetailSize(m_pLoaded->GetWidth(), m_pLoaded->GetHeight(), m_rcFrame.Width() * c, m_rcFrame.Height() * c, w,
                   h)) {
        auto resized = std::make_unique<CPicture>();
        const PictureRegion whole{0, 0, static_cast<double>(m_pLoaded->GetWidth()),
                                  static_cast<double>(m_pLoaded->GetHeight())};
        if (!ResampleRegion(*m_pLoaded, whole, static_cast<int32_t>(w), static_cast<int32_t>(h), *resized))
            return resized->LastError();
        m_pLoaded = std::move(resized);
    }
    // The geometry of a sliver is as large as the frame would make it one
    // to one; refused where that passes the picture limit, as there.
    uint32_t gw = 0, gh = 0;
    GeometrySize(*m_pLoaded, gw, gh);
    CPicture probe;
    if (!CheckPictureLimit(probe, gw, gh, m_pLoaded->GetBpp(), m_pLoaded->HasAlpha())) return kTooThinMessage;
    return std::string();
}

std::string EditingSession::DetailRefusal(const CPicture& picture, int32_t width, int32_t height) const {
    const Rect frame = ComputeFrameRect(width, height);
    const double c = WallpaperScaleFor(frame, width, height);
    uint32_t w = picture.GetWidth(), h = picture.GetHeight();
    uint32_t nw = 0, nh = 0;
    if (DetailSize(w, h, frame.Width() * c, frame.Height() * c, nw, nh)) {
        w = nw;
        h = nh;
    }
    const double k = std::min({c, w / static_cast<double>(frame.Width()), h / static_cast<double>(frame.Height())});
    CPicture probe;
    if (!CheckPictureLimit(probe, GeometrySide(w, k), GeometrySide(h, k), picture.GetBpp(), picture.HasAlpha()))
        return kTooThinMessage;
    return std::string();
}

PictureRegion EditingSession::WorkingRegion() const {
    const CPicture* picture = Current();
    if (!picture || m_rcPicture.Width() <= 0) return PictureRegion{};
    uint32_t gw = 0, gh = 0;
    GeometrySize(*picture, gw, gh);
    // Working pixels per client pixel, from the rectangle as drawn; the
    // screen's own aspect, so that nothing is stretched.
    const double s = WorkingPerGeometry(*picture) * gw / m_rcPicture.Width();
    const double perWallpaper = AtPhotoDetail() ? s / m_dWallpaperPerClient : s;
    double left = (static_cast<double>(m_rcFrame.left) - m_rcPicture.left) * s;
    double top = (static_cast<double>(m_rcFrame.top) - m_rcPicture.top) * s;
    if (AtPhotoDetail() && std::fabs(perWallpaper - 1.0) < 1e-9) {
        // One working pixel per wallpaper pixel: the region is cut at whole
        // pixels, so the wallpaper holds the working pixels themselves. A
        // shift by part of a pixel would resample every one of them, softening
        // the whole wallpaper, for a placement finer than a tenth of a client
        // pixel, which nobody can see in the frame.
        const auto whole = [](double edge, int32_t span, uint32_t side) {
            double e = std::round(edge);
            if (side >= static_cast<uint32_t>(span)) e = std::min(e, static_cast<double>(side - span));
            return std::max(0.0, e);
        };
        left = whole(left, m_nScreenWidth, picture->GetWidth());
        top = whole(top, m_nScreenHeight, picture->GetHeight());
        return PictureRegion{left, top, left + m_nScreenWidth, top + m_nScreenHeight};
    }
    return PictureRegion{left, top, left + m_nScreenWidth * perWallpaper, top + m_nScreenHeight * perWallpaper};
}

void EditingSession::DropViewCopies() {
    m_pDisplay.reset();
    m_bDisplayReady = false;
    m_pFrameView.reset();
}

const CPicture* EditingSession::ComposeFrameView(double deviceScale) {
    if (!AtPhotoDetail()) {
        ComposePreview();
        return m_pPreview.get();
    }
    m_pFrameView.reset();
    const CPicture* picture = Current();
    if (!picture || !picture->IsValid()) return nullptr;
    // The frame in the display's own pixels: at 200 % a 139 x 310 frame is
    // shown with 278 x 620 pixels of the wallpaper, not 139 x 310 doubled.
    const double scale = deviceScale > 1.0 ? deviceScale : 1.0;
    if (scale != m_dViewScale) {
        DropViewCopies();
        m_pBorderView.reset();
        m_dViewScale = scale;
    }
    const int32_t viewWidth = std::max<int32_t>(1, static_cast<int32_t>(std::lround(m_rcFrame.Width() * scale)));
    const int32_t viewHeight = std::max<int32_t>(1, static_cast<int32_t>(std::lround(m_rcFrame.Height() * scale)));
    // Working pixels per view pixel at 100 %.
    const double k = WorkingPerGeometry(*picture) / scale;
    if (!m_bDisplayReady) {
        // Reduced once per picture: a drag step then reads only about as
        // many pixels as the frame shows, whatever the screen size.
        m_bDisplayReady = true;
        if (k > 1.0) {
            const uint32_t gw = GeometrySide(picture->GetWidth(), k), gh = GeometrySide(picture->GetHeight(), k);
            auto display = std::make_unique<CPicture>();
            const PictureRegion whole{0, 0, static_cast<double>(picture->GetWidth()),
                                      static_cast<double>(picture->GetHeight())};
            if (ResampleRegion(*picture, whole, static_cast<int32_t>(gw), static_cast<int32_t>(gh), *display))
                m_pDisplay = std::move(display);
        }
    }
    PictureRegion region = WorkingRegion();
    const CPicture* source = picture;
    if (m_pDisplay) {
        const double sx = m_pDisplay->GetWidth() / static_cast<double>(picture->GetWidth());
        const double sy = m_pDisplay->GetHeight() / static_cast<double>(picture->GetHeight());
        region = PictureRegion{region.left * sx, region.top * sy, region.right * sx, region.bottom * sy};
        source = m_pDisplay.get();
    }
    auto view = std::make_unique<CPicture>();
    if (!ResampleRegion(*source, region, viewWidth, viewHeight, *view)) return nullptr;
    if (m_pBorder && m_pBorder->IsValid()) {
        // Wallpaper pixels per view pixel.
        const double c = m_dWallpaperPerClient / scale;
        if (!m_pBorderView) {
            m_pBorderView = std::make_unique<CPicture>();
            m_pBorderView->Copy(*m_pBorder, true, true);
            const auto side = [c](uint32_t v) { return std::max<int32_t>(1, static_cast<int32_t>(std::lround(v / c))); };
            m_pBorderView->Resample(side(m_pBorder->GetWidth()), side(m_pBorder->GetHeight()), ResampleMode::kNearest);
        }
        view->Mix(*m_pBorderView, MixMode::kPaste, static_cast<int32_t>(std::lround(m_nBorderOffsetX / c)),
                  static_cast<int32_t>(std::lround(m_nBorderOffsetY / c)), false);
    }
    m_pFrameView = std::move(view);
    return m_pFrameView.get();
}

void EditingSession::ReframeForNewScale() {
    // A picture not yet edited is loaded again at what the new size needs;
    // an edited one keeps its pixels (enlarged smoothly where the new size
    // needs more) and is fitted to the new frame.
    if (m_history.CanUndo() || m_history.CanRedo() || m_strLoadedPath.empty()) {
        FitPictureToFrame();
        return;
    }
    const std::string path = m_strLoadedPath;
    std::unique_ptr<CPicture> decoded = LoadGalleryPicture(path, LoadRule());
    if (!decoded->IsValid()) {
        FitPictureToFrame();
        return;
    }
    BeginEditing(std::move(decoded));
    m_strLoadedPath = path;
    if (!m_strLoadMessage.empty()) m_view->PictureRefused(m_strLoadMessage);
}
