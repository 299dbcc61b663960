// SPDX-License-Identifier: MIT
// Plain rectangle and point types in pixels, shared by the picture library,
// the editing session and the window code.
//
// A rectangle holds left, top, right, bottom: left and top belong to it,
// right and bottom do not, both for drawing and for point tests. Width and
// height are therefore right - left and bottom - top.
#pragma once

#include <cstdint>

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    constexpr Point() = default;
    constexpr Point(int32_t px, int32_t py) : x(px), y(py) {}
};

inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Point& a, const Point& b) { return !(a == b); }

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    static constexpr Rect FromSize(int32_t l, int32_t t, int32_t w, int32_t h) { return Rect(l, t, l + w, t + h); }

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Contains(const Point& p) const { return Contains(p.x, p.y); }
    Point TopLeft() const { return Point(left, top); }

    void Offset(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    Rect Offsetted(int32_t dx, int32_t dy) const {
        Rect r = *this;
        r.Offset(dx, dy);
        return r;
    }
    // Shrinks by d on every side (grows for negative d).
    Rect Deflated(int32_t d) const { return Rect(left + d, top + d, right - d, bottom - d); }
    Rect Intersected(const Rect& o) const {
        Rect r(left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
               bottom < o.bottom ? bottom : o.bottom);
        if (r.IsEmpty()) return Rect();
        return r;
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
