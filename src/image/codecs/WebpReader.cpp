// SPDX-License-Identifier: MIT
// WebP reader over libwebp.
//
// What lands in the picture: 24 bits, plus an alpha channel when the file
// has one; an animated file gives its first frame as shown (composed on the
// file's canvas). The colours come through the file's ICC profile, when it
// has one, to sRGB.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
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
struct AnimationDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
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
    if (!CheckPictureLimit(picture, width, height, 24, alpha) || !picture.Create(width, height, 24, kFormatWebp))
        return false;
    if (alpha) {
        picture.AlphaCreate();
        if (!picture.HasAlpha()) return false;
    }
    return true;
}

bool DecodeStill(const std::vector<uint8_t>& bytes, const WebPBitstreamFeatures& features, CPicture& picture) {
    if (!MakePicture(picture, features.width, features.height, features.has_alpha)) return false;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return Fail(picture, "the library does not match its header");
    std::vector<uint8_t> bgra;
    if (features.has_alpha) {
        // Opacity goes to its own plane: decoded next to the colours first.
        const size_t stride = static_cast<size_t>(features.width) * 4;
        bgra.resize(stride * static_cast<size_t>(features.height));
        config.output.colorspace = MODE_BGRA;
        config.output.u.RGBA.rgba = bgra.data();
        config.output.u.RGBA.stride = static_cast<int>(stride);
        config.output.u.RGBA.size = bgra.size();
    } else {
        // Straight into the picture: its rows run bottom first, so the
        // library writes them upside down.
        config.output.colorspace = MODE_BGR;
        config.options.flip = 1;
        config.output.u.RGBA.rgba = picture.GetRow(0);
        config.output.u.RGBA.stride = static_cast<int>(picture.GetStride());
        config.output.u.RGBA.size = static_cast<size_t>(picture.GetStride()) * picture.GetHeight();
    }
    config.output.is_external_memory = 1;
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return Fail(picture, StatusText(status));
    if (features.has_alpha) SplitBgra(bgra.data(), static_cast<size_t>(features.width) * 4, picture);
    return true;
}

bool DecodeFirstFrame(const WebPData& data, const WebPBitstreamFeatures& features, CPicture& picture) {
    // The decoder allocates its canvas as it starts, so the canvas size
    // (which the features give for an animation) is checked first.
    if (!CheckPictureLimit(picture, features.width, features.height, 24, true)) return false;
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return Fail(picture, "the library does not match its header");
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const std::unique_ptr<WebPAnimDecoder, AnimationDeleter> decoder(WebPAnimDecoderNew(&data, &options));
    if (!decoder) return Fail(picture, "can't read the animation");
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info) || info.frame_count == 0)
        return Fail(picture, "the animation has no frames");
    uint8_t* frame = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp) || frame == nullptr)
        return Fail(picture, "can't decode the first frame");
    const int width = static_cast<int>(info.canvas_width);
    const int height = static_cast<int>(info.canvas_height);
    if (!MakePicture(picture, width, height, true)) return false;
    SplitBgra(frame, static_cast<size_t>(width) * 4, picture);
    picture.SetNumFrames(static_cast<int32_t>(info.frame_count));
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
    if (!ReadWholeInput(stream, bytes, error)) return Fail(picture, error);
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK) return Fail(picture, StatusText(status));
    if (features.width <= 0 || features.height <= 0) return Fail(picture, "the picture has no size");
    const WebPData data = {bytes.data(), bytes.size()};
    const bool ok = features.has_animation ? DecodeFirstFrame(data, features, picture)
                                           : DecodeStill(bytes, features, picture);
    if (!ok) {
        picture.Destroy();
        return false;
    }
    ApplyColourProfile(data, picture);
    return true;
}
