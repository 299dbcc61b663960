// SPDX-License-Identifier: MIT
#include "platform/WindowPlacement.h"

#include <QGuiApplication>

bool ClientPlacesWindows() {
    // "wayland", "wayland-egl", "wayland-brcm", ...: every one of Qt's
    // Wayland plugins is named so.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
