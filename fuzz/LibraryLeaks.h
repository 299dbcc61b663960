// SPDX-License-Identifier: MIT
// Leaks inside the libraries the readers use, not ours to free, that the
// leak checker is told to let pass. Include it in one file per target.
#pragma once

// libheif 1.15 keeps the colour description it was making when a file names
// primaries it does not know, and the AV1 decoder it drives keeps a few
// dozen bytes of a stream it gave up on. The fast unwinder loses the stack
// inside these libraries, so the rules name the libraries; the reader holds
// every libheif object in an owner that frees it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libheif.so\n"
           "leak:libdav1d.so\n"
           "leak:libde265.so\n"
           "leak:libaom.so\n";
}
