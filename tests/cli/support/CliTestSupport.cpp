// SPDX-License-Identifier: MIT
#include "cli/support/CliTestSupport.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/CommandLine.h"

namespace {

// Builds BMP inputs in memory, moves bytes to and from disk, compares pictures and runs the
// command line inside the test process. Both BMP makers take their header from BmpHeaders and then
// append rows themselves, using the same stride formula, so the sizes in the header and the bytes
// that follow must change together. Multi-byte fields go out low byte first. Problems are reported
// through gtest and not thrown, so a caller continues after a helper has failed.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Rows are rounded up to 4 bytes: 6 pixels of 24 bits are 144 bits, (144 + 31) / 32 = 5 words, 20
// bytes. Pixels start at 54 without a palette and at 54 + 256 * 4 = 1078 with a full one. The
// positive height means that the bottom row comes first.
std::vector<uint8_t> BmpHeaders(int width, int height, int bpp, uint32_t colors) {
    const uint32_t stride = ((width * bpp + 31) / 32) * 4;
    const uint32_t imageSize = stride * height;
    const uint32_t offset = 14 + 40 + colors * 4;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + imageSize);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    Put32(b, static_cast<uint32_t>(height));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bpp));
    Put32(b, 0);
    Put32(b, imageSize);
    // Pixels per metre, across and down: 3780 * 0.0254 is about 96 dpi.
    Put32(b, 3780);
    Put32(b, 3780);
    Put32(b, colors);
    Put32(b, 0);
    return b;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexlor-cli-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer. On
    // failure m_path stays empty and the destructor removes nothing.
    char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    m_path = made;
}

TempDir::~TempDir() {
    if (!m_path.empty()) {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(m_path, ec);
    }
}

PixelColor FixtureColor(int x, int y) {
    // No channel wraps within the 6 x 5 fixture: the far corner (5, 4) gives red 230, green 190
    // and blue 230 - 125 - 36 = 69. A larger fixture would need smaller steps.
    return MakeColor(static_cast<uint8_t>(30 + 40 * x), static_cast<uint8_t>(10 + 45 * y),
                     static_cast<uint8_t>(230 - 25 * x - 9 * y));
}

std::vector<uint8_t> MakeBmp24(int width, int height, const ColorAt& color) {
    std::vector<uint8_t> b = BmpHeaders(width, height, 24, 0);
    const int stride = ((width * 24 + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            PixelColor c = color(x, y);
            b.push_back(c.blue);
            b.push_back(c.green);
            b.push_back(c.red);
        }
        // For width 6 this adds 2 zero bytes after 18 bytes of colour.
        for (int pad = width * 3; pad < stride; ++pad) b.push_back(0);
    }
    return b;
}

std::vector<uint8_t> MakeBmp8(int width, int height, const std::vector<PixelColor>& palette,
                              const std::function<uint8_t(int x, int y)>& index) {
    std::vector<uint8_t> b = BmpHeaders(width, height, 8, 256);
    for (int i = 0; i < 256; ++i) {
        // The header announces 256 colours, so a shorter palette is filled up with default
        // entries; colours past 256 are ignored.
        PixelColor c = i < static_cast<int>(palette.size()) ? palette[i] : PixelColor();
        b.push_back(c.blue);
        b.push_back(c.green);
        b.push_back(c.red);
        b.push_back(0);
    }
    const int stride = ((width * 8 + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) b.push_back(index(x, y));
        for (int pad = width; pad < stride; ++pad) b.push_back(0);
    }
    return b;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // ASSERT leaves only this function; the calling test goes on unless it checks for a fatal
    // failure.
    ASSERT_TRUE(f.good()) << "cannot write " << path;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void MakeFixturePicture(CPicture& picture) {
    ASSERT_NE(picture.Create(kFixtureWidth, kFixtureHeight, 24, 0), nullptr);
    for (int y = 0; y < kFixtureHeight; ++y) {
        for (int x = 0; x < kFixtureWidth; ++x) picture.SetPixelColor(x, y, FixtureColor(x, y));
    }
}

testing::AssertionResult SamePixels(const CPicture& expected, const CPicture& actual) {
    if (!expected.IsValid() || !actual.IsValid()) {
        return testing::AssertionFailure() << "a picture has no pixels (expected valid: " << expected.IsValid()
                                           << ", actual valid: " << actual.IsValid() << ")";
    }
    if (expected.GetWidth() != actual.GetWidth() || expected.GetHeight() != actual.GetHeight() ||
        expected.GetBpp() != actual.GetBpp()) {
        return testing::AssertionFailure()
               << "expected " << expected.GetWidth() << "x" << expected.GetHeight() << "x" << expected.GetBpp()
               << ", got " << actual.GetWidth() << "x" << actual.GetHeight() << "x" << actual.GetBpp();
    }
    for (uint32_t y = 0; y < expected.GetHeight(); ++y) {
        for (uint32_t x = 0; x < expected.GetWidth(); ++x) {
            PixelColor e = expected.GetPixelColor(x, y, false);
            PixelColor a = actual.GetPixelColor(x, y, false);
            // The reserved byte takes no part, and the first differing pixel ends the comparison.
            if (e.blue != a.blue || e.green != a.green || e.red != a.red) {
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): expected bgr(" << int(e.blue) << "," << int(e.green) << ","
                       << int(e.red) << "), got bgr(" << int(a.blue) << "," << int(a.green) << "," << int(a.red) << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

RunResult RunVexlor(const std::vector<std::string>& args) {
    std::vector<std::string> words = {"vexlor"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not be changed or resized until the
    // call returns. The closing null is not counted: two arguments give argc 3 and four entries in
    // argv.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    RunResult r;
    r.code = RunCommandLine(static_cast<int>(words.size()), argv.data(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}
