// SPDX-License-Identifier: MIT
#include "gallery/PictureDimensions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <libheif/heif.h>
#include <webp/decode.h>

#include "image/ExifOrientation.h"

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

uint32_t BigEndian16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t BigEndian32(const unsigned char* p) { return (BigEndian16(p) << 16) | BigEndian16(p + 2); }
uint32_t LittleEndian16(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t LittleEndian32(const unsigned char* p) { return LittleEndian16(p) | (LittleEndian16(p + 2) << 16); }

// Walks the segments up to the first frame header. Segments carry their own
// lengths, so colour profiles and the like are skipped, not read; the first
// EXIF block (at most 64 KB) is kept for its orientation. A file that never
// reaches a frame within a bounded walk has no size to give.
bool JpegFrameSize(FILE* f, uint32_t& width, uint32_t& height, int& orientation) {
    constexpr int kMaxSegments = 4096;
    for (int i = 0; i < kMaxSegments; ++i) {
        int c = std::fgetc(f);
        if (c != 0xFF) return false;
        while (c == 0xFF) c = std::fgetc(f);  // fill bytes
        if (c == EOF) return false;
        const int marker = c;
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        unsigned char length[2];
        if (std::fread(length, 1, 2, f) != 2) return false;
        const uint32_t size = BigEndian16(length);
        if (size < 2) return false;
        // Start-of-frame markers, less the ones that share the range (DHT,
        // JPG, DAC).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char header[5];
            if (size < 7 || std::fread(header, 1, 5, f) != 5) return false;
            height = BigEndian16(header + 1);
            width = BigEndian16(header + 3);
            return width > 0 && height > 0;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame before the data
        if (marker == 0xE1 && orientation == 0) {
            std::vector<uint8_t> exif(size - 2);
            if (std::fread(exif.data(), 1, exif.size(), f) != exif.size()) return false;
            if (exif.size() >= 6 && std::equal(exif.begin(), exif.begin() + 6, "Exif\0\0"))
                orientation = ExifOrientationOf(exif.data(), exif.size());
            continue;
        }
        if (std::fseek(f, static_cast<long>(size) - 2, SEEK_CUR) != 0) return false;
    }
    return false;
}

// libheif reads the boxes that describe the primary image, not its coded
// data, and gives its size as shown (turned by its own boxes).
bool HeifSize(const std::string& path, uint32_t& width, uint32_t& height) {
    heif_context* context = heif_context_alloc();
    if (context == nullptr) return false;
    bool ok = false;
    heif_image_handle* handle = nullptr;
    if (heif_context_read_from_file(context, path.c_str(), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        const int w = heif_image_handle_get_width(handle);
        const int h = heif_image_handle_get_height(handle);
        ok = w > 0 && h > 0;
        width = static_cast<uint32_t>(w);
        height = static_cast<uint32_t>(h);
        heif_image_handle_release(handle);
    }
    heif_context_free(context);
    return ok;
}

}  // namespace

bool ReadPictureDimensions(const std::string& path, uint32_t& width, uint32_t& height) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    unsigned char head[64] = {};
    const size_t got = std::fread(head, 1, sizeof head, f.get());
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        int orientation = 0;
        if (std::fseek(f.get(), 2, SEEK_SET) != 0 || !JpegFrameSize(f.get(), width, height, orientation)) return false;
        if (orientation >= 5) std::swap(width, height);  // a quarter turn stands it upright
        return true;
    }
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 24 && std::equal(kPng, kPng + 8, head) && std::equal(head + 12, head + 16, "IHDR")) {
        width = BigEndian32(head + 16);
        height = BigEndian32(head + 20);
        return width > 0 && height > 0;
    }
    if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        const uint32_t headerSize = LittleEndian32(head + 14);
        if (headerSize == 12) {
            width = LittleEndian16(head + 18);
            height = LittleEndian16(head + 20);
        } else {
            // Heights are negative for pictures stored top row first.
            const int32_t w = static_cast<int32_t>(LittleEndian32(head + 18));
            const int32_t h = static_cast<int32_t>(LittleEndian32(head + 22));
            if (w <= 0 || h == 0 || h == INT32_MIN) return false;
            width = static_cast<uint32_t>(w);
            height = static_cast<uint32_t>(h < 0 ? -h : h);
        }
        return width > 0 && height > 0;
    }
    if (got >= 16 && std::equal(head, head + 4, "RIFF") && std::equal(head + 8, head + 12, "WEBP")) {
        // The first chunk's header holds the size (the canvas's, for an
        // animation).
        int w = 0, h = 0;
        if (!WebPGetInfo(head, got, &w, &h) || w <= 0 || h <= 0) return false;
        width = static_cast<uint32_t>(w);
        height = static_cast<uint32_t>(h);
        return true;
    }
    if (got >= 12 && std::equal(head + 4, head + 8, "ftyp")) {
        f.reset();
        return HeifSize(path, width, height);
    }
    if (got >= 10 && std::equal(head, head + 3, "GIF")) {
        width = LittleEndian16(head + 6);
        height = LittleEndian16(head + 8);
        return width > 0 && height > 0;
    }
    return false;
}
