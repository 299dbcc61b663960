// SPDX-License-Identifier: MIT
// The busy cursor for the length of a piece of work that runs on the
// window's own thread (decoding a picture, an effect, writing a file).
#pragma once

class BusyCursor {
public:
    // Lets the window first repaint what a dialog that just closed covered:
    // nothing repaints while the work runs.
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
