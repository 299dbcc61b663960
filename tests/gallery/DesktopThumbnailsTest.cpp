// SPDX-License-Identifier: MIT
// The thumbnails shared with the desktop: a valid entry is shown instead of
// a decode (fitted as the photo would be), a stale or foreign one is made
// afresh, a made one is filed under the MD5 of its URI with its keys and
// private modes, failures are recorded, and the cache's own files get none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gallery/DesktopThumbnails.h"
#include "gallery/Thumbnail.h"
#include "gallery/support/DesktopCacheFixtures.h"
#include "image/support/ExifFixtures.h"
#include "image/support/ScratchFolder.h"

namespace {

const PixelColor kRed = MakeColor(255, 0, 0);
const PixelColor kBlue = MakeColor(0, 0, 255);

std::unique_ptr<CPicture> Shown(const std::string& path) {
    const auto cache = DesktopThumbnails::FromEnvironment(kThumbnailSide);
    EXPECT_NE(cache, nullptr);
    return MakeSharedThumbnail(*cache, path);
}

// Every file below `folder`, by its path inside it.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) files.push_back(std::filesystem::relative(it->path(), folder).string());
    return files;
}

TEST(DesktopThumbnails, AValidEntryIsShownFittedAndAnyOtherIsMadeAfresh) {
    struct Case {
        const char* what;
        const char* folder;
        int width, height;
        const char* uri;  // nullptr: the photo's
        int64_t modifiedBy;
        const char* size;  // nullptr: the photo's; "": not recorded
        bool used;
    };
    const Case cases[] = {
        {"valid", "normal", 128, 96, nullptr, 0, nullptr, true},
        {"valid without a size", "normal", 128, 96, nullptr, 0, "", true},
        {"only in a larger class", "large", 256, 192, nullptr, 0, nullptr, true},
        {"a second newer", "normal", 128, 96, nullptr, 1, nullptr, false},
        {"a second older", "normal", 128, 96, nullptr, -1, nullptr, false},
        {"another file's", "normal", 128, 96, "file:///elsewhere/photo.bmp", 0, nullptr, false},
        {"another size", "normal", 128, 96, nullptr, 0, "7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDesktopCache cache;
        ScratchFolder photos;
        const std::string photo = photos.WriteSolid("photo.bmp", 400, 300, kRed);
        const std::string uri = "file://" + photo;
        const std::string name = Md5Sum(uri) + ".png";
        std::filesystem::create_directories(cache.thumbnails + c.folder);
        std::map<std::string, std::string> keys = {
            {"Thumb::URI", c.uri ? c.uri : uri},
            {"Thumb::MTime", std::to_string(ModifiedSeconds(photo) + c.modifiedBy)}};
        const std::string size = c.size ? c.size : std::to_string(std::filesystem::file_size(photo));
        if (!size.empty()) keys["Thumb::Size"] = size;
        WriteEntryPng(cache.thumbnails + c.folder + "/" + name, c.width, c.height, kBlue, keys);

        const std::unique_ptr<CPicture> shown = Shown(photo);
        ASSERT_TRUE(shown->IsValid());
        EXPECT_EQ(shown->GetWidth() * 1000 + shown->GetHeight(), 100075u);
        EXPECT_EQ(shown->GetPixelColor(50, 30, false), c.used ? kBlue : kRed);
        if (!c.used) {
            // Made from the photo, and filed over the entry that did not fit.
            const EntryPng filed = ReadEntryPng(cache.thumbnails + "normal/" + name);
            EXPECT_EQ(filed.keys.at("Thumb::URI"), uri);
            EXPECT_EQ(filed.keys.at("Thumb::MTime"), std::to_string(ModifiedSeconds(photo)));
        }
    }
}

TEST(DesktopThumbnails, AMadeThumbnailIsFiledUprightUnderItsUrisMd5ForTheUserAlone) {
    ScratchDesktopCache cache;
    ScratchFolder photos;
    // A space, a hash and a non-ASCII letter are percent-encoded in the URI.
    const std::string photo = photos.path + "a b#\xC3\xA9.jpg";
    exiftest::WriteCameraJpeg(photo, 6);  // stored on its side
    const std::string uri = "file://" + photos.path + "a%20b%23%C3%A9.jpg";
    const std::string entry = cache.thumbnails + "normal/" + Md5Sum(uri) + ".png";

    const std::unique_ptr<CPicture> shown = Shown(photo);
    ASSERT_TRUE(shown->IsValid());
    EXPECT_EQ(FilesBelow(cache.thumbnails), std::vector<std::string>{"normal/" + Md5Sum(uri) + ".png"});
    const EntryPng filed = ReadEntryPng(entry);
    EXPECT_EQ(filed.keys.at("Thumb::URI"), uri);
    EXPECT_EQ(filed.keys.at("Thumb::MTime"), std::to_string(ModifiedSeconds(photo)));
    EXPECT_EQ(filed.keys.at("Thumb::Size"), std::to_string(std::filesystem::file_size(photo)));
    EXPECT_EQ(filed.keys.at("Software").rfind("Vexlor ", 0), 0u);
    // Upright, as shown: 100 x 66, not the stored 66 x 100.
    EXPECT_EQ(filed.width * 1000 + filed.height, 100066u);
    EXPECT_EQ(ModeOf(entry), 0600u);
    EXPECT_EQ(ModeOf(cache.thumbnails), 0700u);
    EXPECT_EQ(ModeOf(cache.thumbnails + "normal"), 0700u);

    // Read back, it shows what the decode showed, pixel for pixel.
    const std::unique_ptr<CPicture> again = Shown(photo);
    ASSERT_EQ(again->GetWidth() * 1000 + again->GetHeight(), shown->GetWidth() * 1000 + shown->GetHeight());
    for (uint32_t y = 0; y < shown->GetHeight(); ++y)
        for (uint32_t x = 0; x < shown->GetWidth(); ++x)
            ASSERT_EQ(again->GetPixelColor(x, y, false), shown->GetPixelColor(x, y, false)) << x << "," << y;
}

TEST(DesktopThumbnails, FailuresAreRecordedAndTheCachesOwnFilesGetNone) {
    ScratchDesktopCache cache;
    ScratchFolder photos;
    const std::string broken = photos.WriteText("broken.jpg", "no picture at all");
    const std::string uri = "file://" + broken;
    EXPECT_FALSE(Shown(broken)->IsValid());
    const std::vector<std::string> files = FilesBelow(cache.thumbnails);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("fail/vexlor-", 0), 0u) << files[0];
    EXPECT_EQ(std::filesystem::path(files[0]).filename().string(), Md5Sum(uri) + ".png");
    const EntryPng failure = ReadEntryPng(cache.thumbnails + files[0]);
    EXPECT_EQ(failure.keys.at("Thumb::URI"), uri);
    EXPECT_EQ(failure.keys.at("Thumb::MTime"), std::to_string(ModifiedSeconds(broken)));
    EXPECT_EQ(ModeOf(cache.thumbnails + files[0]), 0600u);
    std::filesystem::remove_all(cache.thumbnails);

    // Pictures in the cache, named directly or through a link from outside,
    // are shown but never filed.
    std::filesystem::create_directories(cache.thumbnails + "shown");
    const std::string own = cache.thumbnails + "shown/own.bmp";
    std::filesystem::rename(photos.WriteSolid("own.bmp", 40, 30, kRed), own);
    const std::string link = photos.path + "link.bmp";
    ASSERT_EQ(::symlink(own.c_str(), link.c_str()), 0);
    EXPECT_TRUE(Shown(own)->IsValid());
    EXPECT_TRUE(Shown(link)->IsValid());
    EXPECT_EQ(FilesBelow(cache.thumbnails), std::vector<std::string>{"shown/own.bmp"});
}

}  // namespace
