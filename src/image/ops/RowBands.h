// SPDX-License-Identifier: MIT
// Work on a picture's rows split over the processor's cores.
//
// Only operations whose rows depend on nothing but the source (no shared
// cache, no random sequence) run this way, so the result is the same
// whatever the number of bands.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rowbands {

using Band = std::pair<uint32_t, uint32_t>;  // rows [first, second)

// Consecutive bands covering [0, count), one per core the process may use. Work too small to pay
// for starting a thread (fewer than about a quarter of a megapixel in
// `pixels`) stays one band.
std::vector<Band> Split(uint32_t count, uint64_t pixels);

// Calls body(begin, end) for every band, the first on the calling thread.
void Run(const std::vector<Band>& bands, const std::function<void(uint32_t, uint32_t)>& body);

// Split and Run.
void ForEach(uint32_t count, uint64_t pixels, const std::function<void(uint32_t, uint32_t)>& body);

// How many bands Split makes: 0 (the default) means one per core. The tests
// set 1 and several to compare a single core against many.
void SetBands(unsigned bands);

// How many threads one picture's work may take: the bands set, or else one
// per core the process may use. Decoders that split their own work (libheif's
// tiles) take no more than this, so a batch worker on its one core stays on it.
unsigned Threads();

}  // namespace rowbands
