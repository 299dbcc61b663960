// SPDX-License-Identifier: MIT
// The palette of a drawn decoration: up to 15 or 255 colours chosen for the
// colours drawn, and the nearest entry for each colour.
#pragma once

#include <cstddef>
#include <vector>

#include "image/decorations/DecorationShading.h"

namespace decoration {

struct ColourCount {
    int r, g, b;
    long count;  // pixels of this colour
};

// Median cut over the distinct colours (in ascending order of their 0xRRGGBB
// value) weighted by their use, then a few rounds of k-means to settle the
// entries on the colours actually drawn. At most `maxEntries` colours.
std::vector<Rgb> MakePalette(const std::vector<ColourCount>& colours, size_t maxEntries);

// The nearest of a set of colours by squared distance, found without
// measuring against every entry.
class NearestColour {
public:
    explicit NearestColour(std::vector<Rgb> entries);
    // The index of the entry nearest to c; of several as near, the first.
    size_t Find(const Rgb& c) const;

private:
    std::vector<Rgb> m_entries;
    std::vector<size_t> m_byRed;  // entry indices in ascending order of red
};

}  // namespace decoration
