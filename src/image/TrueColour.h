// SPDX-License-Identifier: MIT
// A palette picture spelt out as true colour, for a step that needs colours
// its palette does not hold.
#pragma once

class CPicture;

// `out` becomes `source` as a 24-bit picture: the same colours, the same
// facts and alpha channel; a transparent palette index stays transparent by
// its colour, as a 24-bit picture marks it. False when the memory is not
// there (`out` is then empty).
bool TrueColourCopy(const CPicture& source, CPicture& out);
