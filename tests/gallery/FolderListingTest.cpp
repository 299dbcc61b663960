// SPDX-License-Identifier: MIT
// A large folder listed on a thread of its own: the paths it hands over,
// run after run, are the scan's list in the scan's order, each run sorting
// after the ones before; a run is there to take before the listing ends;
// and no more names are kept than the pace allows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "gallery/FolderListing.h"
#include "gallery/FolderScan.h"
#include "gallery/support/ListingGate.h"
#include "image/support/ScratchFolder.h"

namespace {

// 23 pictures written out of name order (empty files: only names count),
// links to two of them, and entries named like pictures that are none.
void MakeFolder(const ScratchFolder& folder) {
    const std::string& dir = folder.path;
    for (int i : {7, 12, 1, 20, 3, 15, 9, 18, 2, 11, 5, 21, 14, 8, 19, 4, 13, 6, 17, 10, 16, 22, 23})
        folder.WriteText("IMG_" + std::to_string(i) + (i % 3 ? ".JPG" : ".png"), "");
    folder.WriteText("notes.txt", "");
    ASSERT_EQ(symlink((dir + "IMG_2.JPG").c_str(), (dir + "img_2b.jpg").c_str()), 0);
    ASSERT_EQ(symlink((dir + "IMG_5.JPG").c_str(), (dir + "a-link.bmp").c_str()), 0);
    ASSERT_EQ(symlink((dir + "gone.jpg").c_str(), (dir + "IMG_16b.jpg").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "IMG_9b.jpg").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir + "IMG_10b.png").c_str(), 0600), 0);
}

// Everything the listing hands over, run by run, until it ends.
std::vector<std::vector<std::string>> TakeAll(FolderListing& listing) {
    std::vector<std::vector<std::string>> runs;
    for (;;) {
        listing.WaitForRun();
        FolderListing::Taken taken = listing.Take();
        if (!taken.paths.empty()) runs.push_back(std::move(taken.paths));
        if (taken.finished) return runs;
    }
}

TEST(FolderListing, HandsOverTheScansListInOrderWhateverTheRuns) {
    ScratchFolder folder;
    MakeFolder(folder);
    const std::vector<std::string> scanned = ScanFolder(folder.path, NaturalLess);
    ASSERT_EQ(scanned.size(), 25u);  // 23 files and the two good links
    struct Case {
        size_t namesAtOnce, firstRun, run;
    };
    // Listed at once; on the thread in one run; in runs of every size.
    for (const Case& c : {Case{100, 13, 4096}, Case{0, 100, 100}, Case{0, 1, 1}, Case{0, 13, 4}, Case{5, 2, 7}}) {
        FolderListingPace pace;
        pace.namesAtOnce = c.namesAtOnce;
        pace.firstRun = c.firstRun;
        pace.run = c.run;
        FolderListing listing(folder.path, NaturalLess, {}, [] {}, pace);
        std::vector<std::string> joined;
        for (const std::vector<std::string>& run : TakeAll(listing)) {
            // Each run after everything before it: what is shown stays.
            if (!joined.empty()) {
                EXPECT_TRUE(NaturalLess(joined.back().substr(folder.path.size()),
                                        run.front().substr(folder.path.size())));
            }
            joined.insert(joined.end(), run.begin(), run.end());
        }
        EXPECT_EQ(joined, scanned) << c.namesAtOnce << " " << c.firstRun << " " << c.run;
    }
}

TEST(FolderListing, TheFirstRunIsThereBeforeTheListingEnds) {
    ScratchFolder folder;
    MakeFolder(folder);
    const std::vector<std::string> scanned = ScanFolder(folder.path, NaturalLess);
    ListingGate gate;
    std::atomic<int> wakes{0};
    FolderListing listing(folder.path, NaturalLess, {}, [&] { ++wakes; }, gate.Pace(13, 4));
    gate.WaitForRuns(1);
    FolderListing::Taken first = listing.Take();
    EXPECT_FALSE(first.finished);
    EXPECT_GE(wakes.load(), 1);
    EXPECT_EQ(first.paths, std::vector<std::string>(scanned.begin(), scanned.begin() + 13));
    // Nothing more until the listing goes on.
    EXPECT_TRUE(listing.Take().paths.empty());
    gate.Open();
    std::vector<std::string> joined = first.paths;
    for (const std::vector<std::string>& run : TakeAll(listing)) joined.insert(joined.end(), run.begin(), run.end());
    EXPECT_EQ(joined, scanned);
}

// A folder larger than the pace keeps lists that many, in order among
// themselves, and ends; so does a folder given a sort of its own.
TEST(FolderListing, KeepsNoMoreNamesThanThePaceAllows) {
    ScratchFolder folder;
    MakeFolder(folder);
    const std::vector<std::string> scanned = ScanFolder(folder.path, NaturalLess);
    FolderListingPace pace;
    pace.namesAtOnce = 4;
    pace.maxNames = 10;
    std::atomic<int> sorts{0};
    const NameSort reversedSort = [&](const std::vector<std::string>& names, const std::atomic<bool>&) {
        ++sorts;
        std::vector<size_t> order(names.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return NaturalLess(names[b], names[a]); });
        return order;
    };
    for (const bool ownSort : {false, true}) {
        FolderListing listing(folder.path, NaturalLess, ownSort ? reversedSort : NameSort(), [] {}, pace);
        std::vector<std::string> joined;
        for (const std::vector<std::string>& run : TakeAll(listing)) joined.insert(joined.end(), run.begin(), run.end());
        // At most ten names read; the dangling link, the folder and the
        // pipe among them are dropped.
        EXPECT_LE(joined.size(), 10u);
        EXPECT_GE(joined.size(), 9u);
        std::vector<std::string> inScanOrder = joined;
        std::sort(inScanOrder.begin(), inScanOrder.end(), [&](const std::string& a, const std::string& b) {
            return std::find(scanned.begin(), scanned.end(), a) < std::find(scanned.begin(), scanned.end(), b);
        });
        if (ownSort) std::reverse(inScanOrder.begin(), inScanOrder.end());
        EXPECT_EQ(joined, inScanOrder);
        for (const std::string& path : joined)
            EXPECT_NE(std::find(scanned.begin(), scanned.end(), path), scanned.end()) << path;
    }
    EXPECT_EQ(sorts.load(), 1);
}

// A folder of few pictures among very many other files is not read on the
// caller's thread either: it is the entries that take the time.
TEST(FolderListing, ManyOtherFilesAreReadOffTheCallersThread) {
    ScratchFolder folder;
    for (int i = 0; i < 100; ++i) folder.WriteText("note" + std::to_string(i) + ".txt", "");
    folder.WriteText("b.jpg", "");
    folder.WriteText("a.png", "");
    ListingGate gate;
    FolderListingPace pace = gate.Pace(1, 1);
    pace.namesAtOnce = 5;  // two pictures are few, 102 entries are many
    FolderListing listing(folder.path, NaturalLess, {}, [] {}, pace);
    FolderListing::Taken first = listing.Take();
    EXPECT_FALSE(first.finished);
    gate.Open();
    std::vector<std::string> joined = first.paths;
    for (const std::vector<std::string>& run : TakeAll(listing)) joined.insert(joined.end(), run.begin(), run.end());
    EXPECT_EQ(joined, (std::vector<std::string>{folder.path + "a.png", folder.path + "b.jpg"}));
}

TEST(FolderListing, AFolderThatCannotBeReadListsNothing) {
    FolderListing listing("/nonexistent-folder/", NaturalLess, {}, [] {});
    FolderListing::Taken taken = listing.Take();
    EXPECT_TRUE(taken.finished);
    EXPECT_TRUE(taken.paths.empty());
}

}  // namespace
