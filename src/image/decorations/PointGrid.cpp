// SPDX-License-Identifier: MIT
#include "image/decorations/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace decoration {

namespace {

// The side of the squares whose answers are kept, in pixels.
constexpr double kAnswerSquare = 2;

}  // namespace

PointGrid::PointGrid(std::vector<V> points, double reach)
    : m_points(std::move(points)), m_reach(reach), m_cell(std::max(reach, 1.0)) {
    if (m_points.empty()) return;
    const Box b = Around(m_points, 0);
    m_x0 = b.x0, m_y0 = b.y0;
    m_nx = Cell(b.x1 - m_x0, m_cell) + 1, m_ny = Cell(b.y1 - m_y0, m_cell) + 1;
    auto bucket = [&](V p) { return static_cast<size_t>(Cell(p.y - m_y0, m_cell)) * m_nx + Cell(p.x - m_x0, m_cell); };
    m_first.assign(static_cast<size_t>(m_nx) * m_ny + 1, 0);
    for (const V& p : m_points) ++m_first[bucket(p) + 1];
    for (size_t i = 1; i < m_first.size(); ++i) m_first[i] += m_first[i - 1];
    m_order.resize(m_points.size());
    std::vector<int> fill(m_first.begin(), m_first.end() - 1);
    for (size_t i = 0; i < m_points.size(); ++i) m_order[fill[bucket(m_points[i])]++] = static_cast<int>(i);
}

int PointGrid::Cell(double offset, double size) const {
    return static_cast<int>(std::floor(std::min(1e9, std::max(-1e9, offset / size))));
}

const std::vector<int>& PointGrid::Near(V p) const {
    const int sx = Cell(p.x, kAnswerSquare), sy = Cell(p.y, kAnswerSquare);
    Answer& a = m_answers[static_cast<size_t>((sx * 7 + sy) & 15)];
    if (a.valid && a.x == sx && a.y == sy) return a.near;
    a.valid = true, a.x = sx, a.y = sy;
    a.near.clear();
    if (m_points.empty()) return a.near;
    // Every bucket within reach of the square, and one more each way, so
    // that the rounding of the square's edges cannot leave a point out.
    const double x0 = sx * kAnswerSquare, y0 = sy * kAnswerSquare;
    const int ix0 = std::max(0, Cell(x0 - m_reach - m_x0, m_cell) - 1);
    const int ix1 = std::min(m_nx - 1, Cell(x0 + kAnswerSquare + m_reach - m_x0, m_cell) + 1);
    const int iy0 = std::max(0, Cell(y0 - m_reach - m_y0, m_cell) - 1);
    const int iy1 = std::min(m_ny - 1, Cell(y0 + kAnswerSquare + m_reach - m_y0, m_cell) + 1);
    for (int iy = iy0; iy <= iy1; ++iy)
        for (int ix = ix0; ix <= ix1; ++ix) {
            const size_t c = static_cast<size_t>(iy) * m_nx + ix;
            a.near.insert(a.near.end(), m_order.begin() + m_first[c], m_order.begin() + m_first[c + 1]);
        }
    return a.near;
}

}  // namespace decoration
