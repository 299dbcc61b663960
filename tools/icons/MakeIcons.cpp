// SPDX-License-Identifier: MIT
// Writes the editor's window icon, drawn by the editor's own code, as the
// PNG files of the desktop's hicolor icon theme:
//
//   make_icons OUTDIR NAME    OUTDIR/<N>x<N>/apps/NAME.png for every size N,
//                             and OUTDIR/scalable/apps/NAME.svg
//
// Run at build time (with QT_QPA_PLATFORM=offscreen on a machine without a
// display), so the installed icons never drift from the window's.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/CaptionPictures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons OUTDIR NAME\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString path = QStringLiteral("%1/%2.png").arg(folder, name);
        // Straight alpha, as the file format holds it.
        const QImage icon = skin::AppIconImage(size).convertToFormat(QImage::Format_ARGB32);
        if (!QDir().mkpath(folder) || icon.isNull() || !icon.save(path, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The scalable icon is the full drawing (the one of 24 pixels and more)
    // on its 64-unit grid.
    const QString folder = outDir + QStringLiteral("/scalable/apps");
    const QString path = QStringLiteral("%1/%2.svg").arg(folder, name);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRect(0, 0, 64, 64));
    svg.setTitle(QStringLiteral("Vexlor"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    skin::PaintAppIcon(painter, 64);
    painter.end();
    return 0;
}
