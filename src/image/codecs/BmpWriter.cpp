// SPDX-License-Identifier: MIT
// BMP writer: the picture's block already has the layout of a BMP file
// without its 14-byte file header, so a file is that header followed by the
// whole block in one write.
#include <cerrno>

#include "image/codecs/Codecs.h"
#include "image/codecs/WriteFailure.h"

namespace {

void PutLe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

bool WriteBmp(CByteStream& stream, CPicture& picture) {
    if (!picture.IsValid()) {
        picture.SetLastError("null image!!!");
        return false;
    }
    picture.SyncHeader();
    const size_t blockSize = picture.GetBlockSize();

    uint8_t fileHeader[14];
    PutLe16(fileHeader, 0x4D42);  // "BM"
    PutLe32(fileHeader + 2, static_cast<uint32_t>(14 + blockSize));
    PutLe16(fileHeader + 6, 0);
    PutLe16(fileHeader + 8, 0);
    PutLe32(fileHeader + 10, 14 + 40 + picture.GetNumColors() * 4);

    errno = 0;
    if (stream.Write(fileHeader, sizeof(fileHeader), 1) != 1 || stream.Write(picture.GetBlock(), blockSize, 1) != 1) {
        char message[CPicture::kLastErrorSize];
        WriteFailureText(message, sizeof message, "Can't write BMP file", errno);
        picture.SetLastError(message);
        return false;
    }
    return true;
}
