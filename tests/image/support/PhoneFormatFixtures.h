// SPDX-License-Identifier: MIT
// HEIC and WebP files made in memory with the libraries' own encoders, so
// that a test can ask for exactly the file it needs: a turned HEIF, an
// embedded profile, an alpha channel, an animation.
#pragma once

#include <libheif/heif.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/Picture.h"

namespace fixtures {

// Red, green, blue (and alpha) bytes of a picture, top row first.
inline std::vector<uint8_t> TopDownRgb(const CPicture& picture, bool alpha) {
    // A pixel takes n bytes and rows follow each other without padding, so the callers use w * 3
    // or w * 4 as the stride.
    const uint32_t w = picture.GetWidth(), h = picture.GetHeight(), n = alpha ? 4 : 3;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * n);
    for (uint32_t row = 0; row < h; ++row)
        for (uint32_t x = 0; x < w; ++x) {
            // CPicture counts rows from the bottom while the encoders want the top row first. With
            // h = 10, output row 0 reads picture row 9.
            const PixelColor c = picture.GetPixelColor(x, h - 1 - row);
            uint8_t* p = &out[(static_cast<size_t>(row) * w + x) * n];
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
            // A picture without an alpha channel is written as fully opaque when alpha is asked
            // for, so the four-byte layout holds either way.
            if (alpha) p[3] = picture.HasAlpha() ? picture.AlphaGet(x, h - 1 - row) : 255;
        }
    return out;
}

// What EncodeHeic is to put in the file. The pointers are borrowed: the profile and the thumbnail
// picture must live until that call returns. icc and nclxPrimaries are looked at independently, so
// both may be set at once.
struct HeifOptions {
    bool lossless = false;
    heif_orientation orientation = heif_orientation_normal;
    const std::vector<uint8_t>* icc = nullptr;
    int nclxPrimaries = 0;  // non-zero: an nclx description with these primaries, sRGB's transfer
    bool alpha = false;
    const CPicture* thumbnail = nullptr;  // stored as the photo's own thumbnail
};

// The picture as libheif's interleaved RGB (or RGBA) image.
inline heif_image* MakeHeifImage(const CPicture& picture, bool alpha) {
    const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
    heif_image* image = nullptr;
    heif_image_create(w, h, heif_colorspace_RGB, alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                      &image);
    // One plane holds the interleaved channels at 8 bits each; its memory belongs to the image.
    heif_image_add_plane(image, heif_channel_interleaved, w, h, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const std::vector<uint8_t> rgb = TopDownRgb(picture, alpha);
    const size_t rowBytes = static_cast<size_t>(w) * (alpha ? 4 : 3);
    // libheif chooses the stride and may pad its rows, so the tightly packed rows are copied one
    // at a time. An RGB row 5 pixels wide has 15 bytes, but the next one starts at `stride`.
    for (int row = 0; row < h; ++row)
        std::memcpy(plane + static_cast<size_t>(row) * stride, &rgb[row * rowBytes], rowBytes);
    // The caller owns the image and must release it with heif_image_release.
    return image;
}

// Write callback for heif_context_write. `userdata` is the vector given there, and bytes are
// appended, so the output may arrive in several pieces.
inline heif_error CollectBytes(heif_context*, const void* data, size_t size, void* userdata) {
    auto* out = static_cast<std::vector<uint8_t>*>(userdata);
    out->insert(out->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// A HEIC file (HEVC) of the picture; empty when the encoder is missing.
inline std::vector<uint8_t> EncodeHeic(const CPicture& picture, const HeifOptions& options = {}) {
    std::vector<uint8_t> file;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    // Only the context exists at this point, so it is all that needs freeing before the empty
    // result goes back.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        return file;
    }
    if (options.lossless)
        heif_encoder_set_lossless(encoder, 1);
    else
        heif_encoder_set_lossy_quality(encoder, 95);
    heif_image* image = MakeHeifImage(picture, options.alpha);
    if (options.icc != nullptr)
        heif_image_set_raw_color_profile(image, "prof", options.icc->data(), options.icc->size());
    heif_encoding_options* encoding = heif_encoding_options_alloc();
    // The orientation is recorded in the file for decoders to apply; the pixels go in as `picture`
    // holds them.
    encoding->image_orientation = options.orientation;
    heif_color_profile_nclx* nclx = nullptr;
    if (options.nclxPrimaries != 0) {
        nclx = heif_nclx_color_profile_alloc();
        heif_nclx_color_profile_set_color_primaries(nclx, static_cast<uint16_t>(options.nclxPrimaries));
        heif_nclx_color_profile_set_transfer_characteristics(nclx, 13);
        heif_nclx_color_profile_set_matrix_coefficients(nclx, 6);
        nclx->full_range_flag = 1;
        // The same profile describes the input image and, through the encoding options, what is
        // written. The options keep only the pointer, so nclx must not be freed until encoding is
        // over.
        heif_image_set_nclx_color_profile(image, nclx);
        encoding->output_nclx_profile = nclx;
        // With this workaround on, libheif may leave the nclx description out of the file, and the
        // requested primaries would be lost.
        encoding->macOS_compatibility_workaround_no_nclx_profile = 0;
    }
    heif_image_handle* handle = nullptr;
    // A failed encode skips the writing but still reaches the releases below, so the result is an
    // empty vector.
    if (heif_context_encode_image(context, image, encoder, encoding, &handle).code == heif_error_Ok) {
        if (options.thumbnail != nullptr) {
            // The thumbnail is encoded without alpha and attached to the main picture's handle, so
            // it has to come after that picture. A 64 x 48 thumbnail gets a box of 63, so the
            // stored one comes out slightly smaller than the one passed in.
            heif_image* small = MakeHeifImage(*options.thumbnail, false);
            // libheif makes a thumbnail only of a picture larger than the box
            // it is to fit in.
            const int side =
                static_cast<int>(std::max(options.thumbnail->GetWidth(), options.thumbnail->GetHeight())) - 1;
            heif_image_handle* thumbnail = nullptr;
            heif_context_encode_thumbnail(context, small, handle, encoder, encoding, side, &thumbnail);
            // The handle stays null when libheif made no thumbnail.
            if (thumbnail != nullptr) heif_image_handle_release(thumbnail);
            heif_image_release(small);
        }
        heif_writer writer{};
        writer.writer_api_version = 1;
        writer.write = CollectBytes;
        // Writing comes last, once the context holds both the photo and its thumbnail.
        heif_context_write(context, &writer, &file);
        heif_image_handle_release(handle);
    }
    heif_encoding_options_free(encoding);
    if (nclx != nullptr) heif_nclx_color_profile_free(nclx);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return file;
}

// A lossless WebP file of the picture, with `icc` embedded when given.
inline std::vector<uint8_t> EncodeWebp(const CPicture& picture, bool alpha = false,
                                       const std::vector<uint8_t>* icc = nullptr) {
    const std::vector<uint8_t> rgb = TopDownRgb(picture, alpha);
    const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
    uint8_t* encoded = nullptr;
    // These calls use libwebp's defaults, under which the colour of fully transparent pixels may
    // change even though the encoding is lossless. Compare colours only where alpha is not 0.
    const size_t size = alpha ? WebPEncodeLosslessRGBA(rgb.data(), w, h, w * 4, &encoded)
                              : WebPEncodeLosslessRGB(rgb.data(), w, h, w * 3, &encoded);
    std::vector<uint8_t> file(encoded, encoded + size);
    WebPFree(encoded);
    // A failed encode gives size 0 and so an empty file, which is returned before the mux is
    // involved.
    if (icc == nullptr || file.empty()) return file;
    WebPMux* mux = WebPMuxNew();
    const WebPData image = {file.data(), file.size()};
    const WebPData profile = {icc->data(), icc->size()};
    // The final 1 makes the mux copy the data, here and for the profile, so it does not depend on
    // the caller's buffers.
    WebPMuxSetImage(mux, &image, 1);
    WebPMuxSetChunk(mux, "ICCP", &profile, 1);
    WebPData assembled = {nullptr, 0};
    WebPMuxAssemble(mux, &assembled);
    // The bytes are copied out before WebPDataClear frees the assembled buffer.
    std::vector<uint8_t> tagged(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return tagged;
}

// A lossless animated WebP of the frames (all of the first one's size).
inline std::vector<uint8_t> EncodeAnimatedWebp(const std::vector<const CPicture*>& frames) {
    // The first frame sets the canvas, so `frames` must not be empty. Its width also serves as the
    // row stride for the others, which is why the sizes must match.
    const int w = static_cast<int>(frames[0]->GetWidth()), h = static_cast<int>(frames[0]->GetHeight());
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(w, h, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    int timestamp = 0;
    for (const CPicture* frame : frames) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = w;
        picture.height = h;
        // Selects the ARGB buffer, which lossless encoding works from; it has to be set before the
        // import fills the picture.
        picture.use_argb = 1;
        const std::vector<uint8_t> rgb = TopDownRgb(*frame, false);
        WebPPictureImportRGB(&picture, rgb.data(), w * 3);
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        // Timestamps are start times in milliseconds: three frames start at 0, 100 and 200.
        timestamp += 100;
    }
    // The null frame marks the end and gives the last frame its duration. After three frames the
    // timestamp is 300, so the third also lasts 100 ms.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData assembled = {nullptr, 0};
    WebPAnimEncoderAssemble(encoder, &assembled);
    std::vector<uint8_t> file(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPAnimEncoderDelete(encoder);
    return file;
}

}  // namespace fixtures
