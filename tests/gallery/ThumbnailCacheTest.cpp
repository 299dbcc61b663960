// SPDX-License-Identifier: MIT
// Thumbnails kept by file and made on worker threads: a kept thumbnail is
// handed out only while its file is unchanged, and the workers hand over
// exactly the thumbnails asked for by the newest batch.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gallery/Thumbnail.h"
#include "gallery/ThumbnailCache.h"
#include "gallery/ThumbnailWorkers.h"
#include "image/support/ScratchFolder.h"
#include "image/support/TestPictures.h"

namespace {

const PixelColor kRed = MakeColor(255, 0, 0);
const PixelColor kBlue = MakeColor(0, 0, 255);

TEST(ThumbnailCache, KeepsAThumbnailWhileItsFileStaysTheSame) {
    ScratchFolder folder;
    const std::string a = folder.WriteSolid("a.bmp", 30, 20, kRed);
    ThumbnailCache cache(4);
    EXPECT_EQ(cache.Find(a), nullptr);
    const SharedThumbnail made = cache.Make(a);
    ASSERT_TRUE(made && made->IsValid());
    EXPECT_EQ(made->GetWidth() * 1000 + made->GetHeight(), 100066u);
    EXPECT_EQ(cache.Find(a), made);
    EXPECT_EQ(cache.Make(a), made);  // no second decode

    // Rewritten in place, replaced by rename, then gone: each time what a
    // fresh decode gives.
    folder.WriteSolid("a.bmp", 20, 30, kBlue);
    EXPECT_EQ(cache.Find(a), nullptr);
    const SharedThumbnail rewritten = cache.Make(a);
    EXPECT_EQ(rewritten->GetWidth() * 1000 + rewritten->GetHeight(), 66100u);
    EXPECT_EQ(rewritten->GetPixelColor(10, 10, false), kBlue);

    const std::string b = folder.WriteSolid("b.bmp", 20, 30, kRed);
    ASSERT_EQ(std::rename(b.c_str(), a.c_str()), 0);
    EXPECT_EQ(cache.Find(a), nullptr);
    EXPECT_EQ(cache.Make(a)->GetPixelColor(10, 10, false), kRed);

    ASSERT_EQ(std::remove(a.c_str()), 0);
    EXPECT_EQ(cache.Find(a), nullptr);
    const SharedThumbnail gone = cache.Make(a);
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->IsValid());
    EXPECT_EQ(cache.Size(), 0u);
}

TEST(ThumbnailCache, DropsTheLeastRecentlyUsedBeyondItsCapacity) {
    ScratchFolder folder;
    const std::string a = folder.WriteSolid("a.bmp", 4, 4, kRed);
    const std::string b = folder.WriteSolid("b.bmp", 4, 4, kRed);
    const std::string c = folder.WriteSolid("c.bmp", 4, 4, kRed);
    ThumbnailCache cache(2);
    cache.Make(a);
    cache.Make(b);
    ASSERT_NE(cache.Find(a), nullptr);  // a is now the most recent
    cache.Make(c);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_NE(cache.Find(a), nullptr);
    EXPECT_EQ(cache.Find(b), nullptr);
    EXPECT_NE(cache.Find(c), nullptr);
}

// Collects what the workers hand over for `generation` until `count`
// thumbnails came. A result of an earlier batch finished before the newer
// batch was given is handed over too; its owner drops it.
std::vector<FinishedThumbnail> TakeAtLeast(ThumbnailWorkers& workers, uint64_t generation, size_t count) {
    std::vector<FinishedThumbnail> all;
    while (all.size() < count) {
        workers.WaitForFinished();
        for (FinishedThumbnail& f : workers.TakeFinished())
            if (f.generation == generation) all.push_back(std::move(f));
    }
    return all;
}

TEST(ThumbnailWorkers, HandOverEachSlotOfTheNewestBatchOnce) {
    ScratchFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) paths.push_back(folder.WriteSolid("p" + std::to_string(i) + ".bmp", 40 + i, 30, kRed));
    ThumbnailCache cache(16);
    ThumbnailWorkers workers(
        cache, [] {}, 2);

    std::vector<ThumbnailJob> first;
    for (int i = 0; i < 4; ++i) first.push_back(ThumbnailJob{1, i, paths[i]});
    workers.Replace(1, first);
    std::vector<ThumbnailJob> second;
    for (int i = 0; i < 3; ++i) second.push_back(ThumbnailJob{2, i, paths[4 + i]});
    second.push_back(ThumbnailJob{2, -1, paths[7]});  // prefetch: nobody waits for it
    workers.Replace(2, second);

    std::vector<FinishedThumbnail> done = TakeAtLeast(workers, 2, 3);
    bool seen[3] = {};
    for (const FinishedThumbnail& f : done) {
        ASSERT_GE(f.slot, 0);
        ASSERT_LT(f.slot, 3);
        EXPECT_FALSE(seen[f.slot]) << f.slot;
        seen[f.slot] = true;
        // Each slot gets its own file, as MakeThumbnail makes it.
        const auto fresh = MakeThumbnail(paths[4 + f.slot]);
        EXPECT_EQ(f.thumbnail->GetWidth(), fresh->GetWidth()) << f.slot;
        EXPECT_EQ(f.thumbnail->GetHeight(), fresh->GetHeight()) << f.slot;
    }
    // The prefetched file, asked for again, is the one thumbnail the cache keeps.
    workers.Replace(3, {ThumbnailJob{3, 0, paths[7]}});
    done = TakeAtLeast(workers, 3, 1);
    EXPECT_EQ(cache.Find(paths[7]), done.back().thumbnail);
}

// Run under the sanitizers: no thread outlives the pool, none hangs.
TEST(ThumbnailWorkers, StopWithWorkStillQueued) {
    ScratchFolder folder;
    const std::string big = folder.WriteSolid("big.bmp", 1500, 1000, kBlue);
    ThumbnailCache cache(4);
    for (int round = 0; round < 3; ++round) {
        ThumbnailWorkers workers(
            cache, [] {}, 2);
        std::vector<ThumbnailJob> jobs;
        for (int i = 0; i < 20; ++i) jobs.push_back(ThumbnailJob{1, i % 6, big});
        workers.Replace(1, jobs);
    }
    ThumbnailWorkers workers(
        cache, [] {}, 1);
    workers.Replace(1, {ThumbnailJob{1, 0, big}});
    EXPECT_EQ(TakeAtLeast(workers, 1, 1).front().thumbnail->GetWidth(), 100u);
}

}  // namespace
