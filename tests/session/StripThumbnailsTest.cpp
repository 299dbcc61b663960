// The strip's thumbnails made off the caller's thread: the same pictures as
// a decode on the spot, a click that does not wait for them, pages kept for
// going back, and files that change under the open folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "gallery/Thumbnail.h"
#include "image/support/ScratchFolder.h"
#include "session/EditingSession.h"

namespace {

// The scratch folder with the smooth pictures these tests compare.
class PictureFolder : public ScratchFolder {
public:
    // Red across, green down: smooth enough for a reduced-scale decode.
    void Gradient(const std::string& name, int width, int height, uint32_t format) const {
        CPicture pic;
        pic.Create(width, height, 24, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pic.SetPixelColor(
                    x, y, MakeColor(static_cast<uint8_t>(x * 255 / width), static_cast<uint8_t>(y * 255 / height), 90));
        ASSERT_TRUE(pic.Save((path + name).c_str(), format));
    }
};

// Six colours far apart, one per file, so a wrong slot shows.
PixelColor Hue(int i) {
    return MakeColor(static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - 30 * i), static_cast<uint8_t>(20 * i));
}

void Press(EditingSession& s, int slot) {
    const Point p{s.m_rcThumbs[slot].left + 50, s.m_rcThumbs[slot].top + 50};
    s.LeftButtonDown(p);
    s.SelectThumbnail(p);
    s.EndDrags();
}

TEST(StripThumbnails, MatchAFullDecodeWithinASmallToleranceOnASmoothPicture) {
    struct Case {
        const char* name;
        int width, height;
        uint32_t format;
        int tolerance;
    };
    const Case cases[] = {{"a.jpg", 1600, 1200, kFormatJpeg, 8},
                          {"b.jpg", 1200, 1600, kFormatJpeg, 8},
                          {"c.jpg", 801, 333, kFormatJpeg, 8},
                          {"d.bmp", 300, 200, kFormatBmp, 0}};
    PictureFolder folder;
    for (const Case& c : cases) folder.Gradient(c.name, c.width, c.height, c.format);
    EditingSession s;
    s.OpenFolder(folder.path);
    s.WaitForThumbnails();
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(s.PathList()[i], folder.path + c.name);
        // The thumbnail as the strip made it on the window's thread: decoded
        // in full, then resampled by nearest pixel.
        auto exact = LoadGalleryPicture(s.PathList()[i]);
        int32_t w = 0, h = 0;
        ASSERT_TRUE(ThumbnailSize(exact->GetWidth(), exact->GetHeight(), w, h));
        ASSERT_TRUE(exact->Resample(w, h, 1));
        const CPicture* thumb = s.Thumb(i);
        ASSERT_NE(thumb, nullptr) << c.name;
        ASSERT_EQ(thumb->GetWidth(), exact->GetWidth()) << c.name;
        ASSERT_EQ(thumb->GetHeight(), exact->GetHeight()) << c.name;
        int worst = 0;
        for (uint32_t y = 0; y < thumb->GetHeight(); ++y)
            for (uint32_t x = 0; x < thumb->GetWidth() * 3; ++x)
                worst = std::max(worst, std::abs(thumb->GetRow(y)[x] - exact->GetRow(y)[x]));
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
    for (int i = 4; i < EditingSession::kThumbCount; ++i) EXPECT_EQ(s.Thumb(i), nullptr);
}

TEST(StripThumbnails, AClickBeforeItsThumbnailIsShownLoadsTheRightFile) {
    PictureFolder folder;
    for (int i = 0; i < 8; ++i) folder.WriteSolid("p" + std::to_string(i) + ".bmp", 8, 6, Hue(i));
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    s.OpenFolder(folder.path);
    // Nothing is collected before the caller asks: the slot is still empty.
    ASSERT_EQ(s.Thumb(3), nullptr);
    Press(s, 3);
    ASSERT_TRUE(s.m_bLoaded);
    EXPECT_EQ(s.Loaded()->GetPixelColor(0, 0, false), Hue(3));

    s.NextPage();
    Press(s, 1);
    EXPECT_EQ(s.Loaded()->GetPixelColor(0, 0, false), Hue(7));

    s.WaitForThumbnails();
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(s.Thumb(i), nullptr);
        EXPECT_EQ(s.Thumb(i)->GetPixelColor(5, 5, false), Hue(6 + i)) << i;
    }
    EXPECT_EQ(s.Thumb(2), nullptr);
    EXPECT_EQ(s.Loaded()->GetPixelColor(0, 0, false), Hue(7));
}

TEST(StripThumbnails, PagingBackShowsTheKeptThumbnailsAtOnce) {
    PictureFolder folder;
    for (int i = 0; i < 13; ++i) folder.WriteSolid("p" + std::to_string(i) + ".bmp", 8, 6, Hue(i % 6));
    EditingSession s;
    s.OpenFolder(folder.path);
    s.WaitForThumbnails();
    const CPicture* first[EditingSession::kThumbCount];
    for (int i = 0; i < EditingSession::kThumbCount; ++i) first[i] = s.Thumb(i);
    s.NextPage();
    s.WaitForThumbnails();
    s.NextPage();
    s.WaitForThumbnails();
    s.PreviousPage();
    s.PreviousPage();
    EXPECT_FALSE(s.ThumbnailsPending());
    for (int i = 0; i < EditingSession::kThumbCount; ++i) EXPECT_EQ(s.Thumb(i), first[i]) << i;
}

TEST(StripThumbnails, FilesChangedUnderTheOpenFolderGiveWhatAFreshDecodeGives) {
    PictureFolder folder;
    for (int i = 0; i < 7; ++i) folder.WriteSolid("p" + std::to_string(i) + ".bmp", 8, 6, Hue(i));
    EditingSession s;
    s.OpenFolder(folder.path);
    s.WaitForThumbnails();
    ASSERT_EQ(s.Thumb(0)->GetPixelColor(5, 5, false), Hue(0));

    folder.WriteSolid("p0.bmp", 6, 8, Hue(5));  // another picture under the same name
    ASSERT_EQ(std::remove((folder.path + "p1.bmp").c_str()), 0);
    s.NextPage();
    s.WaitForThumbnails();
    s.PreviousPage();
    s.WaitForThumbnails();
    ASSERT_NE(s.Thumb(0), nullptr);
    EXPECT_EQ(s.Thumb(0)->GetWidth() * 1000 + s.Thumb(0)->GetHeight(), 75100u);
    EXPECT_EQ(s.Thumb(0)->GetPixelColor(5, 5, false), Hue(5));
    ASSERT_NE(s.Thumb(1), nullptr);  // still listed: an empty slot, as a broken file gives
    EXPECT_FALSE(s.Thumb(1)->IsValid());

    // Each replacement has another file size: two writes within one tick of
    // the file system's clock may share their times.
    folder.WriteSolid("p2.bmp", 6, 8, Hue(0));
    s.OpenFolder(folder.path);
    s.WaitForThumbnails();
    ASSERT_EQ(s.PathList().size(), 6u);
    EXPECT_EQ(s.Thumb(0)->GetPixelColor(5, 5, false), Hue(5));
    EXPECT_EQ(s.Thumb(1)->GetPixelColor(5, 5, false), Hue(0));  // p2, in the gap p1 left
}

// A window in miniature: told on a worker thread, it collects on its own.
class WakingView : public SessionView {
public:
    void ThumbnailsReady() override {
        std::lock_guard<std::mutex> lock(mutex);
        ++wakes;
        if (std::this_thread::get_id() == owner) onOwnThread = true;
        woken.notify_all();
    }
    void WaitForWake(int seen) {
        std::unique_lock<std::mutex> lock(mutex);
        woken.wait(lock, [&] { return wakes > seen; });
    }
    std::mutex mutex;
    std::condition_variable woken;
    int wakes = 0;
    bool onOwnThread = false;
    const std::thread::id owner = std::this_thread::get_id();
};

TEST(StripThumbnails, TheViewIsToldOnAWorkerThreadAndTheSessionCollects) {
    PictureFolder folder;
    for (int i = 0; i < 6; ++i) folder.WriteSolid("p" + std::to_string(i) + ".bmp", 300, 200, Hue(i));
    WakingView view;
    EditingSession s;
    s.SetView(&view);
    s.OpenFolder(folder.path);
    int seen = 0;
    while (s.ThumbnailsPending()) {
        view.WaitForWake(seen);
        {
            std::lock_guard<std::mutex> lock(view.mutex);
            seen = view.wakes;
        }
        s.CollectThumbnails();
    }
    EXPECT_FALSE(view.onOwnThread);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Thumb(i)->GetPixelColor(50, 30, false), Hue(i)) << i;
    s.SetView(nullptr);
}

TEST(StripThumbnails, ASessionEndsSafelyWhileThumbnailsAreMade) {
    PictureFolder folder;
    for (int i = 0; i < 12; ++i) folder.Gradient("p" + std::to_string(i) + ".bmp", 1200, 900, kFormatBmp);
    for (int round = 0; round < 3; ++round) {
        WakingView view;
        EditingSession s;
        s.SetView(&view);
        s.OpenFolder(folder.path);
        s.NextPage();
        EXPECT_TRUE(s.ThumbnailsPending());
    }
}

}  // namespace
