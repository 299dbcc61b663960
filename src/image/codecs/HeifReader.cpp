// SPDX-License-Identifier: MIT
// HEIF reader over libheif: the HEIC photos of phones and the AVIF pictures
// of the web share the container, and libheif brings the decoders of both.
//
// What lands in the picture: the file's primary image, standing as the file
// says it is shown (HEIF turns and mirrors by its own boxes, irot and imir,
// not by EXIF, so the picture records orientation 1), as 24 bits, plus an
// alpha channel when the file has one; deeper samples are reduced to 8 bits.
// Its colours come through the file's ICC profile or, failing that, its
// coded colour description, to sRGB.
//
// For a display picture (a thumbnail of the strip) the smallest of the
// file's own thumbnails that is large enough is decoded instead: a phone
// stores one of a few hundred pixels beside every photo, some hundred times
// less to decode.
//
// A photo is decoded on as many threads as the rest of the program's picture
// work may take (rowbands::Threads): phones store a photo as a grid of
// tiles, which libheif decodes side by side. A thumbnail is one small tile
// and the strip's workers already take a core each, so it gets one thread.
#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/ColourProfile.h"
#include "image/PictureLimit.h"
#include "image/codecs/Codecs.h"
#include "image/codecs/HeifBoxes.h"
#include "image/codecs/WholeInput.h"
#include "image/ops/RowBands.h"

namespace {

// libheif's own guard against absurd sizes; the picture limit below is the
// one that decides.
constexpr int kMaxSide = 65535;

struct ContextFreer {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleReleaser {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageReleaser {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFreer {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

bool Fail(CPicture& picture, std::string message) {
    // libheif's own messages end in a line break.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    picture.Destroy();
    picture.SetLastError(("HEIF: " + message).c_str());
    return false;
}

void ApplyColourProfile(const heif_image_handle* handle, CPicture& picture) {
    const heif_color_profile_type kind = heif_image_handle_get_color_profile_type(handle);
    if (kind == heif_color_profile_type_prof || kind == heif_color_profile_type_rICC) {
        const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        std::vector<uint8_t> icc(size <= kMaxProfileBytes ? size : 0);
        if (!icc.empty() && heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok) {
            ConvertFromProfile(picture, icc.data(), icc.size());
            return;
        }
    }
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || nclx == nullptr) return;
    CodedColourSpace space;
    space.primaries = nclx->color_primaries;
    space.transfer = nclx->transfer_characteristics;
    space.redX = nclx->color_primary_red_x;
    space.redY = nclx->color_primary_red_y;
    space.greenX = nclx->color_primary_green_x;
    space.greenY = nclx->color_primary_green_y;
    space.blueX = nclx->color_primary_blue_x;
    space.blueY = nclx->color_primary_blue_y;
    space.whiteX = nclx->color_primary_white_x;
    space.whiteY = nclx->color_primary_white_y;
    heif_nclx_color_profile_free(nclx);
    ConvertFromCodedSpace(picture, space);
}

// The smallest thumbnail of the primary image whose longer side is at least
// `side`, or null.
heif_image_handle* LargeEnoughThumbnail(const heif_image_handle* primary, uint32_t side) {
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0) return nullptr;
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    heif_image_handle* best = nullptr;
    int bestSide = 0;
    for (heif_item_id id : ids) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, id, &thumbnail).code != heif_error_Ok) continue;
        const int longer =
            std::max(heif_image_handle_get_width(thumbnail), heif_image_handle_get_height(thumbnail));
        if (longer >= static_cast<int>(side) && (best == nullptr || longer < bestSide)) {
            if (best != nullptr) heif_image_handle_release(best);
            best = thumbnail;
            bestSide = longer;
        } else {
            heif_image_handle_release(thumbnail);
        }
    }
    return best;
}

bool DecodeHeif(std::vector<uint8_t>& bytes, CPicture& picture, uint32_t draftSide);

}  // namespace

bool ReadHeif(CByteStream& stream, CPicture& picture) { return ReadHeifDraft(stream, picture, 0); }

bool ReadHeifDraft(CByteStream& stream, CPicture& picture, uint32_t draftSide) {
    picture.SetSrgbTagged(false);
    std::vector<uint8_t> bytes;
    std::string error;
    HeifExtent extent;
    if (!ReadWholeInput(stream, bytes, error, &extent)) return Fail(picture, error);
    if (const std::optional<HeifMeta> meta = ReadHeifMeta(bytes.data(), bytes.size())) {
        if (const std::optional<std::string> fault = HeifStructureFault(*meta, bytes.data(), bytes.size()))
            return Fail(picture, *fault);
        // An oversized profile becomes a free box, which the library skips
        // unread, instead of a copy it would make of it.
        for (uint64_t type : meta->oversizedProfiles) std::memcpy(bytes.data() + type, "free", 4);
    }
    // The library's threads and allocations can fail by exception (no
    // thread to be had, no memory): a failed read, not the end of us.
    try {
        return DecodeHeif(bytes, picture, draftSide);
    } catch (const std::exception& e) {
        return Fail(picture, std::string("the decoder failed: ") + e.what());
    }
}

namespace {

// The file's primary picture (or the thumbnail for draftSide) from its
// bytes, which the library reads in place.
bool DecodeHeif(std::vector<uint8_t>& bytes, CPicture& picture, uint32_t draftSide) {
    const std::unique_ptr<heif_context, ContextFreer> context(heif_context_alloc());
    if (!context) return Fail(picture, "can't allocate memory for the reader");
    heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
    // 0 decodes the tiles on this thread; 1 would start one thread beside it
    // to do the same.
    const unsigned threads = draftSide > 0 ? 1 : rowbands::Threads();
    heif_context_set_max_decoding_threads(context.get(), threads > 1 ? static_cast<int>(threads) : 0);
    heif_error result = heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    if (result.code != heif_error_Ok) return Fail(picture, result.message);

    heif_image_handle* rawHandle = nullptr;
    result = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (result.code != heif_error_Ok) return Fail(picture, result.message);
    const std::unique_ptr<heif_image_handle, HandleReleaser> primary(rawHandle);
    const std::unique_ptr<heif_image_handle, HandleReleaser> thumbnail(
        draftSide > 0 ? LargeEnoughThumbnail(primary.get(), draftSide) : nullptr);
    const heif_image_handle* const decoded = thumbnail ? thumbnail.get() : primary.get();

    // Asked before anything as large as the picture is allocated: a few
    // bytes of header can claim any size.
    const bool alpha = heif_image_handle_has_alpha_channel(decoded) != 0;
    const int claimedWidth = heif_image_handle_get_width(decoded);
    const int claimedHeight = heif_image_handle_get_height(decoded);
    if (claimedWidth <= 0 || claimedHeight <= 0) return Fail(picture, "the image has no size");
    if (!CheckPictureLimit(picture, claimedWidth, claimedHeight, 24, alpha)) return false;

    const std::unique_ptr<heif_decoding_options, OptionsFreer> options(heif_decoding_options_alloc());
    if (!options) return Fail(picture, "can't allocate memory for the reader");
    options->ignore_transformations = 0;
    options->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    result = heif_decode_image(decoded, &rawImage, heif_colorspace_RGB,
                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    if (result.code != heif_error_Ok) return Fail(picture, result.message);
    const std::unique_ptr<heif_image, ImageReleaser> image(rawImage);

    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (pixels == nullptr || width <= 0 || height <= 0 || stride <= 0)
        return Fail(picture, "the decoder gave no pixels");
    if (heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
        return Fail(picture, "the decoder gave samples deeper than 8 bits");
    // A turned picture has the claimed pixels the other way round; anything
    // larger was never allowed for.
    if (!CheckPictureLimit(picture, width, height, 24, alpha) || !picture.Create(width, height, 24, kFormatHeif))
        return false;
    if (alpha) {
        picture.AlphaCreate();
        if (!picture.HasAlpha()) return false;
    }
    const int channels = alpha ? 4 : 3;
    uint8_t* const alphaPlane = picture.AlphaData();
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const uint32_t y = static_cast<uint32_t>(height - 1 - fileRow);
        const uint8_t* from = pixels + static_cast<size_t>(fileRow) * static_cast<size_t>(stride);
        uint8_t* to = picture.GetRow(y);
        for (int x = 0; x < width; ++x, from += channels, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
        if (alpha) {
            const uint8_t* a = pixels + static_cast<size_t>(fileRow) * static_cast<size_t>(stride) + 3;
            uint8_t* row = alphaPlane + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int x = 0; x < width; ++x, a += 4) row[x] = *a;
        }
    }
    picture.SetExifOrientation(1);
    // A thumbnail without a colour description of its own shares its photo's.
    ApplyColourProfile(thumbnail && heif_image_handle_get_color_profile_type(decoded) !=
                                        heif_color_profile_type_not_present
                           ? decoded
                           : primary.get(),
                       picture);
    return true;
}

}  // namespace
