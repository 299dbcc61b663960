// SPDX-License-Identifier: MIT
// For the readers whose libraries take the whole file at once (HEIF, WebP):
// the stream's bytes from where it stands to its end, held in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/ByteStream.h"

// Reads the rest of the stream into `bytes`. A file, pipe or device that
// goes on past the picture limit (no picture file of that size is worth
// holding, and a device may never end) is refused with a message in `error`,
// as is an empty one.
bool ReadWholeInput(CByteStream& stream, std::vector<uint8_t>& bytes, std::string& error);
