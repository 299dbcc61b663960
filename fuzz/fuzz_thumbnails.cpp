// SPDX-License-Identifier: MIT
// The desktop's shared thumbnails, which any program may have written: the
// input is the cache entry of one photo, read back as the strip reads it.
// The photo and the cache lie in a fixed private folder with a fixed time
// stamp, so that an entry that names them stays valid from run to run.
#include <sys/stat.h>
#include <utime.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "FuzzPicture.h"
#include "TouchPicture.h"
#include "gallery/DesktopThumbnails.h"

namespace {

const std::string kFolder = "/tmp/vexlor-fuzz-thumbnails";
const std::string kPhoto = kFolder + "/photo.png";
constexpr time_t kPhotoTime = 1000000000;

struct Cache {
    Cache() : cache(kFolder + "/thumbnails", 100) {
        ::mkdir(kFolder.c_str(), 0700);
        if (FILE* f = std::fopen(kPhoto.c_str(), "wb")) {
            std::fputs("not decoded", f);
            std::fclose(f);
        }
        const utimbuf times = {kPhotoTime, kPhotoTime};
        ::utime(kPhoto.c_str(), &times);
        ::mkdir((kFolder + "/thumbnails").c_str(), 0700);
        ::mkdir((kFolder + "/thumbnails/normal").c_str(), 0700);
        key = cache.KeyOf(kPhoto);
    }
    DesktopThumbnails cache;
    std::optional<DesktopThumbnails::Key> key;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Cache cache;
    if (!cache.key) return 0;
    const std::string entry = kFolder + "/thumbnails/normal/" + cache.key->name;
    FILE* f = std::fopen(entry.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (std::unique_ptr<CPicture> found = cache.cache.Find(*cache.key)) TouchPicture(*found);
    return 0;
}
