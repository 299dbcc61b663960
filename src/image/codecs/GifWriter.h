// SPDX-License-Identifier: MIT
// GIF89a writer for palette pictures. Not one of the formats the editor saves
// (those go through CPicture::Encode); the artwork tools and the tests use it.
#pragma once

#include "image/ByteStream.h"
#include "image/Picture.h"

// Writes a 1-, 4- or 8-bit picture as a GIF89a file: a global colour table
// of 2, 16 or 256 entries, a graphic control extension carrying the
// transparent index when the picture has one, and one LZW-compressed image.
// True-colour pictures are refused. On failure the message is in the
// picture's last error and the result is false.
bool WriteGif(CByteStream& stream, CPicture& picture);
