// SPDX-License-Identifier: MIT
// The editing session's geometry: frames, fitting, zoom, drags, the framed
// rectangle and the preview it composes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "image/support/TestPictures.h"
#include "session/EditingSession.h"
#include "session/ScreenSizes.h"

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

std::unique_ptr<CPicture> Blank(int w, int h, int bpp = 24) {
    auto pic = std::make_unique<CPicture>();
    pic->Create(w, h, bpp);
    pic->Clear(0);
    return pic;
}

struct RecordingView : SessionView {
    int zoomShown = -1;
    int invalidations = 0;
    bool undo = true, redo = true;
    void Invalidate(const Rect&) override { ++invalidations; }
    void ShowZoom(int z) override { zoomShown = z; }
    void EnableUndoRedo(bool u, bool r) override {
        undo = u;
        redo = r;
    }
};

}  // namespace

TEST(ScreenSize, FrameRectanglesOfAllPresets) {
    const Rect expected[kScreenSizeCount] = {
        {282, 243, 410, 371}, {286, 227, 406, 387}, {258, 241, 434, 373}, {282, 227, 410, 387}, {280, 219, 412, 395},
        {258, 235, 434, 379}, {258, 219, 434, 395}, {258, 203, 434, 411}, {258, 197, 434, 417}, {242, 203, 450, 411},
        {245, 152, 447, 463}, {226, 187, 466, 427}, {230, 152, 463, 463}, {190, 190, 502, 424}, {190, 179, 502, 435},
        {215, 152, 478, 462}, {296, 267, 397, 347},
    };
    EditingSession s;
    for (int i = 0; i < kScreenSizeCount; ++i) {
        const int32_t w = kScreenSizes[i].width, h = kScreenSizes[i].height;
        EXPECT_EQ(std::to_string(w) + "*" + std::to_string(h), kScreenSizes[i].caption);
        EXPECT_EQ(s.ComputeFrameRect(w, h), expected[i]) << kScreenSizes[i].caption;
        EXPECT_EQ(kScreenSizes[i].labelId + 45, kScreenSizes[i].radioId);
    }
}

TEST(ScreenSize, ChangingSizeKeepsPictureAndZoomWhileTheFrameIsCovered) {
    EditingSession s;
    s.ApplyScreenSize(176, 208);
    s.BeginEditing(Blank(800, 600));
    s.SetZoom(50);
    const Rect before = s.PictureRect();
    EXPECT_EQ(before, (Rect{258, 203, 658, 503}));
    s.ApplyScreenSize(128, 128);
    EXPECT_EQ(s.PictureRect(), before);
    EXPECT_EQ(s.Zoom(), 50);
    // 300 rows no longer cover the 310-row frame: 52 % is the smallest zoom
    // that does, and the picture is clamped onto the frame as a drag is.
    s.ApplyScreenSize(352, 416);
    EXPECT_EQ(s.Frame(), (Rect{215, 152, 478, 462}));
    EXPECT_EQ(s.Zoom(), 52);
    EXPECT_EQ(s.PictureRect(), (Rect{215, 152, 631, 464}));
}

TEST(ScreenSize, ALargerFrameIsCoveredAlsoAfterAZeroZoom) {
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    s.BeginEditing(Blank(199, 128));
    s.SetZoom(0);
    // 128 rows cannot cover the 160-row frame: the rectangle is fitted as at
    // any other zoom (125 % is the smallest that covers), so that the next
    // zoom step starts from a covering rectangle.
    s.ApplyScreenSize(120, 160);
    EXPECT_EQ(s.Frame(), (Rect{286, 227, 406, 387}));
    EXPECT_EQ(s.Zoom(), 125);
    EXPECT_EQ(s.PictureRect(), (Rect{282, 227, 530, 387}));
    s.ZoomStep(+1);
    EXPECT_EQ(s.Zoom(), 126);
    EXPECT_EQ(s.PictureRect(), (Rect{282, 227, 532, 388}));
}

TEST(Fit, LoadedPictureSizes) {
    struct Case {
        int w, h, sw, sh, fw, fh;
    } cases[] = {
        {1000, 801, 176, 208, 998, 799},   {1600, 1200, 176, 208, 1066, 800}, {1000, 900, 176, 208, 888, 800},
        {2592, 1944, 176, 208, 1066, 799}, {801, 801, 176, 208, 799, 799},    {1024, 1024, 176, 208, 800, 800},
        {800, 3000, 176, 208, 800, 3000},  {100, 50, 176, 208, 416, 208},     {50, 40, 101, 80, 100, 80},
        {64, 48, 176, 220, 293, 219},      {100, 100, 128, 128, 128, 128},
    };
    for (const Case& c : cases) {
        EditingSession s;
        s.ApplyScreenSize(c.sw, c.sh);
        s.BeginEditing(Blank(c.w, c.h, 8));
        EXPECT_EQ(s.Loaded()->GetWidth(), static_cast<uint32_t>(c.fw)) << c.w << "x" << c.h;
        EXPECT_EQ(s.Loaded()->GetHeight(), static_cast<uint32_t>(c.fh)) << c.w << "x" << c.h;
        EXPECT_EQ(s.PictureRect(), (Rect{s.Frame().left, s.Frame().top, s.Frame().left + c.fw, s.Frame().top + c.fh}));
    }
}

TEST(Session, LoadStartsFreshSession) {
    EditingSession s;
    RecordingView view;
    s.SetView(&view);
    s.ApplyScreenSize(128, 128);
    s.BeginEditing(Blank(300, 200));
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_EQ(s.Zoom(), 100);
    EXPECT_EQ(view.zoomShown, 100);
    EXPECT_EQ(s.Current(), s.History().Slot(0));
    EXPECT_NE(s.Current(), s.Loaded());
    EXPECT_FALSE(view.undo);
    EXPECT_FALSE(view.redo);
    // A picture that failed to decode is accepted and sits at the frame's corner.
    s.BeginEditing(std::make_unique<CPicture>());
    EXPECT_TRUE(s.PictureRect().IsEmpty());
    EXPECT_EQ(s.PictureRect().left, s.Frame().left);
}

TEST(Zoom, StepsRefusalsAndLimits) {
    EditingSession s;
    RecordingView view;
    s.SetView(&view);
    s.ApplyScreenSize(176, 208);
    ASSERT_EQ(s.Frame(), (Rect{258, 203, 434, 411}));
    s.BeginEditing(Blank(800, 600));
    EXPECT_EQ(s.PictureRect(), (Rect{258, 203, 1058, 803}));
    for (int i = 0; i < 80; ++i) s.ZoomStep(-1);
    EXPECT_EQ(s.Zoom(), 35);  // at 34 the height 204 would not cover 208 rows
    EXPECT_EQ(view.zoomShown, 35);

    s.SetZoom(100);
    s.SetZoom(1600);
    EXPECT_EQ(s.Zoom(), 1600);
    EXPECT_EQ(s.PictureRect().Width(), 12800);
    s.SetZoom(100);
    s.SetZoom(9999);  // limited to 1600 first
    EXPECT_EQ(s.Zoom(), 1600);
    s.SetZoom(50);
    s.SetZoom(99);
    EXPECT_EQ(s.Zoom(), 99);

    // 0 is stored and changes nothing else; 1 is then refused.
    const Rect before = s.PictureRect();
    view.zoomShown = -1;
    s.SetZoom(0);
    EXPECT_EQ(s.Zoom(), 0);
    EXPECT_EQ(view.zoomShown, -1);
    s.ZoomStep(+1);
    EXPECT_EQ(s.PictureRect(), before);
    EXPECT_EQ(s.Zoom(), 99);
}

TEST(Zoom, SixteenfoldLimitAndRounding) {
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    s.BeginEditing(Blank(800, 800));
    s.SetZoom(50);
    s.SetZoom(1600);  // 32 times the current width: refused
    EXPECT_EQ(s.Zoom(), 50);

    EditingSession t;
    t.ApplyScreenSize(101, 80);
    t.BeginEditing(Blank(1003, 700));
    t.SetZoom(33);
    EXPECT_EQ(t.PictureRect().Width(), 330);
    EXPECT_EQ(t.Zoom(), 33);
}

TEST(Zoom, NothingLoadedChangesOnlyTheNumber) {
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    s.ZoomStep(+1);
    EXPECT_EQ(s.Zoom(), 1);
    EXPECT_TRUE(s.PictureRect().IsEmpty());
    s.MouseWheel(Point{0, 0}, 120);  // outside the frame
    EXPECT_EQ(s.Zoom(), 1);
    s.MouseWheel(Point{300, 300}, -120);
    EXPECT_EQ(s.Zoom(), 0);
}

TEST(Drag, PictureIsClampedToCoverFrame) {
    EditingSession s;
    s.ApplyScreenSize(176, 208);
    s.BeginEditing(Blank(800, 600));
    const Rect start = s.PictureRect();
    s.LeftButtonDown(Point{300, 300});
    s.MouseMove(Point{340, 320});  // right and down: already at the corner
    EXPECT_EQ(s.PictureRect(), start);
    s.MouseMove(Point{240, 250});  // 100 left, 70 up from the last point
    EXPECT_EQ(s.PictureRect().left, start.left - 100);
    EXPECT_EQ(s.PictureRect().top, start.top - 70);
    s.MouseMove(Point{-2000, -2000});
    EXPECT_EQ(s.PictureRect().right, s.Frame().right);
    EXPECT_EQ(s.PictureRect().bottom, s.Frame().bottom);
    s.EndDrags();
    s.MouseMove(Point{0, 0});
    EXPECT_EQ(s.PictureRect().right, s.Frame().right);

    // A press outside the frame starts no drag.
    s.LeftButtonDown(Point{10, 300});
    EXPECT_FALSE(s.DraggingPicture());
}

TEST(Drag, BorderFollowsPointer) {
    EditingSession s;
    s.ApplyScreenSize(176, 208);
    s.BeginEditing(Blank(800, 600));
    s.RightButtonDown(Point{300, 300});
    s.MouseMove(Point{310, 305});  // no border: nothing moves
    EXPECT_EQ(s.BorderOffsetX(), 0);
    s.SetBorder(Blank(176, 208, 8));
    s.MouseMove(Point{320, 310});  // 20 right, 10 down from the press
    EXPECT_EQ(s.BorderOffsetX(), -20);
    EXPECT_EQ(s.BorderOffsetY(), 10);
}

TEST(Preview, FramedRectangleRounding) {
    struct Case {
        int dx, dy, zoom, fw, fh;
        Rect expected;
    } cases[] = {
        {23, 0, 5, 128, 128, {459, 0, 3020, 2560}},  {50, 0, 37, 128, 128, {135, 0, 481, 345}},
        {0, 0, 100, 176, 208, {0, 0, 176, 208}},     {0, 0, 200, 176, 208, {0, 0, 88, 104}},
        {-10, 0, 100, 128, 128, {-10, 0, 118, 128}},
    };
    for (const Case& c : cases) {
        const Rect frame{300, 200, 300 + c.fw, 200 + c.fh};
        const Rect picture{300 - c.dx, 200 - c.dy, 2000, 2000};
        Rect r;
        ASSERT_TRUE(EditingSession::FramedRectFor(frame, picture, c.zoom, &r));
        EXPECT_EQ(r, c.expected) << c.dx << " at zoom " << c.zoom;
    }
    EditingSession zero;
    Rect r;
    EXPECT_FALSE(zero.FramedRect(&r));
}

TEST(Preview, ZoomHundredIsTopLeftOfPicture) {
    EditingSession s;
    s.ApplyScreenSize(101, 80);
    auto pic = std::make_unique<CPicture>();
    MakePatternPicture(*pic, 120, 90, 24);
    CPicture original;
    original.Copy(*pic);
    s.BeginEditing(std::move(pic));
    s.ComposePreview();
    ASSERT_NE(s.Preview(), nullptr);
    ASSERT_EQ(s.Preview()->GetWidth(), 101u);
    ASSERT_EQ(s.Preview()->GetHeight(), 80u);
    // Preview row y (from the bottom) is picture row y + 10 (the top 80 rows).
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 101; x += 5) EXPECT_EQ(s.Preview()->GetPixelColor(x, y), original.GetPixelColor(x, y + 10));
}

TEST(Preview, ZoomTwoHundredDoublesPixels) {
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    auto pic = std::make_unique<CPicture>();
    MakePatternPicture(*pic, 200, 200, 24);
    CPicture original;
    original.Copy(*pic);
    s.BeginEditing(std::move(pic));
    s.SetZoom(200);
    ASSERT_EQ(s.Zoom(), 200);
    s.ComposePreview();
    // The framed area is the top-left 64 x 64 picture pixels, doubled.
    for (int y = 0; y < 128; y += 9)
        for (int x = 0; x < 128; x += 11)
            EXPECT_EQ(s.Preview()->GetPixelColor(x, y), original.GetPixelColor(x / 2, 136 + y / 2));
}

TEST(Preview, BorderLaidOverAtOffsets) {
    EditingSession s;
    s.ApplyScreenSize(101, 80);
    s.BeginEditing(Blank(200, 200));  // black
    auto border = std::make_unique<CPicture>();
    border->Create(101, 80, 8);
    border->SetPaletteColor(0, MakeColor(255, 255, 255));
    border->SetPaletteColor(1, MakeColor(255, 0, 0));
    border->Clear(0);
    border->SetTransparentIndex(0);
    border->SetPixelIndex(0, 0, 1);
    border->SetPixelIndex(50, 40, 1);
    s.SetBorder(std::move(border));
    s.ComposePreview();
    EXPECT_EQ(s.Preview()->GetPixelColor(0, 0), MakeColor(255, 0, 0));
    EXPECT_EQ(s.Preview()->GetPixelColor(50, 40), MakeColor(255, 0, 0));
    EXPECT_EQ(s.Preview()->GetPixelColor(1, 0), MakeColor(0, 0, 0));
    // A right drag of 10 right and 5 down moves the border with the pointer.
    s.RightButtonDown(Point{300, 300});
    s.MouseMove(Point{310, 305});
    s.ComposePreview();
    EXPECT_EQ(s.Preview()->GetPixelColor(60, 35), MakeColor(255, 0, 0));
    EXPECT_EQ(s.Preview()->GetPixelColor(50, 40), MakeColor(0, 0, 0));
}

// Pointer positions at the ends of the int range (a drag that leaves the
// window, a scripted one) move and clamp in wide arithmetic: the picture
// ends against the frame, the border offsets saturate, and nothing
// overflows on the way (the sanitizer pass runs this too).
TEST(CanvasDrag, ExtremePointerPositionsStayInRange) {
    EditingSession s;
    s.ApplyScreenSize(176, 208);
    s.BeginEditing(Blank(400, 300));
    s.SetBorder(Blank(50, 50));
    const Rect frame = s.Frame();
    const Point inside{frame.left, frame.top};
    const Point far[] = {
        {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}};
    for (const Point& p : far) {
        s.LeftButtonDown(inside);
        s.MouseMove(p);
        s.MouseMove(inside);
        s.MouseMove(p);
        s.EndDrags();
        const Rect r = s.PictureRect();
        EXPECT_EQ(r.Width(), 400);
        EXPECT_LE(r.left, frame.left);
        EXPECT_LE(r.top, frame.top);
        EXPECT_GE(r.right, frame.right);
        EXPECT_GE(r.bottom, frame.bottom);

        for (int i = 0; i < 3; ++i) {
            s.RightButtonDown(inside);
            s.MouseMove(p);
            s.EndDrags();
        }
    }
    // Three drags from the frame to INT32_MIN, INT32_MIN: x offsets grow,
    // y offsets shrink, both stopping at the ends of the range.
    EXPECT_EQ(s.BorderOffsetX(), INT32_MAX);
    EXPECT_EQ(s.BorderOffsetY(), INT32_MIN);
    s.ComposePreview();
    ASSERT_NE(s.Preview(), nullptr);
    EXPECT_EQ(s.Preview()->GetWidth(), 176u);
    s.ZoomStep(INT32_MAX);
    s.ZoomStep(INT32_MAX);
    EXPECT_LE(s.Zoom(), EditingSession::kMaxZoom);
}
