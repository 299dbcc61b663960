// SPDX-License-Identifier: MIT
// Who places the program's top-level windows. On X11 (and off screen) a
// window may move itself: the caption drag falls back to following the
// pointer, and the system menu's 移动 moves it with the arrow keys. On
// Wayland only the compositor places windows: a client can neither read nor
// set a top-level's position, grab the pointer or warp it, so a move is
// handed to the compositor (QWindow::startSystemMove) and a dialog is placed
// over its window by being that window's transient child.
#pragma once

// False on Wayland, where the compositor alone places top-level windows.
bool ClientPlacesWindows();
