// SPDX-License-Identifier: MIT
// Helpers of the text tests: where two drawings differ, and small pictures.
#pragma once

#include <QImage>

#include "image/Geometry.h"
#include "image/Picture.h"
#include "text/TextOptions.h"

// A width x height true-colour picture of one colour.
void MakeSolidPicture(CPicture& pic, int width, int height, PixelColor c);

// Pixel (x, y) of a picture with y counted from the top, as the text tool places it.
PixelColor PixelFromTop(const CPicture& pic, int x, int y);

// The smallest rectangle holding every pixel where the two differ (empty
// when they are equal); `count` receives the number of such pixels.
Rect ChangedBox(const QImage& before, const QImage& after, int* count = nullptr);
Rect ChangedBox(const CPicture& before, const CPicture& after, int* count = nullptr);

// Red text of the given size at angle 0, no decorations.
TextOptions RedText(const QString& text, int size);
