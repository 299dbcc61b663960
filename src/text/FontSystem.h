// SPDX-License-Identifier: MIT
// Text drawing needs Qt's font system, which lives in a GUI application
// object. The window has one; the command line makes one on the offscreen
// platform the first time it draws text, so it still needs no display.
#pragma once

#include <string>

// True when fonts can be used (an application object exists or was made).
bool EnsureFontSystem();

// The face the text dialog selects when it opens (UTF-8), for callers that
// set the face themselves.
std::string DefaultTextFaceName();

// True when `face` (UTF-8) names an installed face, by any of its names:
// the face the font system would draw it in is that face, not a stand-in.
bool IsInstalledFaceName(const std::string& face);
