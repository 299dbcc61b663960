// SPDX-License-Identifier: MIT
// A polyline's distance (SdPolyline) without measuring every segment: the
// segments are grouped in a tree of boxes, and a box no nearer than the
// nearest segment found so far is passed over. The distance is the same
// number SdPolyline gives.
#pragma once

#include <vector>

#include "image/decorations/DecorationGeometry.h"

namespace decoration {

class Polyline {
public:
    explicit Polyline(std::vector<V> points);

    const std::vector<V>& Points() const { return m_points; }
    // SdPolyline(p, Points(), r).
    double Distance(V p, double r) const;

private:
    struct Node {
        Box box;
        int first, last;  // segments [first, last): segment i runs from point i to point i + 1
        int child[2] = {-1, -1};
    };
    int Build(int first, int last);

    std::vector<V> m_points;
    std::vector<Node> m_nodes;
    mutable int m_lastLeaf = 0;  // the leaf that held the nearest segment last time
};

}  // namespace decoration
