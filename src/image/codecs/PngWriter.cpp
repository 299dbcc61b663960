// SPDX-License-Identifier: MIT
// PNG writer over libpng. Lossless: the reader gives back the same pixels
// and the same transparency, though not always held the same way (a
// transparent index other than 0 comes back as an alpha palette).
//
// - palette pictures (1, 4, 8 bits) become palette files of the same depth
//   with the picture's palette; an alpha palette becomes the transparency
//   chunk (trailing opaque entries left out), a transparent index a chunk
//   that makes that entry alone transparent;
// - 24-bit pictures become RGB files, or RGBA when they carry an alpha
//   channel; a palette picture with an alpha channel is written as RGBA too,
//   since a palette file has no room for per-pixel opacity, and so is a
//   24-bit picture with a transparent colour (alpha 0 where it matches);
// - the resolution goes into the physical-size chunk;
// - a picture whose colours came through a profile (see ColourProfile.h) is
//   marked sRGB, with the gamma and chromaticity chunks that go with it.
// No time stamp is written, so the same picture always gives the same bytes.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "image/codecs/Codecs.h"
#include "image/codecs/PngCommon.h"
#include "image/codecs/WriteFailure.h"

namespace {

struct WriteJob {
    png_structp png;
    png_infop info;
    CByteStream* stream;
    CPicture* picture;
    png_bytep scratch;  // one file row for the layouts that need conversion
    PngErrorText error;
};

void WriteData(png_structp png, png_bytep data, size_t length) {
    auto* job = static_cast<WriteJob*>(png_get_io_ptr(png));
    errno = 0;
    if (job->stream->Write(data, 1, length) != length) {
        char message[CPicture::kLastErrorSize];
        WriteFailureText(message, sizeof message, "Can't write PNG file", errno);
        png_error(png, message);
    }
}

void FlushData(png_structp) {}

// The chunk holds at most 2^31 - 1 pixels per metre; a larger resolution
// saturates there instead of wrapping round to a small one.
png_uint_32 PixelsPerMetre(int32_t dpi) {
    if (dpi <= 0) return 0;
    const long pels = std::lround(dpi / 0.0254);
    return pels >= static_cast<long>(PNG_UINT_31_MAX) ? PNG_UINT_31_MAX : static_cast<png_uint_32>(pels);
}

// Everything that may end in a library error. No object with a destructor
// lives here: a library error leaves through longjmp.
void Encode(WriteJob* job) {
    png_structp png = job->png;
    png_infop info = job->info;
    CPicture& picture = *job->picture;
    const png_uint_32 width = picture.GetWidth();
    const png_uint_32 height = picture.GetHeight();
    const uint32_t bpp = picture.GetBpp();
    // The reader composes a colour key away, so a keyed true-colour picture
    // keeps its pixels and its transparency only as RGBA.
    const bool alpha = picture.HasAlpha() || (bpp == 24 && picture.TransparentIndex() >= 0);
    const bool palette = bpp <= 8 && !alpha;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) png_error(png, "Unsupported bit depth for PNG");

    png_set_write_fn(png, job, WriteData, FlushData);
    if (palette) {
        png_set_IHDR(png, info, width, height, static_cast<int>(bpp), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color colors[256];
        png_byte opacity[256];
        const uint32_t count = std::min<uint32_t>(picture.GetNumColors(), 1u << bpp);
        if (count == 0) png_error(png, "Palette picture without a palette");
        int opacityCount = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const PixelColor c = picture.GetPaletteColor(i);
            colors[i].red = c.red;
            colors[i].green = c.green;
            colors[i].blue = c.blue;
            opacity[i] = 255;
            if (picture.AlphaPaletteEnabled()) {
                opacity[i] = c.reserved;
                if (c.reserved != 255) opacityCount = static_cast<int>(i) + 1;
            }
        }
        const int32_t transparent = picture.TransparentIndex();
        if (!picture.AlphaPaletteEnabled() && transparent >= 0 && static_cast<uint32_t>(transparent) < count) {
            opacity[transparent] = 0;
            opacityCount = transparent + 1;
        }
        png_set_PLTE(png, info, colors, static_cast<int>(count));
        if (opacityCount > 0) png_set_tRNS(png, info, opacity, opacityCount, nullptr);
    } else {
        png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    png_set_pHYs(png, info, PixelsPerMetre(picture.GetXDpi()), PixelsPerMetre(picture.GetYDpi()), PNG_RESOLUTION_METER);
    if (picture.IsSrgbTagged()) png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    // The rows hold blue, green, red; the file wants red first.
    if (!palette && !alpha) png_set_bgr(png);

    const bool direct = palette || (bpp == 24 && !alpha);
    if (!direct) job->scratch = static_cast<png_bytep>(png_malloc(png, static_cast<size_t>(width) * 4));
    for (png_uint_32 fileRow = 0; fileRow < height; ++fileRow) {
        const uint32_t y = height - 1 - fileRow;
        if (direct) {
            png_write_row(png, picture.GetRow(y));
        } else {
            png_bytep out = job->scratch;
            for (png_uint_32 x = 0; x < width; ++x) {
                const PixelColor c = picture.GetPixelColor(x, y, false);
                out[4 * x] = c.red;
                out[4 * x + 1] = c.green;
                out[4 * x + 2] = c.blue;
                out[4 * x + 3] = picture.IsTransparent(x, y) ? 0 : (picture.HasAlpha() ? picture.AlphaGet(x, y) : 255);
            }
            png_write_row(png, out);
        }
    }
    png_write_end(png, info);
}

bool EncodeGuarded(WriteJob* job) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    Encode(job);
    return true;
}

}  // namespace

bool WritePng(CByteStream& stream, CPicture& picture) {
    if (!picture.IsValid()) {
        picture.SetLastError("null image!!!");
        return false;
    }
    WriteJob job;
    std::memset(&job, 0, sizeof job);
    job.stream = &stream;
    job.picture = &picture;

    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job.error, PngKeepErrorAndJump, PngIgnoreWarning);
    if (!job.png) {
        picture.SetLastError("Failed to create PNG structure");
        return false;
    }
    job.info = png_create_info_struct(job.png);
    if (!job.info) {
        png_destroy_write_struct(&job.png, nullptr);
        picture.SetLastError("Failed to initialize PNG info structure");
        return false;
    }
    const bool ok = EncodeGuarded(&job);
    if (job.scratch) png_free(job.png, job.scratch);
    png_destroy_write_struct(&job.png, &job.info);
    if (!ok) picture.SetLastError(job.error.message);
    return ok;
}
