// One QApplication for the whole test program (offscreen platform).
#pragma once

class QApplication;

QApplication& EnsureTestApp();

// Base for fixtures whose members are widgets: the application exists
// before the members are constructed.
struct WithTestApp {
    WithTestApp() { EnsureTestApp(); }
};
