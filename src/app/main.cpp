// SPDX-License-Identifier: MIT
// vexlor-editor: the editor window. Without a desktop it says so and points
// to the command line, which works without one.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/VexlorApp.h"
#include "posix/MemoryTuning.h"

namespace {

bool HasDesktop() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDesktop()) {
        std::fprintf(stderr,
                     "vexlor-editor needs a desktop: no display was found (DISPLAY and WAYLAND_DISPLAY are "
                     "not set).\n"
                     "To make a wallpaper without one, use the command line: vexlor apply "
                     "(see vexlor --help).\n");
        return 1;
    }
    TunePictureMemory();
    QApplication app(argc, argv);
    CVexlorApp theApp;
    return theApp.InitInstance();
}
