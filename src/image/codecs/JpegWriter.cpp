// SPDX-License-Identifier: MIT
// JPEG writer over libjpeg: the library's default compression (baseline
// Huffman, YCbCr with 2 x 2 chroma subsampling for colour) at the picture's
// quality, a JFIF header carrying the picture's resolution in dots per inch,
// an sRGB profile when the picture's colours came through a profile (see
// ColourProfile.h), and nothing else. Rows are handed over one by one, top row first, straight
// from the picture.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "image/ColourProfile.h"
#include "image/codecs/Codecs.h"
#include "image/codecs/JpegCommon.h"

namespace {

constexpr size_t kOutputBufferSize = 4096;

struct DestinationManager {
    jpeg_destination_mgr pub;  // first: the library sees only this part
    CByteStream* stream;
    JOCTET buffer[kOutputBufferSize];
};

struct WriteJob {
    jpeg_compress_struct cinfo;
    JpegErrorManager error;
    DestinationManager destination;
    CPicture* picture;
    bool gray;
};

DestinationManager* Destination(j_compress_ptr cinfo) { return reinterpret_cast<DestinationManager*>(cinfo->dest); }

void InitDestination(j_compress_ptr cinfo) {
    DestinationManager* dest = Destination(cinfo);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kOutputBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    DestinationManager* dest = Destination(cinfo);
    if (dest->stream->Write(dest->buffer, 1, kOutputBufferSize) != kOutputBufferSize) ERREXIT(cinfo, JERR_FILE_WRITE);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kOutputBufferSize;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    DestinationManager* dest = Destination(cinfo);
    const size_t pending = kOutputBufferSize - dest->pub.free_in_buffer;
    if (pending > 0 && dest->stream->Write(dest->buffer, 1, pending) != pending) ERREXIT(cinfo, JERR_FILE_WRITE);
    if (!dest->stream->Flush()) ERREXIT(cinfo, JERR_FILE_WRITE);
}

UINT16 DensityOf(int32_t dpi) {
    if (dpi < 1) return 1;
    if (dpi > 65535) return 65535;
    return static_cast<UINT16>(dpi);
}

// Everything that may end in a library error. No object with a destructor
// lives here: a library error leaves through longjmp.
void Encode(WriteJob* job) {
    j_compress_ptr cinfo = &job->cinfo;
    CPicture& picture = *job->picture;

    jpeg_create_compress(cinfo);
    cinfo->dest = &job->destination.pub;
    job->destination.pub.init_destination = InitDestination;
    job->destination.pub.empty_output_buffer = EmptyOutputBuffer;
    job->destination.pub.term_destination = TermDestination;

    const uint32_t width = picture.GetWidth();
    const uint32_t height = picture.GetHeight();
    cinfo->image_width = width;
    cinfo->image_height = height;
    if (job->gray) {
        cinfo->input_components = 1;
        cinfo->in_color_space = JCS_GRAYSCALE;
    } else {
        cinfo->input_components = 3;
#ifdef JCS_EXTENSIONS
        cinfo->in_color_space = JCS_EXT_BGR;  // the picture's own byte order
#else
        cinfo->in_color_space = JCS_RGB;
#endif
    }
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, picture.GetJpegQuality(), FALSE);
    cinfo->density_unit = 1;
    cinfo->X_density = DensityOf(picture.GetXDpi());
    cinfo->Y_density = DensityOf(picture.GetYDpi());

    jpeg_start_compress(cinfo, TRUE);
    if (picture.IsSrgbTagged()) {
        const std::vector<uint8_t>& srgb = SrgbProfileBytes();
        if (!srgb.empty()) jpeg_write_icc_profile(cinfo, srgb.data(), static_cast<unsigned>(srgb.size()));
    }
#ifndef JCS_EXTENSIONS
    JSAMPARRAY rgb = nullptr;
    if (!job->gray) rgb = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, width * 3, 1);
#endif
    while (cinfo->next_scanline < height) {
        JSAMPROW row = picture.GetRow(height - 1 - cinfo->next_scanline);
#ifndef JCS_EXTENSIONS
        if (!job->gray) {
            for (uint32_t x = 0; x < width; ++x) {
                rgb[0][3 * x] = row[3 * x + 2];
                rgb[0][3 * x + 1] = row[3 * x + 1];
                rgb[0][3 * x + 2] = row[3 * x];
            }
            row = rgb[0];
        }
#endif
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
}

bool EncodeGuarded(WriteJob* job) {
    if (setjmp(job->error.jump)) return false;
    Encode(job);
    return true;
}

}  // namespace

bool WriteJpeg(CByteStream& stream, CPicture& picture) {
    if (!picture.IsValid()) {
        picture.SetLastError("null image!!!");
        return false;
    }
    // Only the identity grey ramp maps indices to JPEG grey levels; any other
    // palette would need a conversion the format's users never asked for.
    const bool gray = picture.IsGrayScale();
    if (picture.GetBpp() != 24 && !gray) {
        picture.SetLastError("JPEG can save only RGB or GreyScale images");
        return false;
    }

    // Zeroed, as the library's structures expect before they are set up.
    const std::unique_ptr<WriteJob> owner(new (std::nothrow) WriteJob());
    if (!owner) {
        picture.SetLastError("JPEG: can't allocate memory for the writer");
        return false;
    }
    WriteJob* job = owner.get();
    job->picture = &picture;
    job->gray = gray;
    job->destination.stream = &stream;
    JpegInstallErrorManager(reinterpret_cast<j_common_ptr>(&job->cinfo), job->error);

    const bool ok = EncodeGuarded(job);
    jpeg_destroy_compress(&job->cinfo);
    if (!ok) picture.SetLastError(job->error.message);
    return ok;
}
