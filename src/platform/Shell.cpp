// SPDX-License-Identifier: MIT
#include "platform/Shell.h"

#include "platform/QtShell.h"

namespace {
// Hands out the installed shell, or a desktop one built at first need.
Shell* g_installed = nullptr;
}

Shell& CurrentShell() {
    if (g_installed) return *g_installed;
    static QtShell desktop;
    return desktop;
}

// Null brings the desktop shell back.
void SetShell(Shell* shell) { g_installed = shell; }
