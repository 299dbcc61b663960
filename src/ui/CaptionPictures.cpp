// SPDX-License-Identifier: MIT
#include "ui/CaptionPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/SkinColours.h"

namespace skin {
namespace {

// 16 x 16 masks, one string per row, 'X' is drawn.
constexpr const char* kCross[16] = {
    "................", "................", "................", "...XX......XX...",
    "....XX....XX....", ".....XX..XX.....", "......XXXX......", ".......XX.......",
    "......XXXX......", ".....XX..XX.....", "....XX....XX....", "...XX......XX...",
    "................", "................", "................", "................",
};

// Rows 2 to 9 form the hook, row 10 the gap and rows 11 and 12 the dot. Each string needs 16
// characters, because FromMask reads columns 0 to 15 without checking the length.
constexpr const char* kQuestion[16] = {
    "................", "................", ".....XXXXX......", "....XX...XX.....",
    "....XX...XX.....", ".........XX.....", "........XX......", ".......XX.......",
    ".......XX.......", ".......XX.......", "................", ".......XX.......",
    ".......XX.......", "................", "................", "................",
};

QImage FromMask(const char* const mask[16], QRgb ink) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(FrameColour());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (mask[y][x] == 'X') image.setPixel(x, y, ink);
    return image;
}

// Both first and last are drawn, so 0 to 13 is 14 pixels. The values must stay within 0 to 15, the
// image's own range.
QImage Bar(int row, int first, int last) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(FrameColour());
    for (int x = first; x <= last; ++x) image.setPixel(x, row, qRgb(255, 255, 255));
    return image;
}

}  // namespace

// The cross and question mark pairs differ in ink alone. The two bars are both white and differ in
// place and length: 14 pixels on row 11 against 12 on row 12.
QImage CaptionPicture(int number) {
    switch (number) {
        case 250: return FromMask(kCross, qRgb(255, 255, 255));
        case 251: return FromMask(kCross, qRgb(160, 160, 160));
        case 252: return FromMask(kQuestion, qRgb(255, 255, 255));
        case 253: return FromMask(kQuestion, qRgb(160, 160, 160));
        case 254: return Bar(11, 0, 13);
        case 255: return Bar(12, 2, 13);
        default: return QImage();
    }
}

// Starts transparent so that whatever lies behind the icon shows around the phone. A zero or
// negative size gives a null image.
QImage AppIconImage(int size) {
    if (size <= 0) return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    PaintAppIcon(p, size);
    p.end();
    return image;
}

void PaintAppIcon(QPainter& p, int size) {
    const qreal s = size / 64.0;  // drawn on a 64-unit grid
    // The scale, pen, brush and render hint stay changed on return, so a caller that goes on
    // drawing needs its own save and restore.
    p.scale(s, s);
    // At 16 pixels one grid unit is a quarter pixel, so the tiny shapes use multiples of 4 to land
    // on whole pixels: the body at (12, 0), 40 x 64, becomes (3, 0), 10 x 16, and the 4-unit rim
    // is one pixel wide.
    const bool tiny = size < 24;
    p.setRenderHint(QPainter::Antialiasing, !tiny);

    // Phone body: a dark upright slab with a light rim.
    const QRectF body = tiny ? QRectF(12, 0, 40, 64) : QRectF(14, 2, 36, 60);
    QPainterPath bodyPath;
    bodyPath.addRoundedRect(body, tiny ? 4 : 7, tiny ? 4 : 7);
    p.fillPath(bodyPath, QColor(30, 30, 34));
    p.setPen(QPen(QColor(190, 190, 200), tiny ? 4 : 2));
    p.drawPath(bodyPath);

    // Screen with the wallpaper: sky, sun and hills.
    const QRectF screen = tiny ? QRectF(20, 8, 24, 44) : QRectF(19, 9, 26, 42);
    QLinearGradient sky(screen.topLeft(), screen.bottomLeft());
    sky.setColorAt(0, QColor(40, 120, 230));
    sky.setColorAt(1, QColor(250, 170, 90));
    p.fillRect(screen, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 80));
    if (tiny)
        p.drawRect(QRectF(32, 12, 8, 8));
    else
        p.drawEllipse(QPointF(37, 20), 5, 5);
    // Heights are measured up from the screen's bottom, so one outline fits both screens: the
    // highest peak is at y 30 on the tiny one (bottom 52) and y 29 on the other (bottom 51).
    QPainterPath hills;
    hills.moveTo(screen.left(), screen.bottom());
    hills.lineTo(screen.left(), screen.bottom() - 12);
    hills.lineTo(screen.left() + 9, screen.bottom() - 22);
    hills.lineTo(screen.left() + 16, screen.bottom() - 14);
    hills.lineTo(screen.left() + 21, screen.bottom() - 18);
    hills.lineTo(screen.right(), screen.bottom() - 10);
    hills.lineTo(screen.right(), screen.bottom());
    hills.closeSubpath();
    p.fillPath(hills, QColor(40, 150, 70));

    // These sit in the margins above and below the screen. At 16 pixels the earpiece would be just
    // half a pixel high.
    if (!tiny) {
        // Earpiece and home button.
        p.setBrush(QColor(120, 120, 130));
        // No outline appears here, as the pen was switched off before the sun was drawn.
        p.drawRoundedRect(QRectF(27, 5, 10, 2), 1, 1);
        p.drawEllipse(QPointF(32, 56.5), 2.5, 2.5);
    }
}

QIcon AppIcon() {
    QIcon icon;
    // Each size is drawn afresh instead of scaled from one picture, so 16 gets the simplified tiny
    // shapes.
    for (int size : {16, 32, 64}) icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    return icon;
}

}  // namespace skin
