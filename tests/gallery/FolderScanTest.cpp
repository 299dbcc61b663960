// SPDX-License-Identifier: MIT
// The strip lists regular files only: a pipe or a link to a device named
// like a picture would block or feed a thumbnail worker without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gallery/FolderScan.h"
#include "image/support/ScratchFolder.h"

namespace {

TEST(FolderScan, ListsRegularFilesAndLinksToThemOnly) {
    ScratchFolder folder;
    const std::string& dir = folder.path;
    const std::string photo = folder.WritePicture("b-photo.jpg", 6, 5, kFormatJpeg);
    ASSERT_EQ(symlink(photo.c_str(), (dir + "a-link.bmp").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "c-pipe.jpg").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "d-zero.png").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", (dir + "e-null.jpg").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "f-folder.jpg").c_str(), 0700), 0);
    ASSERT_EQ(symlink((dir + "f-folder.jpg").c_str(), (dir + "g-folder-link.png").c_str()), 0);
    ASSERT_EQ(symlink((dir + "missing.jpg").c_str(), (dir + "h-dangling.jpg").c_str()), 0);
    EXPECT_EQ(ScanFolder(dir, NaturalLess), (std::vector<std::string>{dir + "a-link.bmp", photo}));
}

}  // namespace
