// SPDX-License-Identifier: MIT
// The strip on its own: thumbnails made off the caller's thread that match a
// decode on the spot, pages kept for going back, files that change under the
// open folder, the view told from a worker, and where the pointer is; and,
// through the session, a click that does not wait for its thumbnail.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "gallery/FolderScan.h"
#include "gallery/Thumbnail.h"
#include "gallery/support/ListingGate.h"
#include "gallery/support/DesktopCacheFixtures.h"
#include "image/support/ScratchFolder.h"
#include "session/EditingSession.h"
#include "session/ThumbnailStrip.h"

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
    const Point p{s.ThumbRect(slot).left + 50, s.ThumbRect(slot).top + 50};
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
    ThumbnailStrip s;
    s.OpenFolder(folder.path);
    s.WaitForThumbnails();
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(s.Paths()[i], folder.path + c.name);
        // The thumbnail as the strip made it on the window's thread: decoded
        // in full, then resampled by nearest pixel.
        auto exact = LoadGalleryPicture(s.Paths()[i]);
        int32_t w = 0, h = 0;
        ASSERT_TRUE(ThumbnailSize(exact->GetWidth(), exact->GetHeight(), w, h));
        ASSERT_TRUE(exact->Resample(w, h, ResampleMode::kNearest));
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
    for (int i = 4; i < ThumbnailStrip::kSlotCount; ++i) EXPECT_EQ(s.Thumb(i), nullptr);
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
    ASSERT_TRUE(s.IsLoaded());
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
    ThumbnailStrip s;
    s.OpenFolder(folder.path);
    s.WaitForThumbnails();
    const CPicture* first[ThumbnailStrip::kSlotCount];
    for (int i = 0; i < ThumbnailStrip::kSlotCount; ++i) first[i] = s.Thumb(i);
    s.NextPage();
    s.WaitForThumbnails();
    s.NextPage();
    s.WaitForThumbnails();
    s.PreviousPage();
    s.PreviousPage();
    EXPECT_FALSE(s.Pending());
    for (int i = 0; i < ThumbnailStrip::kSlotCount; ++i) EXPECT_EQ(s.Thumb(i), first[i]) << i;
}

// A new window over a folder the desktop has thumbnails of shows those
// (fitted to the slot), and files the ones it had to make.
TEST(StripThumbnails, ComeFromTheDesktopsSharedThumbnailsWhenValid) {
    ScratchDesktopCache cache;
    PictureFolder folder;
    const std::string known = folder.WriteSolid("known.bmp", 400, 300, Hue(0));
    const std::string fresh = folder.WriteSolid("fresh.bmp", 400, 300, Hue(1));
    std::filesystem::create_directories(cache.thumbnails + "normal");
    WriteEntryPng(cache.thumbnails + "normal/" + Md5Sum("file://" + known) + ".png", 128, 96, Hue(5),
                  {{"Thumb::URI", "file://" + known}, {"Thumb::MTime", std::to_string(ModifiedSeconds(known))}});
    ThumbnailStrip s;
    s.OpenFolder(folder.path);
    s.WaitForThumbnails();
    ASSERT_EQ(s.SlotPath(1), known);
    EXPECT_EQ(s.Thumb(1)->GetWidth() * 1000 + s.Thumb(1)->GetHeight(), 100075u);
    EXPECT_EQ(s.Thumb(1)->GetPixelColor(50, 30, false), Hue(5));
    EXPECT_EQ(s.Thumb(0)->GetPixelColor(50, 30, false), Hue(1));
    EXPECT_EQ(ReadEntryPng(cache.thumbnails + "normal/" + Md5Sum("file://" + fresh) + ".png").keys["Thumb::URI"],
              "file://" + fresh);
}

TEST(StripThumbnails, FilesChangedUnderTheOpenFolderGiveWhatAFreshDecodeGives) {
    PictureFolder folder;
    for (int i = 0; i < 7; ++i) folder.WriteSolid("p" + std::to_string(i) + ".bmp", 8, 6, Hue(i));
    ThumbnailStrip s;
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
    ASSERT_EQ(s.Paths().size(), 6u);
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
    ThumbnailStrip s;
    s.SetView(&view);
    s.OpenFolder(folder.path);
    int seen = 0;
    while (s.Pending()) {
        view.WaitForWake(seen);
        {
            std::lock_guard<std::mutex> lock(view.mutex);
            seen = view.wakes;
        }
        s.Collect();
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
        ThumbnailStrip s;
        s.SetView(&view);
        s.OpenFolder(folder.path);
        s.NextPage();
        EXPECT_TRUE(s.Pending());
    }
}

TEST(StripThumbnails, SlotsUnderThePointer) {
    // Slots 100 pixels square, 105 apart from (18, 18); gaps and edges are no slot.
    struct Case {
        Point p;
        int slot;
    } cases[] = {
        {{18, 18}, 0},   {{117, 117}, 0},  {{118, 50}, -1}, {{122, 50}, -1}, {{123, 50}, 1}, {{642, 117}, 5},
        {{643, 50}, -1}, {{648, 118}, -1}, {{50, 118}, -1}, {{50, 17}, -1},  {{17, 50}, -1},
    };
    ThumbnailStrip strip;
    for (const Case& c : cases) EXPECT_EQ(strip.SlotAt(c.p), c.slot) << c.p.x << "," << c.p.y;
}

TEST(StripThumbnails, AClickNamesTheFileOfTheSlotPressedAndReleasedOn) {
    PictureFolder folder;
    for (int i = 0; i < 7; ++i) folder.WriteSolid("p" + std::to_string(i) + ".bmp", 8, 6, Hue(i % 6));
    ThumbnailStrip strip;
    strip.OpenFolder(folder.path);
    const Point slot0{20, 20}, slot1{130, 50}, slot2{240, 50};
    strip.Press(slot1);
    EXPECT_EQ(strip.FileAt(slot1, strip.TakePressed()), folder.path + "p1.bmp");
    EXPECT_EQ(strip.TakePressed(), -1);  // a press counts once
    strip.Press(slot1);
    EXPECT_EQ(strip.FileAt(slot2, strip.TakePressed()), "");  // released on another slot
    strip.Press(Point{300, 300});
    EXPECT_EQ(strip.TakePressed(), -1);

    strip.NextPage();  // p6 alone
    strip.Press(slot1);
    EXPECT_EQ(strip.FileAt(slot1, strip.TakePressed()), "");  // an empty slot
    strip.Press(slot0);
    EXPECT_EQ(strip.FileAt(slot0, strip.TakePressed()), folder.path + "p6.bmp");

    EXPECT_EQ(strip.HotSlot(), 1);
    strip.UpdateHot(slot2);
    EXPECT_EQ(strip.HotSlot(), 2);
    strip.UpdateHot(Point{240, 300});  // leaving the strip keeps it
    EXPECT_EQ(strip.HotSlot(), 2);
}

// A page view that records what the strip tells it.
class PagingView : public WakingView {
public:
    void EnablePageButtons(bool prev, bool nextPage) override {
        previous = prev;
        next = nextPage;
    }
    bool previous = false, next = false;
};

// A large folder as it is listed: page 0 shows its six files while the
// rest are still to come; what arrives after never moves a file already
// shown, paging reaches each file once in the scan's order, and 下一页 is
// offered only for a page that has files.
TEST(StripListing, ThePageShownStaysAsTheRestOfTheFolderArrives) {
    PictureFolder folder;
    // Written out of order, so that the file system's order is no help.
    for (int i : {14, 3, 9, 1, 12, 7, 5, 16, 2, 11, 8, 15, 4, 10, 6, 13, 17})
        folder.WriteSolid("p" + std::to_string(i) + ".bmp", 30, 20, Hue(i % 6));
    const std::vector<std::string> scanned = ScanFolder(folder.path, NaturalLess);
    ASSERT_EQ(scanned.size(), 17u);
    auto names = [&](const ThumbnailStrip& s) {
        std::vector<std::string> shown;
        for (int i = 0; i < ThumbnailStrip::kSlotCount; ++i) shown.push_back(s.SlotPath(i));
        return shown;
    };
    auto slice = [&](size_t from, size_t count) {
        std::vector<std::string> page(ThumbnailStrip::kSlotCount);
        for (size_t k = 0; k < count; ++k) page[k] = scanned[from + k];
        return page;
    };

    ListingGate gate;
    PagingView view;
    ThumbnailStrip s;
    s.SetView(&view);
    s.SetListingPace(gate.Pace(7, 4));
    s.OpenFolder(folder.path);
    // Nothing is shown before the first names are known in order.
    gate.WaitForRuns(1);
    s.Collect();
    EXPECT_TRUE(s.Listing());
    EXPECT_EQ(names(s), slice(0, 6));
    EXPECT_FALSE(view.previous);
    EXPECT_TRUE(view.next);  // the seventh file is there

    // Page 1 has one file so far; the next run fills it where it is.
    s.NextPage();
    EXPECT_EQ(names(s), slice(6, 1));
    EXPECT_FALSE(view.next);
    gate.Allow();
    gate.WaitForRuns(2);
    s.Collect();
    EXPECT_EQ(names(s), slice(6, 5));
    gate.Allow();
    gate.WaitForRuns(3);
    s.Collect();
    EXPECT_EQ(names(s), slice(6, 6));
    EXPECT_TRUE(view.next);

    // Back to page 0 while the rest arrives: it does not change.
    s.PreviousPage();
    gate.Open();
    s.WaitForListing();
    EXPECT_FALSE(s.Listing());
    EXPECT_EQ(names(s), slice(0, 6));
    EXPECT_EQ(s.Paths(), scanned);
    s.NextPage();
    s.NextPage();
    EXPECT_EQ(names(s), slice(12, 5));
    EXPECT_FALSE(view.next);
    s.WaitForThumbnails();
    EXPECT_EQ(s.Thumb(0)->GetPixelColor(5, 5, false), Hue(13 % 6));
    s.SetView(nullptr);
}

// Another folder chosen while a large one is still listed: the first
// listing stops, and nothing of it reaches the new list.
TEST(StripListing, AnotherFolderReplacesAListingUnderWay) {
    PictureFolder big, small;
    for (int i = 1; i <= 9; ++i) big.WriteSolid("b" + std::to_string(i) + ".bmp", 30, 20, Hue(1));
    small.WriteSolid("s1.bmp", 30, 20, Hue(2));
    ListingGate gate;
    ThumbnailStrip s;
    s.SetListingPace(gate.Pace(2, 2));
    s.OpenFolder(big.path);
    gate.WaitForRuns(1);
    s.Collect();
    ASSERT_EQ(s.Paths().size(), 2u);
    gate.Open();  // the listing must be able to stop
    s.SetListingPace(FolderListingPace());
    s.OpenFolder(small.path);
    s.WaitForListing();
    s.Collect();
    EXPECT_EQ(s.Paths(), std::vector<std::string>{small.path + "s1.bmp"});
}

// A file opened in a large folder (a drop, an open-with): the strip shows
// nothing until the list reaches the file, then the file's page with the
// pointer over it; the page does not jump again as the rest arrives.
TEST(StripListing, AFileOpenedInALargeFolderShowsItsPageOnceListed) {
    PictureFolder folder;
    for (int i = 1; i <= 20; ++i) folder.WriteSolid("p" + std::to_string(i) + ".bmp", 30, 20, Hue(i % 6));
    const std::vector<std::string> scanned = ScanFolder(folder.path, NaturalLess);
    const std::string wanted = folder.path + "p15.bmp";  // entry 14: page 2, slot 2
    ListingGate gate;
    PagingView view;
    ThumbnailStrip s;
    s.SetView(&view);
    s.SetListingPace(gate.Pace(7, 4));
    s.OpenFolderAt(folder.path, wanted);
    gate.WaitForRuns(1);
    s.Collect();
    // Seven listed, the file not yet: nothing to see or click.
    for (int i = 0; i < ThumbnailStrip::kSlotCount; ++i) EXPECT_EQ(s.SlotPath(i), "") << i;
    EXPECT_FALSE(view.previous);
    EXPECT_FALSE(view.next);
    gate.Allow();
    gate.WaitForRuns(2);
    s.Collect();
    EXPECT_EQ(s.SlotPath(0), "");  // eleven listed
    gate.Allow();
    gate.WaitForRuns(3);
    s.Collect();  // fifteen: the file is there
    EXPECT_EQ(s.Page(), 2);
    EXPECT_EQ(s.HotSlot(), 2);
    EXPECT_EQ(s.SlotPath(2), wanted);
    EXPECT_EQ(s.SlotPath(0), scanned[12]);
    EXPECT_EQ(s.SlotPath(3), "");
    EXPECT_TRUE(view.previous);
    gate.Open();
    s.WaitForListing();
    EXPECT_EQ(s.Page(), 2);
    EXPECT_EQ(s.SlotPath(5), scanned[17]);
    EXPECT_TRUE(view.next);
    s.SetView(nullptr);
}

}  // namespace
