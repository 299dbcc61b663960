// SPDX-License-Identifier: MIT
#include "image/decorations/Polyline.h"

#include <algorithm>
#include <cmath>

namespace decoration {

namespace {

constexpr int kLeafSegments = 6;
// Far more than the rounding of a distance here, far less than a sample.
constexpr double kSlack = 1e-6;

double DistanceToBox(V p, const Box& b) {
    const double dx = std::max({b.x0 - p.x, 0.0, p.x - b.x1});
    const double dy = std::max({b.y0 - p.y, 0.0, p.y - b.y1});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Polyline::Polyline(std::vector<V> points) : m_points(std::move(points)) {
    if (m_points.size() >= 2) Build(0, static_cast<int>(m_points.size()) - 1);
}

int Polyline::Build(int first, int last) {
    const int at = static_cast<int>(m_nodes.size());
    m_nodes.push_back({Around(std::vector<V>(m_points.begin() + first, m_points.begin() + last + 1), 0), first, last});
    if (last - first > kLeafSegments) {
        const int mid = first + (last - first) / 2;
        const int left = Build(first, mid);
        const int right = Build(mid, last);
        m_nodes[at].child[0] = left;
        m_nodes[at].child[1] = right;
    }
    return at;
}

double Polyline::Distance(V p, double r) const {
    // The minimum of the same segment distances SdPolyline takes; a segment
    // in a box farther than the best so far cannot lower it, so the order
    // and the boxes passed over change nothing.
    double d = 1e18;
    if (m_nodes.empty()) return d;
    int stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& n = m_nodes[stack[--depth]];
        if (DistanceToBox(p, n.box) - r > d + kSlack) continue;
        if (n.child[0] < 0) {
            for (int i = n.first; i < n.last; ++i) d = std::min(d, SdSegment(p, m_points[i], m_points[i + 1], r));
            continue;
        }
        // The nearer box last, so that it is looked at first.
        const Node& a = m_nodes[n.child[0]];
        const Node& b = m_nodes[n.child[1]];
        const bool aFirst = DistanceToBox(p, a.box) <= DistanceToBox(p, b.box);
        stack[depth++] = aFirst ? n.child[1] : n.child[0];
        stack[depth++] = aFirst ? n.child[0] : n.child[1];
    }
    return d;
}

}  // namespace decoration
