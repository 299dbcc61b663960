// SPDX-License-Identifier: MIT
// PNG reader over libpng.
//
// What lands in the picture:
// - palette files: a palette picture of 1, 4 or 8 bits (2-bit data widened
//   to 4 bits per pixel) with the file's palette; a transparency chunk that
//   is the single value 0 makes index 0 the transparent index, any other one
//   becomes the palette's opacity bytes (255 past the chunk's end) with the
//   alpha palette switched on;
// - grey files: a palette picture with the grey ramp of the file's depth;
// - RGB files: 24 bits;
// - RGBA at 8 bits and grey + alpha at 16 bits: 24 bits plus an alpha
//   channel;
// - every other kind of transparency (a transparency chunk on a grey or RGB
//   file, grey + alpha at 8 bits, RGBA at 16 bits) is composed by the library
//   onto the file's background colour, or onto grey 0 (grey files) or
//   192, 192, 192 (colour files) when the file names none.
// 16-bit samples keep their high byte. No gamma correction is applied: the
// samples are the file's, except that a colour file with an embedded ICC
// profile is converted through it to sRGB (palette files by their palette).
#include <png.h>

#include <cstring>
#include <new>

#include "image/ColourProfile.h"
#include "image/PictureLimit.h"
#include "image/codecs/Codecs.h"
#include "image/codecs/PngCommon.h"
#include "image/codecs/PngLayout.h"

namespace {

// libpng's own default limit, stated here so that it holds whatever the
// library was built with.
constexpr png_uint_32 kMaxSide = 1000000;

// Deflate expands at most about 1032 : 1. A header whose rows need more
// bytes than the rest of the file could inflate to is refused before the
// picture is allocated.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kInflateSlack = uint64_t{1} << 20;

using Layout = PngRowLayout;

struct ReadJob {
    png_structp png;
    png_infop info;
    CByteStream* stream;
    CPicture* picture;
    uint64_t available;  // bytes between the stream position and its end
    png_bytep scratch;   // one row for the layouts that need conversion
    png_bytep profile;   // the embedded ICC profile, owned by the library's info
    png_uint_32 profileSize;
    PngErrorText error;
};

void ReadData(png_structp png, png_bytep data, size_t length) {
    auto* job = static_cast<ReadJob*>(png_get_io_ptr(png));
    if (job->stream->Read(data, 1, length) != length) png_error(png, "Read Error");
}

uint8_t Nibble(const uint8_t* row, uint32_t x) { return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4); }

void SetPaletteFromFile(ReadJob* job) {
    CPicture& picture = *job->picture;
    png_colorp colors = nullptr;
    int count = 0;
    if (png_get_PLTE(job->png, job->info, &colors, &count)) {
        for (int i = 0; i < count && static_cast<uint32_t>(i) < picture.GetNumColors(); ++i)
            picture.SetPaletteColor(i, MakeColor(colors[i].red, colors[i].green, colors[i].blue));
    }
    png_bytep alpha = nullptr;
    int transparent = 0;
    if (!png_get_tRNS(job->png, job->info, &alpha, &transparent, nullptr) || transparent <= 0 || !alpha) return;
    if (transparent == 1 && alpha[0] == 0) {
        picture.SetTransparentIndex(0);
        return;
    }
    for (uint32_t i = 0; i < picture.GetNumColors(); ++i) {
        PixelColor c = picture.GetPaletteColor(i);
        c.reserved = static_cast<int>(i) < transparent ? alpha[i] : 255;
        picture.SetPaletteColor(i, c);
    }
    picture.SetAlphaPaletteEnabled(true);
}

void SetGrayPaletteOfDepth(CPicture& picture, int depth) {
    if (depth == 2) {
        // Only four levels exist; the rest of the 16 entries stay black.
        for (uint32_t i = 0; i < 4; ++i) {
            const uint8_t level = static_cast<uint8_t>(85 * i);
            picture.SetPaletteColor(i, MakeColor(level, level, level));
        }
    } else {
        picture.SetGrayPalette();
    }
}

// Reads every pass of every row into the picture, in the planned layout.
void ReadRows(ReadJob* job, Layout layout, int passes) {
    png_structp png = job->png;
    CPicture& picture = *job->picture;
    const uint32_t width = picture.GetWidth();
    const uint32_t height = picture.GetHeight();
    uint8_t* const alphaPlane = picture.AlphaData();
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 fileRow = 0; fileRow < height; ++fileRow) {
            const uint32_t y = height - 1 - fileRow;
            uint8_t* row = picture.GetRow(y);
            png_bytep scratch = job->scratch;
            // Later passes fill in around earlier ones, so a row must be
            // defined before its first pass. Clearing it only when the read
            // gets there keeps a file that ends early from touching memory
            // it never fills.
            if (passes > 1 && pass == 0) std::memset(row, 0, picture.GetStride());
            switch (layout) {
                case Layout::kDirect: png_read_row(png, row, nullptr); break;
                case Layout::kWiden2:
                    if (passes > 1)
                        for (uint32_t x = 0; x < width; ++x) scratch[x] = Nibble(row, x);
                    png_read_row(png, scratch, nullptr);
                    for (uint32_t x = 0; x < width; x += 2) {
                        const uint8_t low = x + 1 < width ? (scratch[x + 1] & 0x0F) : 0;
                        row[x >> 1] = static_cast<uint8_t>(((scratch[x] & 0x0F) << 4) | low);
                    }
                    break;
                case Layout::kSplitAlpha: {
                    uint8_t* alpha = alphaPlane + static_cast<size_t>(y) * width;
                    if (passes > 1)
                        for (uint32_t x = 0; x < width; ++x) {
                            std::memcpy(scratch + 4 * x, row + 3 * x, 3);
                            scratch[4 * x + 3] = alpha[x];
                        }
                    png_read_row(png, scratch, nullptr);
                    for (uint32_t x = 0; x < width; ++x) {
                        std::memcpy(row + 3 * x, scratch + 4 * x, 3);
                        alpha[x] = scratch[4 * x + 3];
                    }
                    break;
                }
            }
        }
    }
}

// Everything that may end in a library error. No object with a destructor
// lives here: a library error leaves through longjmp.
void Decode(ReadJob* job) {
    png_structp png = job->png;
    png_infop info = job->info;
    CPicture& picture = *job->picture;

    png_set_read_fn(png, job, ReadData);
    // Text and palette-suggestion chunks carry nothing the picture keeps, and
    // a compressed one can be made to inflate to megabytes, again and again:
    // they are skipped unread. The colour profile is read: the library takes
    // one at most, no larger than the chunk limit below.
    static const png_byte kSkipped[] = "iTXt\0tEXt\0zTXt\0sPLT";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 4);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // No single chunk may take more than a whole picture may (nor more than
    // the library allows by default, when that is less).
    const png_alloc_size_t chunkLimit = png_get_chunk_malloc_max(png);
    const uint64_t pictureLimit = PictureMemoryLimit();
    if (chunkLimit == 0 || chunkLimit > pictureLimit)
        png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(pictureLimit));
    png_read_info(png, info);
    png_charp profileName = nullptr;
    int profileCompression = 0;
    if (!png_get_iCCP(png, info, &profileName, &profileCompression, &job->profile, &job->profileSize))
        job->profile = nullptr;

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);

    const uint64_t fileRowBytes = (uint64_t{width} * depth * png_get_channels(png, info) + 7) / 8 + 1;
    if (job->available != UINT64_MAX && fileRowBytes * height > job->available * kMaxInflateRatio + kInflateSlack)
        png_error(png, "PNG file too short for its picture size");

    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const PngLayoutPlan plan = PlanPngLayout(colorType, depth, hasTrns);
    if (!plan.supported) png_error(png, "Unsupported PNG colour type");
    const int bpp = plan.bpp;
    const Layout layout = plan.layout;
    const bool compose = plan.compose;
    const bool grayPalette = plan.grayPalette;
    if (plan.grayToRgb) png_set_gray_to_rgb(png);

    if (depth == 16) png_set_strip_16(png);
    if (layout == Layout::kWiden2) png_set_packing(png);
    if (colorType != PNG_COLOR_TYPE_PALETTE && !grayPalette) png_set_bgr(png);
    if (compose) {
        if (hasTrns) png_set_tRNS_to_alpha(png);
        // Compose on the samples as they are, without moving them through
        // a gamma curve: the file's levels are what the picture shows.
        png_set_gamma_fixed(png, PNG_FP_1, PNG_FP_1);
        png_color_16p fileBackground = nullptr;
        if (png_get_bKGD(png, info, &fileBackground) && fileBackground) {
            png_set_background_fixed(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, PNG_FP_1);
        } else {
            // Given in the file's own sample scale, as the file's would be.
            png_color_16 background{};
            const png_uint_16 level = depth == 16 ? 192 * 257 : 192;
            background.red = background.green = background.blue = level;
            background.gray = 0;
            png_set_background_fixed(png, &background, PNG_BACKGROUND_GAMMA_FILE, 1, PNG_FP_1);
        }
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // The transformations must have produced exactly the rows planned for.
    const size_t rowBytes = png_get_rowbytes(png, info);
    const size_t expected = PlannedPngRowBytes(plan, width);
    if (rowBytes != expected) png_error(png, "Unexpected PNG row layout");

    if (!CheckPictureLimit(picture, width, height, bpp, layout == Layout::kSplitAlpha) ||
        !picture.Create(width, height, bpp, kFormatPng))
        png_error(png, picture.LastError());
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        SetPaletteFromFile(job);
    else if (grayPalette)
        SetGrayPaletteOfDepth(picture, compose ? 8 : depth);
    if (layout == Layout::kSplitAlpha) {
        picture.AlphaCreate();
        if (!picture.HasAlpha()) png_error(png, picture.LastError());
    }
    if (layout != Layout::kDirect) job->scratch = static_cast<png_bytep>(png_malloc(png, rowBytes));

    ReadRows(job, layout, passes);
    // The chunks after the image data carry nothing the picture keeps, so
    // they are not read: a file cut short after its last row still loads.
}

bool DecodeGuarded(ReadJob* job) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    Decode(job);
    return true;
}

}  // namespace

bool ReadPng(CByteStream& stream, CPicture& picture) {
    ReadJob job;
    std::memset(&job, 0, sizeof job);
    job.stream = &stream;
    job.picture = &picture;
    const int64_t size = stream.Size();
    const int64_t position = stream.Tell();
    job.available =
        size >= 0 && position >= 0 && size >= position ? static_cast<uint64_t>(size - position) : UINT64_MAX;

    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job.error, PngKeepErrorAndJump, PngIgnoreWarning);
    if (!job.png) {
        picture.SetLastError("Failed to create PNG structure");
        return false;
    }
    job.info = png_create_info_struct(job.png);
    if (!job.info) {
        png_destroy_read_struct(&job.png, nullptr, nullptr);
        picture.SetLastError("Failed to initialize PNG info structure");
        return false;
    }

    picture.SetSrgbTagged(false);
    const bool ok = DecodeGuarded(&job);
    if (ok && job.profile != nullptr) ConvertFromProfile(picture, job.profile, job.profileSize);
    if (job.scratch) png_free(job.png, job.scratch);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    if (!ok) {
        picture.Destroy();
        picture.SetLastError(job.error.message);
    }
    return ok;
}
