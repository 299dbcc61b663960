// Work on a picture's rows split over the processor's cores.
//
// Only operations whose rows depend on nothing but the source (no shared
// cache, no random sequence) run this way, so the result is the same
// whatever the number of bands.
#pragma once

#include <cstdint>
#include <functional>

namespace rowbands {

// Calls body(begin, end) for consecutive bands of rows covering [0, count),
// one band per core, the first on the calling thread. Work too small to pay
// for starting a thread (fewer than `pixels` worth about a quarter of a
// megapixel) runs as one band.
void ForEach(uint32_t count, uint64_t pixels, const std::function<void(uint32_t, uint32_t)>& body);

// How many bands ForEach uses: 0 (the default) means one per core. The tests
// set 1 and several to compare a single core against many.
void SetBands(unsigned bands);

}  // namespace rowbands
