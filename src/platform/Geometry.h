// Plain rectangle and point types in pixels, free of any GUI toolkit so that
// the editing session can compute with them in plain C++.
//
// A rectangle holds left, top, right, bottom: left and top belong to it,
// right and bottom do not, both for drawing and for point tests. Width and
// height are therefore right - left and bottom - top.
#pragma once

#include <cstdint>

#include "image/PictureTypes.h"

struct Point {
    int x = 0;
    int y = 0;
    Point() = default;
    Point(int px, int py) : x(px), y(py) {}
};

inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Point& a, const Point& b) { return !(a == b); }

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    Rect() = default;
    Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    static Rect FromSize(int l, int t, int w, int h) { return Rect(l, t, l + w, t + h); }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Contains(const Point& p) const { return Contains(p.x, p.y); }
    Point TopLeft() const { return Point(left, top); }

    void Offset(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    Rect Offsetted(int dx, int dy) const {
        Rect r = *this;
        r.Offset(dx, dy);
        return r;
    }
    // Shrinks by d on every side (grows for negative d).
    Rect Deflated(int d) const { return Rect(left + d, top + d, right - d, bottom - d); }
    Rect Intersected(const Rect& o) const {
        Rect r(left > o.left ? left : o.left, top > o.top ? top : o.top,
               right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom);
        if (r.IsEmpty()) return Rect();
        return r;
    }

    PicRect ToPicRect() const {
        PicRect p;
        p.left = left;
        p.top = top;
        p.right = right;
        p.bottom = bottom;
        return p;
    }
    static Rect FromPicRect(const PicRect& p) { return Rect(p.left, p.top, p.right, p.bottom); }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
