// SPDX-License-Identifier: MIT
// Points bucketed in square cells, to find those that may lie within a
// fixed reach of a place without going through them all.
#pragma once

#include <array>
#include <vector>

#include "image/decorations/DecorationGeometry.h"

namespace decoration {

class PointGrid {
public:
    PointGrid(std::vector<V> points, double reach);

    const V& operator[](int i) const { return m_points[i]; }
    // The indices of every point within `reach` of p along both axes, and
    // of some a little farther: whoever asks tests them. The answer for a
    // place is kept for the next places asked nearby.
    const std::vector<int>& Near(V p) const;

private:
    int Cell(double offset, double size) const;

    std::vector<V> m_points;
    double m_reach;
    double m_cell;  // the buckets' side
    double m_x0 = 0, m_y0 = 0;
    int m_nx = 0, m_ny = 0;
    std::vector<int> m_first;  // per bucket, where its points start in m_order
    std::vector<int> m_order;  // point indices, bucket by bucket
    // The last answers, for small squares of the picture.
    struct Answer {
        bool valid = false;
        int x = 0, y = 0;
        std::vector<int> near;
    };
    mutable std::array<Answer, 16> m_answers;
};

}  // namespace decoration
