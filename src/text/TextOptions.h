// SPDX-License-Identifier: MIT
// Everything the text tool draws from: the text and how it looks. The dialog
// fills one from its controls on every paint and on confirm; the command line
// fills one from its options. Plain C++, so the command line needs no Qt to
// hold one. Colours are the platform's 0x00BBGGRR values.
#pragma once

#include <cstdint>
#include <string>

struct TextOptions {
    std::string text;                 // UTF-8
    std::string face;                 // UTF-8; empty: the surface's default face
    int size = 5;                     // the size box's number; the cell height is size x 4 pixels at scale 1
    int angle = 0;                    // degrees, counter-clockwise
    uint32_t textColor = 0x000000FF;  // red
    bool outline = false;
    // Position in the fill list; 0 (" 透 明 ") leaves outline text unfilled,
    // whatever fillColor holds.
    int fillPosition = 0;
    uint32_t fillColor = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool vertical = false;

    bool Filled() const { return outline && fillPosition != 0; }
};
