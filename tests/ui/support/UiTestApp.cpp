/*
 * Creates the one QApplication on the first call, offscreen unless the environment already names a
 * platform.
 */
#include "ui/support/UiTestApp.h"

#include <QApplication>
#include <cstdlib>

QApplication& EnsureTestApp()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
