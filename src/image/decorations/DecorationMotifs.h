// SPDX-License-Identifier: MIT
// Shapes the decorations share: leaves, hearts, stars and blossoms.
#pragma once

#include <vector>

#include "image/decorations/SampleCanvas.h"

namespace decoration {

// A leaf: the lens between two circles, from `base` to `tip`, `width` wide.
Sdf LeafShape(V base, V tip, double width);

// The outline of a heart of `size` centred on c, turned by `angle`.
std::vector<V> HeartPoints(V c, double size, double angle);

// The outline of a star of `points` points between radii `outer` and `inner`.
std::vector<V> StarPoints(V c, double outer, double inner, int points, double angle);

// A five-petal blossom with a round heart.
void Blossom(Canvas& cv, V c, double r, double angle, Rgb petal, Rgb rim, Rgb heart, double rimWidth);

struct GarlandColours {
    Rgb stem = Hex(0x4E7A2E);
    Rgb leaf = Hex(0x5FA444);
    Rgb leafRim = Hex(0x1F4A18);
    Rgb pink = Hex(0xF39AB8);
    Rgb pinkRim = Hex(0x9A2F5C);
    Rgb white = Hex(0xFFFFFF);
    Rgb whiteRim = Hex(0x8A7A8E);
    Rgb heart = Hex(0xFFD24A);
};

// A lit leaf with a dark rim and a paler midrib.
void Leaf(Canvas& cv, V base, V tip, double width, double rim, const GarlandColours& col);

}  // namespace decoration
