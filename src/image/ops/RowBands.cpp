// SPDX-License-Identifier: MIT
#include "image/ops/RowBands.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "posix/AvailableCores.h"

namespace rowbands {

namespace {

// Cuts a number of rows into consecutive ranges and runs a callback over them in parallel. The
// first range runs on the calling thread, the others on threads that are joined at the end. The
// band setting is shared by the whole process and read afresh on each split.
std::atomic<unsigned> g_bands{0};

// Below this a thread's start costs more than it saves.
constexpr uint64_t kMinPixels = 256 * 1024;

}  // namespace

void SetBands(unsigned bands) { g_bands = bands; }

unsigned Threads() {
    const unsigned bands = g_bands;
    return bands > 0 ? bands : AvailableCores();
}

std::vector<Band> Split(uint32_t count, uint64_t pixels) {
    unsigned bands = g_bands;
    if (pixels < kMinPixels) bands = 1;
    if (bands == 0) bands = Threads();
    // No band is ever empty; a count of 0 gives no bands, and Run then calls nothing.
    if (bands > count) bands = count;
    std::vector<Band> split;
    const uint64_t n = count;
    // Neighbours share a rounded-down bound, so no row is lost or repeated: 10 rows in 4 bands
    // give 0-2, 2-5, 5-7 and 7-10.
    for (unsigned b = 0; b < bands; ++b)
        split.emplace_back(static_cast<uint32_t>(n * b / bands), static_cast<uint32_t>(n * (b + 1) / bands));
    return split;
}

void Run(const std::vector<Band>& bands, const std::function<void(uint32_t, uint32_t)>& body) {
    std::vector<std::thread> workers;
    for (size_t b = 1; b < bands.size(); ++b) {
        const Band band = bands[b];
        try {
            workers.emplace_back([&body, band] { body(band.first, band.second); });
        } catch (const std::system_error&) {
            body(band.first, band.second);  // no thread to be had: the band runs here
        }
    }
    if (!bands.empty()) body(bands[0].first, bands[0].second);
    for (std::thread& t : workers) t.join();
}

void ForEach(uint32_t count, uint64_t pixels, const std::function<void(uint32_t, uint32_t)>& body) {
    Run(Split(count, pixels), body);
}

}  // namespace rowbands
