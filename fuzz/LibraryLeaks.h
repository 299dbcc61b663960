// SPDX-License-Identifier: MIT
// Leaks inside the libraries the readers use, not ours to free, that the
// leak checker is told to let pass. Include it in one file per target.
#pragma once

// libheif 1.15 keeps the colour description it was making when a file names
// primaries it does not know: a few dozen bytes per such file. The fast
// unwinder loses the stack inside the library, so the rule names the
// library; the reader holds every libheif object in an owner that frees it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libheif.so\n"; }
