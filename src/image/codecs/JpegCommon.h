// SPDX-License-Identifier: MIT
// Error handling shared by the JPEG reader and writer.
//
// libjpeg reports a fatal error by calling error_exit, which must not return.
// We keep the library's own formatted text and jump back to the codec, which
// then hands the text to the picture as its last error. Warnings (corrupt
// data the library can work around) are counted by the library and not
// printed anywhere.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jerror.h>
#include <jpeglib.h>

struct JpegErrorManager {
    jpeg_error_mgr pub;  // first, so the library's err pointer is ours too
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Installs the handler on a compression or decompression object before it
// is created. The caller must setjmp(manager.jump) before any library call.
void JpegInstallErrorManager(j_common_ptr cinfo, JpegErrorManager& manager);

// Ends the current library call with a message of our own.
[[noreturn]] void JpegFail(j_common_ptr cinfo, const char* message);
