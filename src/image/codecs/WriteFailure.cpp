// SPDX-License-Identifier: MIT
#include "image/codecs/WriteFailure.h"

#include <cstdio>
#include <cstring>

// Adds the system's reason only for a nonzero code; snprintf cuts the text to fit size.
void WriteFailureText(char* text, size_t size, const char* what, int systemError) {
    if (systemError == 0)
        std::snprintf(text, size, "%s", what);
    else
        std::snprintf(text, size, "%s: %s", what, std::strerror(systemError));
}
