// SPDX-License-Identifier: MIT
// Conversions between our exclusive-edge Rect/Point and Qt's types. QRect's
// right() and bottom() are inclusive, so always go through these.
#pragma once

#include <QPoint>
#include <QRect>

#include "image/Geometry.h"

inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQRect(const QRect& r) { return Rect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()); }
// A null QRect (a part that is not there) becomes an empty Rect.
inline Rect FromQRectOrEmpty(const QRect& r) { return r.isNull() ? Rect() : FromQRect(r); }
inline QPoint ToQPoint(const Point& p) { return QPoint(p.x, p.y); }
inline Point FromQPoint(const QPoint& p) { return Point(p.x(), p.y()); }
