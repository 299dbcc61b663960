// SPDX-License-Identifier: MIT
// One QApplication for a whole GUI test program, on the offscreen platform
// unless the caller chose another. Every GUI test program links this; the
// application exists before the first test runs.
#pragma once

class QApplication;

QApplication& EnsureTestApp();

// Base for fixtures whose members are widgets: the application exists
// before the members are constructed.
struct WithTestApp {
    WithTestApp() { EnsureTestApp(); }
};
