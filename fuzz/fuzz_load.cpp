// SPDX-License-Identifier: MIT
// Load with type 0: the content-recognition path every reader sits behind.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <string>

#include "LibraryLeaks.h"
#include "TouchPicture.h"
#include "image/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/vexlor-fuzz-load-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CPicture picture;
    if (picture.Load(path.c_str(), 0)) TouchPicture(picture);
    unlink(path.c_str());
    return 0;
}
