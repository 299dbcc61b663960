// SPDX-License-Identifier: MIT
// WebP reader over libwebp.
//
// What lands in the picture: 24 bits, plus an alpha channel when the file
// has one; an animated file gives its first frame as shown (composed on the
// file's canvas). The colours come through the file's ICC profile, when it
// has one, to sRGB.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <memory>
#include <string>
#include <vector>

#include "image/ColourProfile.h"
#include "image/PictureLimit.h"
#include "image/codecs/Codecs.h"
#include "image/codecs/WholeInput.h"

namespace {

struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

// A WebP file is one RIFF chunk, whose header gives its length: nothing
// after it (a pipe running on) is read.
class RiffExtent : public DeclaredExtent {
public:
    Answer Follow(const uint8_t* data, size_t size, uint64_t limit) override {
        constexpr uint64_t kHeader = 8;
        if (size < kHeader) return {std::min<uint64_t>(limit, kHeader), false};
        const uint64_t length = uint64_t(data[4]) | uint64_t(data[5]) << 8 | uint64_t(data[6]) << 16 |
                                uint64_t(data[7]) << 24;
        return {kHeader + length + (length & 1), true};
    }
};

bool Fail(CPicture& picture, const std::string& message) {
    picture.Destroy();
    picture.SetLastError(("WebP: " + message).c_str());
    return false;
}

const char* StatusText(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
        case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
        case VP8_STATUS_BITSTREAM_ERROR: return "bitstream error";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
        case VP8_STATUS_NOT_ENOUGH_DATA: return "the file ends early";
        default: return "can't decode the file";
    }
}

// Top-down blue, green, red, alpha rows into the picture and its alpha plane.
void SplitBgra(const uint8_t* pixels, size_t stride, CPicture& picture) {
    const uint32_t width = picture.GetWidth();
    const uint32_t height = picture.GetHeight();
    uint8_t* const alphaPlane = picture.AlphaData();
    for (uint32_t fileRow = 0; fileRow < height; ++fileRow) {
        const uint32_t y = height - 1 - fileRow;
        const uint8_t* from = pixels + fileRow * stride;
        uint8_t* to = picture.GetRow(y);
        uint8_t* alpha = alphaPlane + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            alpha[x] = from[3];
        }
    }
}

bool MakePicture(CPicture& picture, int width, int height, bool alpha) {
    if (!picture.Create(width, height, 24, kFormatWebp)) return false;
    if (alpha) {
        picture.AlphaCreate();
        if (!picture.HasAlpha()) return false;
    }
    return true;
}

// What the library holds beside the picture while it decodes a still of
// `features`: a lossless one is decoded whole into a frame of its own, and
// with alpha the colours and opacity come out together into a buffer of
// ours before they are split.
uint64_t DecoderBytes(const WebPBitstreamFeatures& features) {
    const uint64_t frame = uint64_t(features.width) * uint64_t(features.height) * 4;
    return (features.format == 2 ? frame : 0) + (features.has_alpha ? frame : 0);
}

// Blue, green, red, alpha rows of `width` x `height`, allocated but not
// touched: a file that fails early costs no more than it decoded.
std::unique_ptr<uint8_t[]> BgraBuffer(int width, int height) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]);
}

// Decodes a still (or one frame's bytes) as blue, green, red, alpha rows.
VP8StatusCode DecodeBgra(const uint8_t* data, size_t size, int width, int height, uint8_t* bgra) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return VP8_STATUS_INVALID_PARAM;
    const size_t stride = size_t(width) * 4;
    config.output.colorspace = MODE_BGRA;
    config.output.u.RGBA.rgba = bgra;
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = stride * size_t(height);
    config.output.is_external_memory = 1;
    const VP8StatusCode status = WebPDecode(data, size, &config);
    WebPFreeDecBuffer(&config.output);
    return status;
}

bool DecodeStill(const std::vector<uint8_t>& bytes, const WebPBitstreamFeatures& features, CPicture& picture) {
    if (!CheckPictureLimit(picture, features.width, features.height, 24, features.has_alpha,
                           DecoderBytes(features)))
        return false;
    if (features.has_alpha) {
        // Opacity goes to its own plane: decoded next to the colours first,
        // and the picture made only once that has worked.
        const std::unique_ptr<uint8_t[]> bgra = BgraBuffer(features.width, features.height);
        if (!bgra) return Fail(picture, "out of memory");
        const VP8StatusCode status = DecodeBgra(bytes.data(), bytes.size(), features.width, features.height, bgra.get());
        if (status != VP8_STATUS_OK) return Fail(picture, StatusText(status));
        if (!MakePicture(picture, features.width, features.height, true)) return false;
        SplitBgra(bgra.get(), size_t(features.width) * 4, picture);
        return true;
    }
    if (!MakePicture(picture, features.width, features.height, false)) return false;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return Fail(picture, "the library does not match its header");
    // Straight into the picture: its rows run bottom first, so the library
    // writes them upside down.
    config.output.colorspace = MODE_BGR;
    config.options.flip = 1;
    config.output.u.RGBA.rgba = picture.GetRow(0);
    config.output.u.RGBA.stride = static_cast<int>(picture.GetStride());
    config.output.u.RGBA.size = static_cast<size_t>(picture.GetStride()) * picture.GetHeight();
    config.output.is_external_memory = 1;
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return Fail(picture, StatusText(status));
    return true;
}

// An animation's first frame as shown: the frame at its place on a canvas
// that starts transparent (black, opacity 0). Decoded on its own, so that
// the library keeps no canvases beside the picture (an animation decoder
// keeps two, each as large as the picture, whatever the frame's size).
bool DecodeFirstFrame(const WebPData& data, CPicture& picture) {
    const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
    if (!demux) return Fail(picture, "can't read the animation");
    const int width = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
    const int height = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
    const uint32_t frames = WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT);
    WebPIterator frame;
    if (frames == 0 || !WebPDemuxGetFrame(demux.get(), 1, &frame)) return Fail(picture, "the animation has no frames");
    struct FrameReleaser {
        WebPIterator* frame;
        ~FrameReleaser() { WebPDemuxReleaseIterator(frame); }
    } release{&frame};
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features) != VP8_STATUS_OK ||
        features.width != frame.width || features.height != frame.height || frame.x_offset < 0 ||
        frame.y_offset < 0 || frame.x_offset + frame.width > width || frame.y_offset + frame.height > height)
        return Fail(picture, "can't decode the first frame");
    const uint64_t frameBytes = uint64_t(frame.width) * uint64_t(frame.height) * 4;
    if (!CheckPictureLimit(picture, width, height, 24, true, frameBytes * (features.format == 2 ? 2 : 1)))
        return false;
    const std::unique_ptr<uint8_t[]> bgra = BgraBuffer(frame.width, frame.height);
    if (!bgra) return Fail(picture, "out of memory");
    if (DecodeBgra(frame.fragment.bytes, frame.fragment.size, frame.width, frame.height, bgra.get()) != VP8_STATUS_OK)
        return Fail(picture, "can't decode the first frame");
    if (!MakePicture(picture, width, height, true)) return false;
    std::memset(picture.GetRow(0), 0, static_cast<size_t>(picture.GetStride()) * picture.GetHeight());
    std::memset(picture.AlphaData(), 0, size_t(width) * size_t(height));
    uint8_t* const alphaPlane = picture.AlphaData();
    for (int fileRow = 0; fileRow < frame.height; ++fileRow) {
        const int y = height - 1 - (frame.y_offset + fileRow);
        const uint8_t* from = bgra.get() + size_t(fileRow) * size_t(frame.width) * 4;
        uint8_t* to = picture.GetRow(static_cast<uint32_t>(y)) + size_t(frame.x_offset) * 3;
        uint8_t* alpha = alphaPlane + size_t(y) * size_t(width) + size_t(frame.x_offset);
        for (int x = 0; x < frame.width; ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            alpha[x] = from[3];
        }
    }
    picture.SetNumFrames(static_cast<int32_t>(frames));
    return true;
}

void ApplyColourProfile(const WebPData& data, CPicture& picture) {
    const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
    if (!demux || !(WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG)) return;
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux.get(), "ICCP", 1, &chunk)) return;
    ConvertFromProfile(picture, chunk.chunk.bytes, chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
}

}  // namespace

bool ReadWebp(CByteStream& stream, CPicture& picture) {
    picture.SetSrgbTagged(false);
    std::vector<uint8_t> bytes;
    std::string error;
    RiffExtent extent;
    if (!ReadWholeInput(stream, bytes, error, &extent)) return Fail(picture, error);
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK) return Fail(picture, StatusText(status));
    if (features.width <= 0 || features.height <= 0) return Fail(picture, "the picture has no size");
    const WebPData data = {bytes.data(), bytes.size()};
    const bool ok = features.has_animation ? DecodeFirstFrame(data, picture) : DecodeStill(bytes, features, picture);
    if (!ok) {
        picture.Destroy();
        return false;
    }
    ApplyColourProfile(data, picture);
    return true;
}
