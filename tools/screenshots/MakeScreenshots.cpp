// SPDX-License-Identifier: MIT
// make_screenshots OUT_FOLDER [SCALE]: renders the editor window as the
// README shows it, on Qt's offscreen platform at SCALE (default 2, a 200 %
// display; the names end in -200, or in nothing at 1): screenshot-editor
// just started, screenshot-editing with a picture opened (as "open with"
// does), a 240 x 320 screen and a decoration, and screenshot-sizes with
// 1080 x 2400 chosen from the list of today's screens and no decoration,
// the list dropped open over the presets. The pictures are drawn here, so the run needs no
// files and touches no settings.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "editor/EditorControls.h"
#include "editor/VexlorDlg.h"
#include "platform/FakeShell.h"
#include "platform/QtShell.h"
#include "ui/MyComboBox.h"

namespace {

// A dusk sky over hills with a sun: smooth gradients and sharp edges, so
// that both blur and blocks would show.
QImage Landscape(int width, int height, int hue) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv(hue, 180, 120));
    sky.setColorAt(0.7, QColor::fromHsv((hue + 40) % 360, 160, 250));
    p.fillRect(image.rect(), sky);
    QRadialGradient sun(width * 0.68, height * 0.35, height * 0.12);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(1, QColor(255, 200, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(width * 0.68, height * 0.35), height * 0.12, height * 0.12);
    for (int layer = 0; layer < 3; ++layer) {
        QPolygonF hills;
        hills << QPointF(0, height);
        for (int i = 0; i <= 8; ++i) {
            const double y = height * (0.55 + 0.12 * layer) + ((i * 37 + layer * 53) % 29) * height / 200.0;
            hills << QPointF(width * i / 8.0, y);
        }
        hills << QPointF(width, height);
        p.setBrush(QColor::fromHsv((hue + 120) % 360, 150, 110 - 30 * layer));
        p.drawPolygon(hills);
    }
    p.end();
    return image;
}

bool Save(const QImage& image, const QString& path) {
    const bool ok = image.save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
    return ok;
}

bool Save(QWidget& window, const QString& path) { return Save(window.grab().toImage(), path); }

// The window with a dropped list, a window of its own, laid where the
// screen shows it; what lies beyond the editor stays transparent.
QImage WindowWithPopup(QWidget& window, QWidget& popup) {
    const QRect whole = window.frameGeometry().united(popup.geometry());
    const qreal ratio = window.devicePixelRatioF();
    QImage image(whole.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawPixmap(window.frameGeometry().topLeft() - whole.topLeft(), window.grab());
    p.drawPixmap(popup.geometry().topLeft() - whole.topLeft(), popup.grab());
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_screenshots OUT_FOLDER [SCALE]\n");
        return 2;
    }
    const QByteArray scale = argc > 2 ? QByteArray(argv[2]) : QByteArray("2");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", scale);
    QApplication app(argc, argv);
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int percent = qRound(scale.toDouble() * 100);
    const QString suffix = percent == 100 ? QStringLiteral(".png") : QStringLiteral("-%1.png").arg(percent);

    // Settings in memory; the decorations from the program's own resources.
    FakeShell shell;
    QtShell real;
    for (int number = 0; number < 1000; ++number) {
        const QByteArray gif = real.Resource(number, QStringLiteral("GifFrame"));
        if (!gif.isEmpty()) shell.SetResource(number, QStringLiteral("GifFrame"), gif);
    }
    ScopedShell useShell(&shell);

    QTemporaryDir pictures;
    if (!pictures.isValid()) return 1;
    const int hues[] = {20, 200, 300, 90};
    for (int i = 0; i < 4; ++i)
        Landscape(250 + 30 * i, 340 + 20 * i, hues[i])
            .save(pictures.filePath(QStringLiteral("photo%1.jpg").arg(i + 1)), "JPG", 92);

    CVexlorDlg dlg;
    if (!dlg.Create()) return 1;
    dlg.show();
    bool ok = Save(dlg, out + QStringLiteral("/screenshot-editor") + suffix);

    dlg.ClickDlgButton(1113);  // 240 x 320
    dlg.OpenPath(pictures.filePath(QStringLiteral("photo2.jpg")));
    dlg.m_session.WaitForThumbnails();
    const int border = dlg.m_cbBorder->findText(QStringLiteral("边框五  240×320"));
    if (border >= 0) {
        dlg.m_cbBorder->setCurrentIndex(border);
        dlg.SendNotify(1054, Notify::SelEndOk);
    }
    ok = Save(dlg, out + QStringLiteral("/screenshot-editing") + suffix) && ok;

    // A decoration drawn for 240 x 320 would sit small in the tall frame.
    dlg.m_cbBorder->setCurrentIndex(0);
    dlg.SendNotify(1054, Notify::SelEndOk);
    CMyComboBox& sizes = *dlg.m_cbTodaysSize;
    const int tall = sizes.findText(QStringLiteral("1080×2400  (9:20)"));
    if (tall >= 0) {
        sizes.setCurrentIndex(tall);
        dlg.SendNotify(editor_ids::kTodaysSizeList, Notify::SelEndOk);
    }
    // With the window's bottom on the screen's, the list opens above its
    // box, as on a screen with no room below, and stays inside the picture.
    if (const QScreen* screen = dlg.screen())
        dlg.move(dlg.x(), screen->availableGeometry().bottom() + 1 - dlg.frameGeometry().height());
    sizes.showPopup();
    QWidget* popup = sizes.view()->window();
    ok = Save(WindowWithPopup(dlg, *popup), out + QStringLiteral("/screenshot-sizes") + suffix) && ok;
    sizes.hidePopup();
    return ok ? 0 : 1;
}
