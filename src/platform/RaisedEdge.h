// SPDX-License-Identifier: MIT
// The platform's raised inner edge around a rectangle: one line of white
// (255, 255, 255) along its top and left, one of grey (128, 128, 128) along
// its bottom and right, the grey winning at the two corners they share.
#pragma once

#include <QRect>

class QPainter;

void PaintRaisedInnerEdge(QPainter& painter, const QRect& r);
