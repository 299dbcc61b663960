#include "image/ops/RowBands.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace rowbands {

namespace {

std::atomic<unsigned> g_bands{0};

// Below this a thread's start costs more than it saves.
constexpr uint64_t kMinPixels = 256 * 1024;

}  // namespace

void SetBands(unsigned bands) { g_bands = bands; }

void ForEach(uint32_t count, uint64_t pixels, const std::function<void(uint32_t, uint32_t)>& body) {
    unsigned bands = g_bands;
    if (bands == 0) bands = std::thread::hardware_concurrency();
    if (bands == 0) bands = 1;
    if (bands > count) bands = count;
    if (bands <= 1 || pixels < kMinPixels) {
        if (count > 0) body(0, count);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(bands - 1);
    const uint64_t n = count;
    for (unsigned b = 1; b < bands; ++b) {
        const uint32_t begin = static_cast<uint32_t>(n * b / bands);
        const uint32_t end = static_cast<uint32_t>(n * (b + 1) / bands);
        try {
            workers.emplace_back([&body, begin, end] { body(begin, end); });
        } catch (const std::system_error&) {
            body(begin, end);  // no thread to be had: the band runs here
        }
    }
    body(0, static_cast<uint32_t>(n / bands));
    for (std::thread& t : workers) t.join();
}

}  // namespace rowbands
