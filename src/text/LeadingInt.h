// SPDX-License-Identifier: MIT
// The number a size or angle box holds, read as the dialog reads it.
#pragma once

#include <QString>

// Reads a number the way the C library's atoi does: leading blanks skipped,
// an optional sign, then decimal digits up to the first non-digit; no digits
// give 0. Values beyond the int range saturate instead of wrapping.
int ReadLeadingInt(const QString& text);
