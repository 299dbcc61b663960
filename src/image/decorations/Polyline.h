// SPDX-License-Identifier: MIT
// A polyline's distance (SdPolyline) without measuring every segment: the
// segments are grouped in a tree of boxes, and a box no nearer than the
// nearest segment found so far is passed over; a line whose points run one
// way along an axis (a vine along an edge) is searched outwards along that
// axis instead. The distance is the same number SdPolyline gives.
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
    // Outwards along m_axis from the segment at p's place on it.
    double AlongAxis(V p, double r) const;

    std::vector<V> m_points;
    std::vector<Node> m_nodes;
    mutable int m_lastLeaf = 0;  // the leaf that held the nearest segment last time
    int m_axis = -1;             // 0 or 1 when the points' x or y rise strictly, else -1
};

}  // namespace decoration
