// SPDX-License-Identifier: MIT
// Points bucketed in square cells, to find those that may lie within a
// fixed reach of a place without going through them all.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "image/decorations/DecorationGeometry.h"

namespace decoration {

class PointGrid {
public:
    PointGrid(std::vector<V> points, double reach);

    // The answers are given for small squares of the picture.
    struct Square {
        int x, y;
    };
    static Square SquareOf(V p) {
        return {static_cast<int>(std::floor(std::min(1e9, std::max(-1e9, p.x / kSquare)))),
                static_cast<int>(std::floor(std::min(1e9, std::max(-1e9, p.y / kSquare))))};
    }
    // Every point within `reach` of any place in the square along both axes,
    // and some a little farther: whoever asks tests them. The answer for a
    // square is kept for the next question about it.
    const std::vector<V>& Near(Square s) const {
        const Answer& a = m_answers[static_cast<size_t>((s.x * 11 + s.y * 5) & 63)];
        if (a.valid && a.x == s.x && a.y == s.y) return a.near;
        return Answered(s);
    }
    const std::vector<V>& Near(V p) const { return Near(SquareOf(p)); }

private:
    static constexpr double kSquare = 4;  // pixels
    int Cell(double offset, double size) const;
    const std::vector<V>& Answered(Square s) const;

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
        std::vector<V> near;
    };
    mutable std::array<Answer, 64> m_answers;
};

}  // namespace decoration
