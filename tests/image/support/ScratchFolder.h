// SPDX-License-Identifier: MIT
// A private folder for a test's files, removed with everything in it when
// the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/Picture.h"
#include "image/support/TestPictures.h"

class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "/tmp/vexlor-test-XXXXXX";
        const char* made = mkdtemp(name);
        path = made ? std::string(made) + "/" : std::string();
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // A width x height pattern picture saved under `name` with `format`.
    std::string WritePicture(const std::string& name, int width, int height, uint32_t format, int bpp = 24) const {
        CPicture pic;
        MakePatternPicture(pic, width, height, bpp);
        return Save(pic, name, format);
    }
    // A width x height picture of one colour.
    std::string WriteSolid(const std::string& name, int width, int height, PixelColor colour,
                           uint32_t format = kFormatBmp) const {
        CPicture pic;
        pic.Create(width, height, 24, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pic.SetPixelColor(x, y, colour);
        return Save(pic, name, format);
    }
    std::string Save(CPicture& pic, const std::string& name, uint32_t format) const {
        const std::string full = path + name;
        EXPECT_TRUE(pic.Save(full.c_str(), format)) << full << ": " << pic.LastError();
        return full;
    }
    std::string WriteText(const std::string& name, const std::string& text) const {
        const std::string full = path + name;
        std::ofstream(full, std::ios::binary) << text;
        return full;
    }
    std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        return WriteText(name, std::string(bytes.begin(), bytes.end()));
    }
    // The bytes of the file `name` in the folder (empty when unreadable).
    std::vector<uint8_t> ReadBytes(const std::string& name) const {
        std::ifstream in(path + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string path;  // ends with "/"
};
