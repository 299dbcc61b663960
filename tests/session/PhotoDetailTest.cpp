// SPDX-License-Identifier: MIT
// Screens larger than their frame are framed at the photo's own detail: the
// wallpaper keeps what the photo has, effects and text act at that
// resolution, and the frame shows the wallpaper reduced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "image/RegionResample.h"
#include "image/support/ScratchFolder.h"
#include "session/EditingSession.h"
#include "session/ScreenSizes.h"

namespace {

// Noise: every pixel unlike its neighbours, so any enlargement by nearest
// pixel shows as runs of equal pixels.
std::unique_ptr<CPicture> Noise(int w, int h, unsigned seed = 7) {
    auto pic = std::make_unique<CPicture>();
    pic->Create(w, h, 24, 0);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = pic->GetRow(y);
        for (int x = 0; x < w * 3; ++x) row[x] = static_cast<uint8_t>(random());
    }
    return pic;
}

// The share of pixels equal to their right neighbour.
double EqualRightNeighbours(const CPicture& p) {
    uint64_t equal = 0;
    for (uint32_t y = 0; y < p.GetHeight(); ++y) {
        const uint8_t* row = p.GetRow(y);
        for (uint32_t x = 1; x < p.GetWidth(); ++x) equal += std::equal(row + (x - 1) * 3, row + x * 3, row + x * 3);
    }
    return static_cast<double>(equal) / (static_cast<double>(p.GetWidth() - 1) * p.GetHeight());
}

}  // namespace

TEST(PhotoDetail, WhichSizesAreFramedAtThePhotosDetail) {
    struct Case {
        int32_t width, height;
        bool detail;
    } const cases[] = {
        {240, 320, false}, {352, 416, false}, {101, 80, false},  // presets, even where reduced
        {300, 300, false}, {313, 311, false},                     // drawn at their own size
        {314, 100, true},  {1080, 2400, true}, {1290, 2796, true}, {2048, 2732, true}, {16384, 1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(EditingSession::FramesAtPhotoDetail(c.width, c.height), c.detail) << c.width;
    for (const ScreenSizePreset& p : kScreenSizes) EXPECT_FALSE(EditingSession::FramesAtPhotoDetail(p.width, p.height));
}

TEST(PhotoDetail, LargeScreenWallpaperKeepsThePhotosDetail) {
    EditingSession s;
    s.ApplyScreenSize(1080, 2400);
    ASSERT_TRUE(s.AtPhotoDetail());
    EXPECT_EQ(s.Frame().Width(), 139);
    EXPECT_EQ(s.Frame().Height(), 310);  // the single-precision fit
    s.BeginEditing(Noise(4000, 3000));
    ASSERT_TRUE(s.IsLoaded());
    // Reduced only as far as the screen needs: 2400 rows and a little for
    // the frame's rounding, never the whole 3000.
    EXPECT_GE(s.Current()->GetHeight(), 2400u);
    EXPECT_LT(s.Current()->GetHeight(), 2430u);
    EXPECT_EQ(s.Zoom(), 100);
    // At the starting framing the framed area is exactly one working pixel
    // per wallpaper pixel.
    const PictureRegion r = s.WorkingRegion();
    EXPECT_DOUBLE_EQ(r.Width(), 1080);
    EXPECT_DOUBLE_EQ(r.Height(), 2400);
    s.ComposePreview();
    ASSERT_TRUE(s.Preview());
    EXPECT_EQ(s.Preview()->GetWidth(), 1080u);
    EXPECT_EQ(s.Preview()->GetHeight(), 2400u);
    EXPECT_LT(EqualRightNeighbours(*s.Preview()), 0.01);
    // ... cut at whole pixels, centred or dragged by any client pixels: the
    // wallpaper's pixels are the working picture's own, resampled once from
    // the photo, never shifted by part of a pixel (which blurs every one).
    for (const int32_t dx : {0, 1, -3}) {
        s.DragPictureBy(dx, dx == 0 ? 0 : 2);
        s.ComposePreview();
        const PictureRegion cut = s.WorkingRegion();
        ASSERT_EQ(cut.left, std::floor(cut.left)) << dx;
        ASSERT_EQ(cut.top, std::floor(cut.top)) << dx;
        const CPicture& working = *s.Current();
        const CPicture& wallpaper = *s.Preview();
        bool same = true;
        for (uint32_t y = 0; y < 2400 && same; y += 7) {
            const uint8_t* w = wallpaper.GetRow(2399 - y);
            const uint8_t* p = working.GetRow(working.GetHeight() - 1 - (static_cast<uint32_t>(cut.top) + y)) +
                               static_cast<size_t>(cut.left) * 3;
            same = std::equal(w, w + 1080 * 3, p);
        }
        EXPECT_TRUE(same) << dx;
    }

    // A zoom past 100 % enlarges smoothly, without runs of equal pixels.
    s.SetZoom(300);
    s.ComposePreview();
    EXPECT_LT(EqualRightNeighbours(*s.Preview()), 0.05);
}

TEST(PhotoDetail, SmallPhotoIsEnlargedSmoothly) {
    EditingSession s;
    s.ApplyScreenSize(1440, 3200);
    s.BeginEditing(Noise(300, 200));
    ASSERT_TRUE(s.IsLoaded());
    // Enlarged once, smoothly, to what the screen needs: effects and text
    // then act at the wallpaper's resolution.
    EXPECT_GE(s.Current()->GetHeight(), 3200u);
    EXPECT_LT(s.Current()->GetHeight(), 3230u);
    s.ComposePreview();
    ASSERT_TRUE(s.Preview());
    EXPECT_EQ(s.Preview()->GetWidth(), 1440u);
    // Nearest pixel would repeat each pixel some sixteen times.
    EXPECT_LT(EqualRightNeighbours(*s.Preview()), 0.1);

    // A panorama is not blown up to a hundred megapixels per undo step: it
    // keeps its own pixels, and the wallpaper enlarges them.
    s.BeginEditing(Noise(4000, 400));
    ASSERT_TRUE(s.IsLoaded());
    EXPECT_EQ(s.Current()->GetWidth(), 4000u);
    s.ComposePreview();
    EXPECT_EQ(s.Preview()->GetHeight(), 3200u);
}

TEST(PhotoDetail, EffectsAndTextActAtTheWallpapersResolution) {
    EditingSession s;
    s.ApplyScreenSize(1080, 2400);
    s.BeginEditing(Noise(4000, 3000));
    const uint32_t width = s.Current()->GetWidth();
    s.ComposePreview();
    const PixelColor before = s.Preview()->GetPixelColor(500, 1200, false);
    ASSERT_TRUE(s.ApplyEffect([](CPicture& p) { p.Negative(); }));
    EXPECT_EQ(s.Current()->GetWidth(), width);
    s.ComposePreview();
    const PixelColor after = s.Preview()->GetPixelColor(500, 1200, false);
    EXPECT_EQ(after.red, 255 - before.red);
    EXPECT_EQ(after.blue, 255 - before.blue);

    // The text tool gets the working picture and the framed region in its
    // pixels: the screen's 1080 x 2400, shown at the frame's 139 x 310.
    Rect crop;
    uint32_t fullWidth = 0, framedHeight = 0;
    s.AddText([&](CPicture& full, const CPicture& framed, const Rect& c) {
        crop = c;
        fullWidth = full.GetWidth();
        framedHeight = framed.GetHeight();
        return false;
    });
    EXPECT_EQ(fullWidth, width);
    EXPECT_EQ(crop.Width(), 1080);
    EXPECT_EQ(crop.Height(), 2400);
    EXPECT_EQ(framedHeight, 310u);

    // Undo and redo over the working pictures.
    s.Undo();
    s.ComposePreview();
    EXPECT_EQ(s.Preview()->GetPixelColor(500, 1200, false).red, before.red);
    s.Redo();
    s.ComposePreview();
    EXPECT_EQ(s.Preview()->GetPixelColor(500, 1200, false).red, after.red);
}

TEST(PhotoDetail, TheFrameShowsTheWallpaperReduced) {
    EditingSession s;
    s.ApplyScreenSize(1290, 2796);
    // Smooth ramps: the two ways of reducing agree but for rounding.
    auto photo = std::make_unique<CPicture>();
    photo->Create(4000, 3000, 24, 0);
    for (uint32_t y = 0; y < 3000; ++y)
        for (uint32_t x = 0; x < 4000; ++x)
            photo->SetPixelColor(x, y, MakeColor(static_cast<uint8_t>(x * 255 / 3999), static_cast<uint8_t>(y * 255 / 2999),
                                                 static_cast<uint8_t>((x + y) * 255 / 6998)));
    s.BeginEditing(std::move(photo));
    s.DragPictureBy(-40, 0);
    const CPicture* view = s.ComposeFrameView();
    ASSERT_TRUE(view);
    ASSERT_EQ(static_cast<int32_t>(view->GetWidth()), s.Frame().Width());
    ASSERT_EQ(static_cast<int32_t>(view->GetHeight()), s.Frame().Height());
    s.ComposePreview();
    CPicture reduced;
    ASSERT_TRUE(ResampleRegion(*s.Preview(),
                               PictureRegion{0, 0, static_cast<double>(s.Preview()->GetWidth()),
                                             static_cast<double>(s.Preview()->GetHeight())},
                               s.Frame().Width(), s.Frame().Height(), reduced));
    int worst = 0;
    for (uint32_t y = 0; y < view->GetHeight(); ++y)
        for (uint32_t x = 0; x < view->GetWidth(); ++x) {
            const PixelColor a = view->GetPixelColor(x, y, false), b = reduced.GetPixelColor(x, y, false);
            worst = std::max({worst, std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
        }
    EXPECT_LE(worst, 3);
}

TEST(PhotoDetail, ASizeChangeLoadsAnUneditedPictureAgainForTheNewSize) {
    ScratchFolder folder;
    const std::string path = folder.WritePicture("photo.png", 2000, 1500, kFormatPng);
    EditingSession s;
    s.ApplyScreenSize(240, 320);
    ASSERT_TRUE(s.LoadPicture(path));
    EXPECT_EQ(s.Current()->GetHeight(), 800u);  // the one-to-one working copy
    s.ApplyScreenSize(1080, 2400);
    EXPECT_GE(s.Current()->GetHeight(), 1500u);  // the whole photo: it has fewer rows than the screen
    EXPECT_EQ(s.LoadedPath(), path);
    s.ApplyScreenSize(240, 320);
    EXPECT_EQ(s.Current()->GetHeight(), 800u);

    // An edited picture keeps its pixels and is fitted to the new frame.
    s.ApplyEffect([](CPicture& p) { p.Negative(); });
    s.ApplyScreenSize(1080, 2400);
    EXPECT_EQ(s.Current()->GetHeight(), 800u);
    EXPECT_TRUE(s.CanUndo());
    s.ComposePreview();
    EXPECT_EQ(s.Preview()->GetHeight(), 2400u);
}
