// SPDX-License-Identifier: MIT
// Shared helpers of the command-line tests: a temporary folder, BMP files
// written byte by byte (so the inputs do not depend on the BMP writer), and
// a way to run the command line with its output captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/Picture.h"

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

using ColorAt = std::function<PixelColor(int x, int y)>;  // y counts from the bottom row

// A 6 x 5 colour pattern with no symmetry: red grows to the right, green
// upward, blue falls both ways, so a swap of channels, rows or columns shows.
PixelColor FixtureColor(int x, int y);
constexpr int kFixtureWidth = 6;
constexpr int kFixtureHeight = 5;

std::vector<uint8_t> MakeBmp24(int width, int height, const ColorAt& color);
std::vector<uint8_t> MakeBmp8(int width, int height, const std::vector<PixelColor>& palette,
                              const std::function<uint8_t(int x, int y)>& index);

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);  // empty when unreadable
bool FileExists(const std::string& path);

// The fixture as an in-memory 24-bit picture.
void MakeFixturePicture(CPicture& picture);

// Same size, bit depth and colour at every pixel.
testing::AssertionResult SamePixels(const CPicture& expected, const CPicture& actual);

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};
// Runs RunCommandLine with "vexlor" followed by `args`.
RunResult RunVexlor(const std::vector<std::string>& args);
