// SPDX-License-Identifier: MIT
// A worker thread that runs out of memory while making a thumbnail: that slot
// shows as a file that does not decode, the others as usual, and the next
// look at the page makes it again. A program of its own, since it replaces
// the global allocation functions to refuse one allocation on a worker.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "image/support/ScratchFolder.h"
#include "session/ThumbnailStrip.h"

namespace {

// Allocations still to refuse on threads other than the test's own.
std::atomic<int> g_refusals{0};
std::thread::id g_testThread;

void* Allocate(std::size_t size) {
    if (g_refusals.load() > 0 && std::this_thread::get_id() != g_testThread && g_refusals.fetch_sub(1) > 0)
        return nullptr;
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every plain and array form, so that whatever one of them allocates the
// matching release frees.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(ThumbnailStripOutOfMemory, TheSlotShowsAsUnreadableAndTheNextLookMakesItAgain) {
    ScratchFolder folder;
    folder.WriteSolid("a.bmp", 30, 20, MakeColor(255, 0, 0));
    folder.WriteSolid("b.bmp", 30, 20, MakeColor(0, 0, 255));
    ThumbnailStrip strip;
    g_testThread = std::this_thread::get_id();
    // A BMP thumbnail's first allocation is its picture, outside any reader's
    // own handling of a failed allocation.
    g_refusals = 1;
    strip.OpenFolder(folder.path);
    strip.WaitForThumbnails();
    EXPECT_LE(g_refusals.load(), 0);
    ASSERT_NE(strip.Thumb(0), nullptr);
    ASSERT_NE(strip.Thumb(1), nullptr);
    EXPECT_NE(strip.Thumb(0)->IsValid(), strip.Thumb(1)->IsValid());

    strip.Rescan();
    strip.WaitForThumbnails();
    EXPECT_TRUE(strip.Thumb(0)->IsValid());
    EXPECT_TRUE(strip.Thumb(1)->IsValid());
}

}  // namespace
