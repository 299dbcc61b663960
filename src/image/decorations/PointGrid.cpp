// SPDX-License-Identifier: MIT
#include "image/decorations/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace decoration {

namespace {

// Far more than the rounding of a coordinate here, far less than a pixel.
constexpr double kSlack = 1e-6;

}  // namespace

// Sorts the point indices by bucket with a counting sort, leaving m_points in its given order.
// With no points the grid stays 0 x 0 and m_first empty, so Answered must return before it reads
// them.
PointGrid::PointGrid(std::vector<V> points, double reach)
    : m_points(std::move(points)), m_reach(reach), m_cell(std::max(reach, 1.0)) {
    if (m_points.empty()) return;
    const Box b = Around(m_points, 0);
    m_x0 = b.x0, m_y0 = b.y0;
    m_nx = Cell(b.x1 - m_x0, m_cell) + 1, m_ny = Cell(b.y1 - m_y0, m_cell) + 1;
    auto bucket = [&](V p) { return static_cast<size_t>(Cell(p.y - m_y0, m_cell)) * m_nx + Cell(p.x - m_x0, m_cell); };
    // One entry more than there are buckets, so that m_first[c + 1] also ends the last one. Counts
    // of 2, 0 and 3 become starts 0, 2, 2, 5.
    m_first.assign(static_cast<size_t>(m_nx) * m_ny + 1, 0);
    for (const V& p : m_points) ++m_first[bucket(p) + 1];
    for (size_t i = 1; i < m_first.size(); ++i) m_first[i] += m_first[i - 1];
    m_order.resize(m_points.size());
    // A copy to advance while placing, since m_first must keep the starts.
    std::vector<int> fill(m_first.begin(), m_first.end() - 1);
    for (size_t i = 0; i < m_points.size(); ++i) m_order[fill[bucket(m_points[i])]++] = static_cast<int>(i);
}

// Floors, so that an offset just below 0 gives -1 rather than 0, and clamps first because casting
// a double beyond int's range is undefined.
int PointGrid::Cell(double offset, double size) const {
    return static_cast<int>(std::floor(std::min(1e9, std::max(-1e9, offset / size))));
}

const std::vector<V>& PointGrid::Answered(Square s) const {
    const int sx = s.x, sy = s.y;
    // The slot must be worked out as in Near. Squares (1, 0) and (0, 15) both take slot 11, so a
    // returned reference holds its points only until another square claims the slot.
    Answer& a = m_answers[static_cast<size_t>((sx * 11 + sy * 5) & 63)];
    a.valid = true, a.x = sx, a.y = sy;
    a.near.clear();
    if (m_points.empty()) return a.near;
    // Every bucket within reach of the square, widened by a hair so that
    // rounding cannot leave a point out.
    const double x0 = sx * kSquare, y0 = sy * kSquare, reach = m_reach + kSlack;
    // For a square far outside the grid the clamped range comes out empty, and so does the answer.
    const int ix0 = std::max(0, Cell(x0 - reach - m_x0, m_cell));
    const int ix1 = std::min(m_nx - 1, Cell(x0 + kSquare + reach - m_x0, m_cell));
    const int iy0 = std::max(0, Cell(y0 - reach - m_y0, m_cell));
    const int iy1 = std::min(m_ny - 1, Cell(y0 + kSquare + reach - m_y0, m_cell));
    for (int iy = iy0; iy <= iy1; ++iy)
        for (int ix = ix0; ix <= ix1; ++ix) {
            const size_t c = static_cast<size_t>(iy) * m_nx + ix;
            for (int k = m_first[c]; k < m_first[c + 1]; ++k) {
                const V& q = m_points[m_order[k]];
                if (q.x >= x0 - reach && q.x <= x0 + kSquare + reach && q.y >= y0 - reach &&
                    q.y <= y0 + kSquare + reach)
                    a.near.push_back(q);
            }
        }
    return a.near;
}

}  // namespace decoration
