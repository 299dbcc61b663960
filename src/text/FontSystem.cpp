// SPDX-License-Identifier: MIT
#include "text/FontSystem.h"

#include <QGuiApplication>
#include <cstdio>

#include "text/FontList.h"

bool EnsureFontSystem() {
    if (QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Never a window from here: the offscreen platform draws fonts without a
    // display, whatever DISPLAY or WAYLAND_DISPLAY say.
    static int argc = 1;
    static char name[] = "vexlor";
    static char* argv[] = {name, nullptr};
    static char platform[] = "QT_QPA_PLATFORM=offscreen";
    putenv(platform);
    // Qt's start-up notes (a missing runtime folder, say) are no business of
    // a command-line user; its errors still are.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app != nullptr;
}

std::string DefaultTextFaceName() { return DefaultTextFace().toStdString(); }

bool IsInstalledFaceName(const std::string& face) { return IsInstalledFace(QString::fromStdString(face)); }
