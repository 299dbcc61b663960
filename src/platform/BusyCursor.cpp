// SPDX-License-Identifier: MIT
#include "platform/BusyCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

BusyCursor::BusyCursor() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The work blocks the event loop, so no timer could show the cursor
    // later: it shows at once, and a short piece of work never lets the
    // change reach the screen.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
