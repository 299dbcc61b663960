// SPDX-License-Identifier: MIT
// Colour profiles for tests and benchmarks, made with lcms2 (no profile
// file ships with the system), and the ways files embed them.
#pragma once

#include <lcms2.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fixtures {

// An RGB profile of three sRGB-shaped curves and the given primaries (CIE
// xy of red, green, blue) with a D65 white: Display P3 by default, the space
// recent phones shoot in.
inline std::vector<uint8_t> RgbProfile(const double primaries[6], const char* description) {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE xy = {{primaries[0], primaries[1], 1.0},
                                {primaries[2], primaries[3], 1.0},
                                {primaries[4], primaries[5], 1.0}};
    const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &xy, curves);
    cmsFreeToneCurve(curve);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

inline std::vector<uint8_t> DisplayP3Profile() {
    static const double kP3[6] = {0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
    return RgbProfile(kP3, "Display P3 (test)");
}

// sRGB told in a profile of its own, as many Android phones embed it.
inline std::vector<uint8_t> SrgbProfile() {
    static const double kSrgb[6] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    return RgbProfile(kSrgb, "sRGB (test)");
}

// What lcms2 makes of `count` 8-bit colours in `icc` (red, green, blue), in
// sRGB with the perceptual intent: the reference the readers are held to.
inline void LcmsToSrgb(const std::vector<uint8_t>& icc, const uint8_t* in, uint8_t* out, size_t count = 1) {
    cmsHPROFILE from = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    cmsDoTransform(t, in, out, static_cast<cmsUInt32Number>(count));
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(from);
}

// A JPEG file's bytes with `icc` embedded as APP2 "ICC_PROFILE" segments
// right after its start marker, split as the format splits long profiles.
inline std::vector<uint8_t> WithJpegProfile(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& icc) {
    constexpr size_t kPiece = 65519;
    const size_t pieces = (icc.size() + kPiece - 1) / kPiece;
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    for (size_t i = 0; i < pieces; ++i) {
        const size_t from = i * kPiece, size = std::min(kPiece, icc.size() - from);
        const size_t length = 2 + 12 + 2 + size;
        const uint8_t head[] = {0xFF, 0xE2, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)};
        out.insert(out.end(), head, head + 4);
        static const char kTag[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
        out.insert(out.end(), kTag, kTag + 12);
        out.push_back(static_cast<uint8_t>(i + 1));
        out.push_back(static_cast<uint8_t>(pieces));
        out.insert(out.end(), icc.begin() + static_cast<long>(from), icc.begin() + static_cast<long>(from + size));
    }
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// A PNG file's bytes with `icc` embedded as an iCCP chunk right after its
// header chunk.
inline std::vector<uint8_t> WithPngProfile(const std::vector<uint8_t>& png, const std::vector<uint8_t>& icc) {
    uLongf packedSize = compressBound(static_cast<uLong>(icc.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, icc.data(), static_cast<uLong>(icc.size()));
    std::vector<uint8_t> chunk = {'i', 'C', 'C', 'P', 't', 'e', 's', 't', 0, 0};
    chunk.insert(chunk.end(), packed.begin(), packed.begin() + static_cast<long>(packedSize));
    const uint32_t length = static_cast<uint32_t>(chunk.size() - 4);
    const uint32_t crc = static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size())));
    const size_t afterHeader = 8 + 4 + 4 + 13 + 4;  // signature, IHDR's length, type, data, CRC
    std::vector<uint8_t> out(png.begin(), png.begin() + static_cast<long>(afterHeader));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(length >> shift));
    out.insert(out.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    out.insert(out.end(), png.begin() + static_cast<long>(afterHeader), png.end());
    return out;
}

}  // namespace fixtures
