// SPDX-License-Identifier: MIT
// JPEG reader over libjpeg.
//
// The whole picture is decoded with the library's defaults and its rows go
// straight into the picture (JPEG rows come top first, the picture keeps them
// bottom first), or, when it is to be resampled by nearest pixel, through a
// one-row buffer into the smaller picture. Grey files become 8-bit pictures with the
// identity grey palette, colour files 24-bit pictures, four-component files
// are folded from C, M, Y, K into blue, green, red.
//
// A colour file's embedded ICC profile (APP2 segments) converts its colours
// to sRGB: a picture read at full size row by row on a second core behind
// the decoder (see RowFollower), a resampled one once its rows are in, on
// the smaller picture (a conversion pixel by pixel gives the same whether it
// comes before or after picking pixels).
//
// The EXIF orientation comes from the first "Exif" APP1 segment of the very
// bytes decoded. An upright read decides the resampled size from the upright
// picture's size, samples the stored rows and columns that the upright
// picture's sampling would pick (mirrored along a reversed axis), and turns
// only the reduced picture: the same pixels as reading whole, turning and
// resampling, without the full-size picture or its turned copy.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "image/ColourProfile.h"
#include "image/ExifOrientation.h"
#include "image/PictureLimit.h"
#include "image/codecs/Codecs.h"
#include "image/codecs/JpegCommon.h"
#include "image/ops/PixelAccess.h"
#include "image/ops/RowFollower.h"
#include "image/ops/SamplePositions.h"

namespace {

constexpr size_t kInputBufferSize = 4096;

// A Huffman-coded file spends at least one bit on every 8 x 8 block of its
// first scan, so each byte of the file can stand for at most 512 pixels. A
// header claiming more than that asks us to allocate memory its data cannot
// fill (the library would pad the missing rows with grey). Small pictures are
// let through whatever their size, for arithmetic-coded files that beat the
// bound legitimately.
constexpr uint64_t kPixelsPerByte = 512;
constexpr uint64_t kUncheckedPixels = uint64_t{1} << 22;

// Real progressive files have about ten scans; a file with hundreds of tiny
// scans makes every scan walk the whole picture again.
constexpr int kMaxScans = 500;

struct SourceManager {
    jpeg_source_mgr pub;  // first: the library sees only this part
    CByteStream* stream;
    bool startOfFile;
    JOCTET buffer[kInputBufferSize];
};

struct ReadJob {
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
    SourceManager source;
    jpeg_progress_mgr progress;
    CPicture* picture;
    ResampleRule rule;   // null: the picture at its full size
    uint32_t draftSide;  // non-zero: decode at the smallest DCT scale that keeps this longer side
    uint64_t available;  // bytes between the stream position and its end
    bool upright;        // size by the upright picture; the caller turns the result
    const JOCTET* exif;  // the first Exif APP1 segment's data, in the library's pool
    size_t exifSize;
    int orientation;  // recorded in the file, 1 to 8
    JOCTET* profile;  // the embedded ICC profile, malloc'd by the library
    unsigned profileSize;
    const ColourConversion* conversion;  // from the profile, when it converts colour rows
    RowFollower* follower;               // converts the rows behind the decoder
    bool followed;                       // the follower has the picture's rows
};

SourceManager* Source(j_decompress_ptr cinfo) { return reinterpret_cast<SourceManager*>(cinfo->src); }

void InitSource(j_decompress_ptr cinfo) { Source(cinfo)->startOfFile = true; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    SourceManager* src = Source(cinfo);
    size_t n = src->stream->Read(src->buffer, 1, kInputBufferSize);
    if (n == 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A truncated file: let the library finish with what it has, as its
        // own file source does, by feeding it an end-of-image marker.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    SourceManager* src = Source(cinfo);
    size_t remaining = static_cast<size_t>(count);
    while (remaining > src->pub.bytes_in_buffer) {
        remaining -= src->pub.bytes_in_buffer;
        FillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += remaining;
    src->pub.bytes_in_buffer -= remaining;
}

void TermSource(j_decompress_ptr) {}

// One byte of a marker segment; our source never suspends.
unsigned NextByte(j_decompress_ptr cinfo) {
    jpeg_source_mgr* src = cinfo->src;
    if (src->bytes_in_buffer == 0) (*src->fill_input_buffer)(cinfo);
    --src->bytes_in_buffer;
    return GETJOCTET(*src->next_input_byte++);
}

// APP1 segments: the first one holding EXIF data is kept (at most 64 KB, the
// segment's own limit), every other one skipped unread.
boolean ReadApp1(j_decompress_ptr cinfo) {
    auto* job = static_cast<ReadJob*>(cinfo->client_data);
    long length = static_cast<long>(NextByte(cinfo) << 8);
    length += static_cast<long>(NextByte(cinfo));
    length -= 2;
    static const JOCTET kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (job->exif == nullptr && length >= static_cast<long>(sizeof kExif)) {
        JOCTET head[sizeof kExif];
        for (JOCTET& c : head) c = static_cast<JOCTET>(NextByte(cinfo));
        length -= static_cast<long>(sizeof kExif);
        if (std::memcmp(head, kExif, sizeof kExif) == 0) {
            const size_t size = sizeof kExif + static_cast<size_t>(length);
            auto* data = static_cast<JOCTET*>(
                (*cinfo->mem->alloc_large)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, size));
            std::memcpy(data, kExif, sizeof kExif);
            for (size_t i = sizeof kExif; i < size; ++i) data[i] = static_cast<JOCTET>(NextByte(cinfo));
            job->exif = data;
            job->exifSize = size;
            return TRUE;
        }
    }
    if (length > 0) (*cinfo->src->skip_input_data)(cinfo, length);
    return TRUE;
}

// The sample positions of one axis: entry i is the source index that
// destination index i copies, for `from` indices sampled down to `to`.
// Along a reversed axis (the upright picture runs the other way) the upright
// sampling is mirrored, so that turning the result gives exactly the upright
// picture's own sampling. False for a position outside the source.
bool AxisSamples(uint32_t from, int32_t to, bool reversed, uint32_t* out) {
    const float scale = sampling::ScaleOf(from, to);
    for (int32_t i = 0; i < to; ++i) {
        const int64_t p = sampling::SamplePos(reversed ? to - 1 - i : i, scale);
        if (p < 0 || p >= static_cast<int64_t>(from)) return false;
        out[i] = static_cast<uint32_t>(reversed ? from - 1 - static_cast<uint32_t>(p) : static_cast<uint32_t>(p));
    }
    return true;
}

void WatchScans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) JpegFail(cinfo, "JPEG file has too many scans");
}

void SetResolution(const jpeg_decompress_struct& cinfo, CPicture& picture) {
    if (cinfo.density_unit == 1) {
        picture.SetXDpi(cinfo.X_density);
        picture.SetYDpi(cinfo.Y_density);
    } else if (cinfo.density_unit == 2) {  // dots per centimetre
        picture.SetXDpi(static_cast<int32_t>((cinfo.X_density * 254 + 50) / 100));
        picture.SetYDpi(static_cast<int32_t>((cinfo.Y_density * 254 + 50) / 100));
    }
}

// The functions below may end in a library error, which leaves through
// longjmp: no object with a destructor lives in them.

// The decompressor over the job's stream, with the picture limit, the scan
// watch and the EXIF block's keeper.
void SetUpDecompressor(ReadJob* job) {
    j_decompress_ptr cinfo = &job->cinfo;
    jpeg_create_decompress(cinfo);
    // Multi-scan files keep whole-image coefficient buffers; beyond the
    // picture limit the library gives up (it has no backing store) instead
    // of allocating.
    const uint64_t limit = PictureMemoryLimit();
    cinfo->mem->max_memory_to_use = limit > LONG_MAX ? LONG_MAX : static_cast<long>(limit);
    cinfo->src = &job->source.pub;
    job->source.pub.init_source = InitSource;
    job->source.pub.fill_input_buffer = FillInputBuffer;
    job->source.pub.skip_input_data = SkipInputData;
    job->source.pub.resync_to_restart = jpeg_resync_to_restart;
    job->source.pub.term_source = TermSource;
    job->source.pub.bytes_in_buffer = 0;
    job->source.pub.next_input_byte = nullptr;
    job->progress.progress_monitor = WatchScans;
    cinfo->progress = &job->progress;
    cinfo->client_data = job;
    jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, ReadApp1);
    // A profile comes in APP2 pieces of at most 64 KB each, kept in the
    // library's pool (so no more than the file's own bytes).
    jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF);
}

// What the header asks of the picture to be made.
struct OutputPlan {
    bool wanted = false;  // the rule sizes the picture to newWidth x newHeight
    int32_t newWidth = 0, newHeight = 0;
    // Stored columns and rows that run against the upright picture's.
    bool reverseColumns = false, reverseRows = false;
};

// Once the header is read: the colour space, the checks against the input's
// length and the picture limit, the size the rule wants and the library's
// output scale.
OutputPlan ChooseOutput(ReadJob* job) {
    j_decompress_ptr cinfo = &job->cinfo;
    CPicture& picture = *job->picture;
    j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
    OutputPlan plan;
    // The turn reverses some stored rows and columns, and may swap the
    // upright picture's sides.
    const int turn = job->upright ? job->orientation : 1;
    const bool swapSides = turn >= 5;
    plan.reverseColumns = turn == 2 || turn == 3 || turn == 5 || turn == 6;
    plan.reverseRows = turn == 3 || turn == 4 || turn == 5 || turn == 8;

    const int components = cinfo->num_components;
    switch (components) {
        case 1: cinfo->out_color_space = JCS_GRAYSCALE; break;
#ifdef JCS_EXTENSIONS
        case 3: cinfo->out_color_space = JCS_EXT_BGR; break;
#else
        case 3: cinfo->out_color_space = JCS_RGB; break;
#endif
        case 4: cinfo->out_color_space = JCS_CMYK; break;
        default: JpegFail(common, "Unsupported number of JPEG colour components");
    }

    const uint64_t pixels = uint64_t{cinfo->image_width} * cinfo->image_height;
    if (pixels > kUncheckedPixels && pixels / kPixelsPerByte > job->available)
        JpegFail(common, "JPEG file too short for its picture size");

    // The rule sees the picture's own size even when the library scales it
    // (upright: the upright picture's size, and the stored picture is sized
    // to turn into what it asks for).
    plan.wanted = job->rule != nullptr &&
                  (swapSides ? job->rule(cinfo->image_height, cinfo->image_width, plan.newHeight, plan.newWidth)
                             : job->rule(cinfo->image_width, cinfo->image_height, plan.newWidth, plan.newHeight)) &&
                  plan.newWidth > 0 && plan.newHeight > 0;
    // Checked before the library allocates its own buffers for the picture:
    // the picture that will be made, fitted when a rule sizes it.
    if (!CheckPictureLimit(picture, plan.wanted ? static_cast<uint32_t>(plan.newWidth) : cinfo->image_width,
                           plan.wanted ? static_cast<uint32_t>(plan.newHeight) : cinfo->image_height,
                           components == 1 ? 8 : 24, false))
        JpegFail(common, picture.LastError());
    if (plan.wanted && job->draftSide > 0) {
        // The library scales by n/8 inside its inverse DCT, far cheaper than
        // decoding in full; the smallest n whose longer side still reaches
        // the wanted one leaves the resampling little to drop.
        cinfo->scale_denom = 8;
        for (unsigned n = 1; n <= 8; ++n) {
            cinfo->scale_num = n;
            jpeg_calc_output_dimensions(cinfo);
            if (std::max(cinfo->output_width, cinfo->output_height) >= job->draftSide) break;
        }
    }
    return plan;
}

// Reads every scanline into the picture: straight into its rows, or, when
// resampling (cols and rows given), through one line into the rows that
// sample it. Destination row y (bottom first) copies source row rows[y], so
// as the rows arrive top first the destination fills from its top row down.
void ReadRows(ReadJob* job, const uint32_t* cols, const uint32_t* rows, int32_t newWidth, int32_t newHeight) {
    j_decompress_ptr cinfo = &job->cinfo;
    CPicture& picture = *job->picture;
    j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
    const int components = cinfo->num_components;
    const uint32_t width = cinfo->output_width;
    const uint32_t height = cinfo->output_height;
    const bool resampling = cols != nullptr;
    const uint32_t bpp = components == 1 ? 8 : 24;

    JSAMPARRAY cmyk = nullptr;
    if (components == 4) cmyk = (*cinfo->mem->alloc_sarray)(common, JPOOL_IMAGE, width * 4, 1);
    JSAMPARRAY line = nullptr;
    if (resampling) line = (*cinfo->mem->alloc_sarray)(common, JPOOL_IMAGE, width * 3, 1);
    int64_t nextRow = resampling ? newHeight - 1 : 0;  // the destination row filled next

    while (cinfo->output_scanline < height) {
        const uint32_t sourceRow = height - 1 - cinfo->output_scanline;
        uint8_t* row = resampling ? line[0] : picture.GetRow(sourceRow);
        if (components == 4) {
            jpeg_read_scanlines(cinfo, cmyk, 1);
            const JSAMPLE* s = cmyk[0];
            uint8_t* out = row;
            for (uint32_t x = 0; x < width; ++x, s += 4, out += 3) {
                const unsigned c = s[0], m = s[1], y = s[2], k = s[3];
                out[0] = static_cast<uint8_t>(k * y / 255);
                out[1] = static_cast<uint8_t>(k * m / 255);
                out[2] = static_cast<uint8_t>(k * c / 255);
            }
        } else {
            JSAMPROW target = row;
            jpeg_read_scanlines(cinfo, &target, 1);
#ifndef JCS_EXTENSIONS
            if (components == 3)
                for (uint32_t x = 0; x < width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
#endif
        }
        if (!resampling) {
            constexpr uint32_t kHandedRows = 16;
            if (job->followed && cinfo->output_scanline % kHandedRows == 0)
                job->follower->Publish(cinfo->output_scanline);
            continue;
        }
        for (; nextRow >= 0 && rows[nextRow] == sourceRow; --nextRow) {
            uint8_t* d = picture.GetRow(static_cast<uint32_t>(nextRow));
            if (bpp == 24) {
                for (int32_t x = 0; x < newWidth; ++x) {
                    const uint8_t* p = row + static_cast<size_t>(cols[x]) * 3;
                    d[3 * x] = p[0];
                    d[3 * x + 1] = p[1];
                    d[3 * x + 2] = p[2];
                }
            } else {
                // The identity grey palette maps every index to itself.
                for (int32_t x = 0; x < newWidth; ++x) d[x] = row[cols[x]];
            }
            pixelrow::ZeroPadding(d, static_cast<uint32_t>(newWidth), bpp, picture.GetStride());
        }
    }
}

void DecodeHeader(ReadJob* job) {
    j_decompress_ptr cinfo = &job->cinfo;
    SetUpDecompressor(job);
    jpeg_read_header(cinfo, TRUE);
    job->orientation = ExifOrientationOf(job->exif, job->exifSize);
    if (!jpeg_read_icc_profile(cinfo, &job->profile, &job->profileSize)) job->profile = nullptr;
}

// Pictures below this convert faster than a thread starts.
constexpr uint64_t kFollowedPixels = uint64_t{1} << 20;

void DecodeBody(ReadJob* job) {
    j_decompress_ptr cinfo = &job->cinfo;
    CPicture& picture = *job->picture;
    j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);

    const OutputPlan plan = ChooseOutput(job);
    jpeg_start_decompress(cinfo);

    // Resampling while reading. A size the resampling would refuse, or one
    // that samples outside the picture, is left to the full path.
    const uint32_t width = cinfo->output_width;
    const uint32_t height = cinfo->output_height;
    const int32_t newWidth = plan.newWidth, newHeight = plan.newHeight;
    uint32_t* cols = nullptr;
    uint32_t* rows = nullptr;
    if (plan.wanted && !(static_cast<uint32_t>(newWidth) == width && static_cast<uint32_t>(newHeight) == height)) {
        cols = static_cast<uint32_t*>((*cinfo->mem->alloc_large)(common, JPOOL_IMAGE, sizeof(uint32_t) * newWidth));
        rows = static_cast<uint32_t*>((*cinfo->mem->alloc_large)(common, JPOOL_IMAGE, sizeof(uint32_t) * newHeight));
        if (!AxisSamples(width, newWidth, plan.reverseColumns, cols) ||
            !AxisSamples(height, newHeight, plan.reverseRows, rows))
            JpegFail(common, "JPEG resampling outside the picture");
    }
    const bool resampling = cols != nullptr;

    const uint32_t bpp = cinfo->num_components == 1 ? 8 : 24;
    if (!picture.Create(resampling ? static_cast<uint32_t>(newWidth) : width,
                        resampling ? static_cast<uint32_t>(newHeight) : height, bpp, kFormatJpeg))
        JpegFail(common, picture.LastError());
    if (bpp == 8) picture.SetGrayPalette();
    SetResolution(*cinfo, picture);
    // Resample makes its picture with the resolution already in place, so
    // the block's own copy of the header carries it too.
    if (resampling) picture.SyncHeader();

    if (!resampling && bpp == 24 && job->conversion != nullptr &&
        job->conversion->Result() == ProfileResult::kConverted && uint64_t{width} * height >= kFollowedPixels) {
        // Scanline s lands in row height - 1 - s.
        CPicture* target = &picture;
        const ColourConversion* conversion = job->conversion;
        job->follower->Start([target, conversion, width, height](uint32_t first, uint32_t end) {
            for (uint32_t s = first; s < end; ++s) conversion->ConvertRow(target->GetRow(height - 1 - s), width);
        });
        job->followed = true;
    }
    ReadRows(job, cols, rows, newWidth, newHeight);
    if (job->followed) job->follower->Publish(height);
    jpeg_finish_decompress(cinfo);
}

bool HeaderGuarded(ReadJob* job) {
    if (setjmp(job->error.jump)) return false;
    DecodeHeader(job);
    return true;
}

bool BodyGuarded(ReadJob* job) {
    if (setjmp(job->error.jump)) return false;
    DecodeBody(job);
    return true;
}

}  // namespace

namespace {

bool ReadJpegWith(CByteStream& stream, CPicture& picture, ResampleRule rule, uint32_t draftSide, bool upright) {
    // Large (input buffer, EXIF block): keep it off the stack of deep
    // callers. Zeroed, as the library's structures expect before they are
    // set up.
    const std::unique_ptr<ReadJob> owner(new (std::nothrow) ReadJob());
    if (!owner) {
        picture.SetLastError("JPEG: can't allocate memory for the reader");
        return false;
    }
    ReadJob* job = owner.get();
    job->picture = &picture;
    job->rule = rule;
    job->draftSide = draftSide;
    job->upright = upright;
    job->orientation = 1;
    job->source.stream = &stream;
    const int64_t size = stream.Size();
    const int64_t position = stream.Tell();
    job->available =
        size >= 0 && position >= 0 && size >= position ? static_cast<uint64_t>(size - position) : UINT64_MAX;
    JpegInstallErrorManager(reinterpret_cast<j_common_ptr>(&job->cinfo), job->error);

    picture.SetSrgbTagged(false);
    RowFollower follower;
    job->follower = &follower;
    std::unique_ptr<ColourConversion> conversion;
    bool ok = HeaderGuarded(job);
    if (ok && job->profile != nullptr && job->cinfo.num_components == 3) {
        conversion = std::make_unique<ColourConversion>(job->profile, job->profileSize);
        job->conversion = conversion.get();
    }
    ok = ok && BodyGuarded(job);
    if (ok)
        follower.Finish();
    else
        follower.Abandon();
    jpeg_destroy_decompress(&job->cinfo);
    std::free(job->profile);
    const int orientation = job->orientation;
    if (!ok) {
        picture.Destroy();
        picture.SetLastError(job->error.message);
    }
    if (ok && conversion) {
        if (job->followed)
            picture.SetSrgbTagged(true);
        else
            conversion->Apply(picture);
    }
    if (ok && upright && orientation > 1) {
        ok = AutoOrient(picture, orientation);
        if (!ok) picture.Destroy();
    }
    picture.SetExifOrientation(upright ? 1 : orientation);
    return ok;
}

}  // namespace

bool ReadJpeg(CByteStream& stream, CPicture& picture) { return ReadJpegWith(stream, picture, nullptr, 0, false); }

bool ReadJpegResampled(CByteStream& stream, CPicture& picture, ResampleRule rule, uint32_t draftSide) {
    return rule != nullptr && ReadJpegWith(stream, picture, rule, draftSide, false);
}

bool ReadJpegUpright(CByteStream& stream, CPicture& picture, ResampleRule rule, uint32_t draftSide) {
    return ReadJpegWith(stream, picture, rule, draftSide, true);
}
