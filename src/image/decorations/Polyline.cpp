// SPDX-License-Identifier: MIT
#include "image/decorations/Polyline.h"

#include <algorithm>
#include <cmath>

namespace decoration {

namespace {

constexpr int kLeafSegments = 6;
// Far more than the rounding of a distance here, far less than a sample.
constexpr double kSlack = 1e-6;

// The squared distance from p to the box (0 inside).
double SquaredDistanceToBox(V p, const Box& b) {
    const double dx = p.x < b.x0 ? b.x0 - p.x : (p.x > b.x1 ? p.x - b.x1 : 0.0);
    const double dy = p.y < b.y0 ? b.y0 - p.y : (p.y > b.y1 ? p.y - b.y1 : 0.0);
    return dx * dx + dy * dy;
}

// A point's coordinate along an axis.
double Along(V p, int axis) { return axis == 0 ? p.x : p.y; }

}  // namespace

Polyline::Polyline(std::vector<V> points) : m_points(std::move(points)) {
    for (int axis = 0; axis < 2 && m_points.size() >= 2 && m_axis < 0; ++axis) {
        bool rising = true;
        for (size_t i = 1; i < m_points.size() && rising; ++i)
            rising = Along(m_points[i], axis) > Along(m_points[i - 1], axis);
        if (rising) m_axis = axis;
    }
    if (m_points.size() >= 2) Build(0, static_cast<int>(m_points.size()) - 1);
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].child[0] < 0) {
            m_lastLeaf = static_cast<int>(i);
            break;
        }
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

double Polyline::AlongAxis(V p, double r) const {
    // Segment i spans [a_i, a_(i+1)] along the axis; every point of a segment
    // is at least as far from p as p is from that span along the axis, so
    // the search stops on each side at the first segment whose span is
    // farther than the nearest distance so far (and a hair).
    const int last = static_cast<int>(m_points.size()) - 2;  // the last segment
    const double t = Along(p, m_axis);
    const auto above = std::upper_bound(m_points.begin(), m_points.end(), t,
                                        [this](double v, const V& q) { return v < Along(q, m_axis); });
    const int at = std::clamp(static_cast<int>(above - m_points.begin()) - 1, 0, last);
    double d = SdSegment(p, m_points[at], m_points[at + 1], r);
    for (int i = at - 1; i >= 0 && t - Along(m_points[i + 1], m_axis) - r <= d + kSlack; --i)
        d = std::min(d, SdSegment(p, m_points[i], m_points[i + 1], r));
    for (int i = at + 1; i <= last && Along(m_points[i], m_axis) - t - r <= d + kSlack; ++i)
        d = std::min(d, SdSegment(p, m_points[i], m_points[i + 1], r));
    return d;
}

double Polyline::Distance(V p, double r) const {
    if (m_axis >= 0) return AlongAxis(p, r);
    // The minimum of the same segment distances SdPolyline takes; a segment
    // in a box farther than the best so far cannot lower it, so the order
    // and the boxes passed over change nothing. The segments nearest to the
    // last place asked come first: the places asked run along the shape.
    double d = 1e18;
    if (m_nodes.empty()) return d;
    const Node& hint = m_nodes[m_lastLeaf];
    for (int i = hint.first; i < hint.last; ++i) d = std::min(d, SdSegment(p, m_points[i], m_points[i + 1], r));
    int stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const int at = stack[--depth];
        const Node& n = m_nodes[at];
        // Passed over when the box is farther than d + r (and a hair).
        const double reach = d + r + kSlack;
        if (reach < 0 || SquaredDistanceToBox(p, n.box) > reach * reach) continue;
        if (n.child[0] < 0) {
            const double before = d;
            for (int i = n.first; i < n.last; ++i) d = std::min(d, SdSegment(p, m_points[i], m_points[i + 1], r));
            if (d < before) m_lastLeaf = at;
            continue;
        }
        // The nearer box last, so that it is looked at first.
        const bool aFirst =
            SquaredDistanceToBox(p, m_nodes[n.child[0]].box) <= SquaredDistanceToBox(p, m_nodes[n.child[1]].box);
        stack[depth++] = aFirst ? n.child[1] : n.child[0];
        stack[depth++] = aFirst ? n.child[0] : n.child[1];
    }
    return d;
}

}  // namespace decoration
