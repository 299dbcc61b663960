// SPDX-License-Identifier: MIT
// The batch's collision checks resolve each folder once instead of every
// path: the keys must still be SamePlaceKey's, and a file found where stat
// finds one, whether a folder's paths are looked at one by one or the
// folder is read after many of them.
#include "cli/PlaceKeys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/BatchInputs.h"
#include "cli/support/CliTestSupport.h"

namespace {

TEST(PlaceKeys, AgreeWithSamePlaceKeyAndStat) {
    TempDir dir;
    const std::string d = dir.Path();
    ::mkdir((d + "/in").c_str(), 0755);
    ::mkdir((d + "/real").c_str(), 0755);
    WriteBytes(d + "/in/a.jpg", {1});
    WriteBytes(d + "/real/b.jpg", {1});
    ASSERT_EQ(::symlink((d + "/real/b.jpg").c_str(), (d + "/in/link.jpg").c_str()), 0);
    ASSERT_EQ(::symlink((d + "/real").c_str(), (d + "/via").c_str()), 0);
    ASSERT_EQ(::symlink((d + "/none.jpg").c_str(), (d + "/in/dangling.jpg").c_str()), 0);
    // Filler, so that the folder is read rather than looked at path by path.
    std::vector<std::string> filler;
    for (int i = 0; i < 80; ++i) filler.push_back(d + "/in/f" + std::to_string(i) + ".jpg");
    const std::vector<std::string> paths = {
        d + "/in/a.jpg",       d + "/in/link.jpg",    d + "/via/b.jpg",       d + "/in/dangling.jpg",
        d + "/in/missing.jpg", d + "/new/x/y.jpg",    d + "/in/../real/b.jpg", d + "/in/./a.jpg",
        d + "/in//a.jpg",      d + "/in/",            d + "/in/..",           "relative-name.jpg",
        "/",                   d + "/via",
    };
    for (const bool manyFirst : {false, true}) {
        PlaceKeys keys;
        if (manyFirst)
            for (const std::string& f : filler) keys.Key(f);
        for (const std::string& path : paths) {
            EXPECT_EQ(keys.Key(path), SamePlaceKey(path)) << path << (manyFirst ? " (folder read)" : "");
            struct stat info {};
            EXPECT_EQ(keys.Exists(path), ::stat(path.c_str(), &info) == 0) << path;
        }
    }
    // A regular file its folder's listing told about needs no look.
    PlaceKeys keys;
    EXPECT_EQ(keys.Key(d + "/in/a.jpg", true), SamePlaceKey(d + "/in/a.jpg"));
}

}  // namespace
