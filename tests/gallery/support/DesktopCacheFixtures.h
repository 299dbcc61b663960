// SPDX-License-Identifier: MIT
// A desktop thumbnail cache of a test's own (XDG_CACHE_HOME points at a
// scratch folder while it lives), with entries written and read through
// libpng and named through md5sum, not through the code under test.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "image/support/ScratchFolder.h"

// Redirects XDG_CACHE_HOME to a scratch folder for as long as the object lives and puts the
// previous state back afterwards. The free functions beside it work on files in such a cache: one
// computes the digest an entry is named by, two read a file's time and mode, and a pair writes and
// reads PNG entries with their text chunks. They share no state, so a test passes paths and keys
// between them itself.
class ScratchDesktopCache {
public:
    ScratchDesktopCache() {
        const char* old = std::getenv("XDG_CACHE_HOME");
        // The value is copied before setenv, which may invalidate the pointer getenv returned.
        if (old != nullptr) m_old = old;
        // Kept apart from the text so that a variable set to an empty string is restored as empty,
        // not removed.
        m_hadOld = old != nullptr;
        setenv("XDG_CACHE_HOME", (m_folder.path + "cache").c_str(), 1);
        thumbnails = m_folder.path + "cache/thumbnails/";
    }
    ~ScratchDesktopCache() {
        if (m_hadOld)
            setenv("XDG_CACHE_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    // A copy would restore the environment a second time, so copying is ruled out.
    ScratchDesktopCache(const ScratchDesktopCache&) = delete;
    ScratchDesktopCache& operator=(const ScratchDesktopCache&) = delete;

    std::string thumbnails;  // ".../cache/thumbnails/"

private:
    ScratchFolder m_folder;
    std::string m_old;
    bool m_hadOld = false;
};

// The lower-case hex MD5 of `text`, by coreutils.
inline std::string Md5Sum(const std::string& text) {
    std::string quoted = "'";
    // Inside single quotes the shell leaves all but the quote itself alone. Each quote closes the
    // string, adds an escaped one and reopens it: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    // printf %s adds no newline, which would otherwise be hashed along with the text.
    FILE* pipe = popen(("printf %s " + quoted + " | md5sum").c_str(), "r");
    if (pipe == nullptr) return std::string();
    char digest[33] = {};
    // md5sum prints 32 hex digits and then a file name; only the digits are read. If the command
    // yields less, the result is shorter.
    const size_t got = std::fread(digest, 1, 32, pipe);
    pclose(pipe);
    return std::string(digest, got);
}

inline int64_t ModifiedSeconds(const std::string& path) {
    struct stat st;
    // Whole seconds only; -1 stands for a file that cannot be examined.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtim.tv_sec) : -1;
}

inline unsigned ModeOf(const std::string& path) {
    struct stat st;
    // The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID
    // and sticky. A failed stat gives 0.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0;
}

// An RGB PNG of one colour with the text chunks `keys`.
inline void WriteEntryPng(const std::string& path, int width, int height, PixelColor colour,
                          const std::map<std::string, std::string>& keys) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_text> texts;
    for (const auto& [key, value] : keys) {
        png_text t{};
        t.compression = PNG_TEXT_COMPRESSION_NONE;
        // png_text takes non-const pointers. They point into the strings of `keys`, which outlive
        // the write.
        t.key = const_cast<char*>(key.c_str());
        t.text = const_cast<char*>(value.c_str());
        texts.push_back(t);
    }
    // Set before png_write_info, so that the text chunks are written ahead of the pixel data.
    png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[3 * x] = colour.red;
        row[3 * x + 1] = colour.green;
        row[3 * x + 2] = colour.blue;
    }
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The text chunks of the PNG at `path` and its size; empty for no PNG.
struct EntryPng {
    std::map<std::string, std::string> keys;
    uint32_t width = 0, height = 0;
};
inline EntryPng ReadEntryPng(const std::string& path) {
    EntryPng entry;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return entry;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error jumps back here with a nonzero value and skips the reading, so the cleanup
    // below runs on both paths.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        entry.width = png_get_image_width(png, info);
        entry.height = png_get_image_height(png, info);
        png_textp texts = nullptr;
        const int count = png_get_text(png, info, &texts, nullptr);
        // The strings are copied because the text array belongs to libpng and goes with the read
        // struct. If a key occurs twice, the last one wins.
        for (int i = 0; i < count; ++i) entry.keys[texts[i].key] = texts[i].text;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return entry;
}
