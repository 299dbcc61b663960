// SPDX-License-Identifier: MIT
// Which picture format a stream holds, told by its first bytes alone.
#pragma once

#include <cstdint>

#include "image/ByteStream.h"

// The format code (kFormat…) the stream's next bytes announce, or
// kFormatNone; the stream is left where it was (kFormatNone when it cannot
// go back there).
uint32_t RecogniseFormat(CByteStream& stream);
