// SPDX-License-Identifier: MIT
// Operations that split their rows over the cores give the very picture a
// single core gives, whatever the number of bands.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image/Picture.h"
#include "image/ops/RowBands.h"
#include "posix/AvailableCores.h"

namespace {

// Large enough to be split (about a third of a megapixel), odd sizes so the
// bands do not fall on round rows, grain so every pixel differs.
void MakeGrain(CPicture& pic, uint32_t bpp) {
    ASSERT_NE(pic.Create(701, 503, bpp, 0), nullptr);
    if (bpp == 8) pic.SetGrayPalette();
    // The test on bpp sits in the loop condition, so this runs only at 4 bits. The last entry, i =
    // 15, is (240, 120, 60): both ramps stay within a byte and no two entries are equal.
    for (uint32_t i = 0; bpp == 4 && i < 16; ++i)
        pic.SetPaletteColor(i, MakeColor(static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 9), 60));
    // A fixed seed makes each call build the same picture, which Result needs because it starts
    // afresh for every band count.
    uint32_t seed = 99;
    for (uint32_t y = 0; y < pic.GetHeight(); ++y) {
        uint8_t* row = pic.GetRow(y);
        // Bytes are filled over the whole stride whatever the depth, so at 4 bits one byte sets
        // two pixels. Sums above 255 wrap in the cast.
        for (uint32_t i = 0; i < pic.GetStride(); ++i) {
            seed = seed * 1103515245u + 12345u;
            row[i] = static_cast<uint8_t>(i / 5 + y / 3 + ((seed >> 16) & 31));
        }
    }
}

// Builds a fresh picture, applies op with the given number of bands and returns the resulting
// bytes for comparison. The band count is shared state, so it goes back to 0 before returning.
std::vector<uint8_t> Result(uint32_t bpp, unsigned bands, const std::function<bool(CPicture&)>& op) {
    rowbands::SetBands(bands);
    CPicture pic;
    MakeGrain(pic, bpp);
    EXPECT_TRUE(op(pic));
    rowbands::SetBands(0);
    std::vector<uint8_t> bytes(pic.GetBlock(), pic.GetBlock() + pic.GetBlockSize());
    // Size is read after op, since resampling changes it. Opacity is a separate plane of one byte
    // per pixel, and size_t keeps the product from being computed in 32 bits.
    if (pic.HasAlpha())
        bytes.insert(bytes.end(), pic.AlphaData(), pic.AlphaData() + size_t{pic.GetWidth()} * pic.GetHeight());
    return bytes;
}

TEST(RowBands, EveryBandedOperationMatchesOneCore) {
    struct Op {
        const char* name;
        std::function<bool(CPicture&)> apply;
    };
    const Op ops[] = {
        {"bulge", [](CPicture& p) { return p.CircleTransform(CircleKind::kBulge, 0, 100.0f); }},
        {"pinch", [](CPicture& p) { return p.CircleTransform(CircleKind::kPinch, 0, 100.0f); }},
        {"swirl", [](CPicture& p) { return p.CircleTransform(CircleKind::kSwirl, 0, 100.0f); }},
        {"polar", [](CPicture& p) { return p.CircleTransform(CircleKind::kPolar, 0, 100.0f); }},
        {"glass", [](CPicture& p) { return p.CircleTransform(CircleKind::kGlass, 0, 1.0f); }},
        {"swirl with alpha",
         [](CPicture& p) {
             p.AlphaCreate();
             p.AlphaSet(10, 10, 7);
             return p.CircleTransform(CircleKind::kSwirl, 150, 3.5f);
         }},
        {"sharpen",
         [](CPicture& p) {
             // The weights add up to 15 - 8 = 7, the number passed after the window size.
             static const int32_t k[9] = {-1, -1, -1, -1, 15, -1, -1, -1, -1};
             return p.Filter(k, 3, 7, 0);
         }},
        {"emboss",
         [](CPicture& p) {
             // Here the weights cancel to 0, and 0 is passed in that place.
             static const int32_t k[9] = {0, 0, -1, 0, 0, 0, 1, 0, 0};
             return p.Filter(k, 3, 0, 127);
         }},
        {"5 x 5 blur",
         [](CPicture& p) {
             std::vector<int32_t> k(25, 1);
             // Index 12 is row 2, column 2, the centre; 24 + 9 = 33.
             k[12] = 9;
             return p.Filter(k.data(), 5, 33, 0);
         }},
        {"4 x 4 uneven window",
         [](CPicture& p) {
             std::vector<int32_t> k(16, -1);
             // An even window has no centre pixel: index 5 is row 1, column 1, and 20 - 15 = 5.
             k[5] = 20;
             return p.Filter(k.data(), 4, 5, 3);
         }},
        {"bicubic up", [](CPicture& p) { return p.Resample(900, 700, ResampleMode::kBicubic); }},
        {"bicubic down", [](CPicture& p) { return p.Resample(600, 450, ResampleMode::kBicubic); }},
        {"bilinear up", [](CPicture& p) { return p.Resample(1000, 600, ResampleMode::kBilinear); }},
        {"area average", [](CPicture& p) { return p.Resample(650, 420, ResampleMode::kBilinear); }},
        {"bilinear one way", [](CPicture& p) { return p.Resample(600, 900, static_cast<ResampleMode>(0)); }},
    };
    for (uint32_t bpp : {24u, 8u, 4u}) {
        for (const Op& op : ops) {
            const std::vector<uint8_t> one = Result(bpp, 1, op.apply);
            // The 503 source rows divide evenly by none of these counts.
            for (unsigned bands : {2u, 3u, 7u})
                EXPECT_TRUE(one == Result(bpp, bands, op.apply))
                    << op.name << " at " << bpp << " bits in " << bands << " bands";
        }
    }
}

TEST(RowBands, BandsCoverEveryRowOnce) {
    for (unsigned bands : {1u, 2u, 3u, 8u}) {
        rowbands::SetBands(bands);
        for (uint32_t rows : {1u, 2u, 5u, 1000u}) {
            // Atomic counters, as bands may run at the same time. A skipped row would stay at 0
            // and a shared one reach 2; 1 or 2 rows with 8 bands tries fewer rows than bands.
            std::vector<std::atomic<int>> seen(rows);
            rowbands::ForEach(rows, uint64_t{1} << 30, [&](uint32_t begin, uint32_t end) {
                for (uint32_t y = begin; y < end; ++y) ++seen[y];
            });
            for (uint32_t y = 0; y < rows; ++y) EXPECT_EQ(1, seen[y].load()) << rows << " rows, row " << y;
        }
    }
    rowbands::SetBands(0);
}

}  // namespace

// A process held to one core (taskset, a cpuset, a scheduler's allocation)
// splits no rows: two bands would only take turns on that core.
TEST(RowBands, OneBandPerCoreTheProcessMayUse) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first core already allowed, not simply core 0, which the process may be barred
    // from.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    rowbands::SetBands(0);
    // These two checks are EXPECT, so a failure still reaches the call that restores the mask for
    // later tests.
    EXPECT_EQ(AvailableCores(), 1u);
    EXPECT_EQ(rowbands::Split(3000, 12000000).size(), 1u);
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(AvailableCores(), static_cast<unsigned>(CPU_COUNT(&before)));
    // With the mask restored the count must follow it at once, so a value remembered from the
    // one-core state would fail here.
    EXPECT_EQ(rowbands::Split(3000, 12000000).size(), std::min(3000u, AvailableCores()));
}
