// SPDX-License-Identifier: MIT
#include "image/ColourProfile.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "image/Picture.h"
#include "image/ops/RowBands.h"

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

// sRGB's own transfer curve, as the curve of an ICC profile gives it:
// Y = ((X + a) / (1 + a))^2.4 above 0.04045, X / 12.92 below.
double SrgbToLinear(double x) { return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); }

// A profile that states sRGB in other words (most Android phones and many
// cameras embed one) converts to the very values it started from, give or
// take a rounding; keeping its bytes is exact and costs nothing. Told by
// what it does, not by its name: its colorants and curves against sRGB's.
bool DescribesSrgb(cmsHPROFILE profile) {
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile)) return false;
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb) return false;
    static const cmsTagSignature kColorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (cmsTagSignature tag : kColorants) {
        const auto* mine = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
        const auto* theirs = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb.get(), tag));
        if (mine == nullptr || theirs == nullptr) return false;
        constexpr double kColorantSlack = 0.002;
        if (std::fabs(mine->X - theirs->X) > kColorantSlack || std::fabs(mine->Y - theirs->Y) > kColorantSlack ||
            std::fabs(mine->Z - theirs->Z) > kColorantSlack)
            return false;
    }
    static const cmsTagSignature kCurves[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (cmsTagSignature tag : kCurves) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
        if (curve == nullptr) return false;
        // Within a third of a level of 255 everywhere.
        constexpr double kCurveSlack = 0.0013;
        for (int i = 0; i <= 64; ++i) {
            const double x = i / 64.0;
            if (std::fabs(cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(x)) - SrgbToLinear(x)) >
                kCurveSlack)
                return false;
        }
    }
    return true;
}

// Colour pictures only: 24 bits, or a palette that is not the grey ramp.
bool HoldsColour(const CPicture& picture) {
    if (!picture.IsValid()) return false;
    if (picture.GetBpp() == 24) return true;
    return picture.GetBpp() <= 8 && picture.GetNumColors() > 0 && !picture.IsGrayScale();
}

// A profile made of three curves and a matrix (every phone's and camera's
// RGB profile is) converts by tables: the curves to linear light, one matrix
// from its primaries to sRGB's, sRGB's curve back. Several times faster than
// the general transform, which runs each pixel through its own pipeline, and
// within a level of it.
class MatrixShaper {
public:
    // False when the profile is not built that way.
    bool Prepare(cmsHPROFILE from) {
        if (!cmsIsMatrixShaper(from)) return false;
        const Profile srgb(cmsCreate_sRGBProfile());
        if (!srgb) return false;
        double source[3][3], target[3][3];
        if (!Colorants(from, source) || !Colorants(srgb.get(), target)) return false;
        double inverse[3][3];
        if (!Invert(target, inverse)) return false;
        // Both in the profiles' D50 connection space: linear source to XYZ,
        // then XYZ to linear sRGB. Colorants are columns.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                double sum = 0;
                for (int k = 0; k < 3; ++k) sum += inverse[row][k] * source[k][col];
                // Real primaries give coefficients of about -1 to 2; a
                // profile's made-up colorants could give any number, whose
                // sums no 32-bit index holds. Those go the general way.
                if (!std::isfinite(sum) || std::fabs(sum) > kMaxCoefficient) return false;
                m_matrix[row][col] = static_cast<float>(sum);
            }
        static const cmsTagSignature kCurves[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
        for (int c = 0; c < 3; ++c) {
            const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(from, kCurves[c]));
            if (curve == nullptr) return false;
            for (int v = 0; v < 256; ++v) {
                const double linear = cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(v / 255.0));
                m_linear[c][v] =
                    std::isfinite(linear) ? static_cast<float>(std::clamp(linear, 0.0, 1.0) * kLinearMax) : 0.0f;
            }
        }
        for (int i = 0; i <= kLinearMax; ++i) {
            const double linear = static_cast<double>(i) / kLinearMax;
            const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
            m_encode[i] = static_cast<uint8_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255));
        }
        return true;
    }

    // Blue, green, red bytes, in place. In runs short enough to stay in the
    // first-level cache: the table lookups go one by one, the matrix over
    // whole runs, which the compiler turns into vector arithmetic.
    __attribute__((target_clones("avx2", "default"))) void ConvertRow(uint8_t* row, uint32_t width) const {
        constexpr uint32_t kRun = 256;
        alignas(32) float r[kRun], g[kRun], b[kRun];
        alignas(32) int32_t outR[kRun], outG[kRun], outB[kRun];
        for (uint32_t start = 0; start < width; start += kRun) {
            const uint32_t n = std::min(kRun, width - start);
            uint8_t* p = row + 3 * static_cast<size_t>(start);
            for (uint32_t i = 0; i < n; ++i) {
                b[i] = m_linear[2][p[3 * i]];
                g[i] = m_linear[1][p[3 * i + 1]];
                r[i] = m_linear[0][p[3 * i + 2]];
            }
            const float* m = &m_matrix[0][0];
            for (uint32_t i = 0; i < n; ++i) {
                outR[i] = Index(m[0] * r[i] + m[1] * g[i] + m[2] * b[i]);
                outG[i] = Index(m[3] * r[i] + m[4] * g[i] + m[5] * b[i]);
                outB[i] = Index(m[6] * r[i] + m[7] * g[i] + m[8] * b[i]);
            }
            for (uint32_t i = 0; i < n; ++i) {
                p[3 * i] = m_encode[outB[i]];
                p[3 * i + 1] = m_encode[outG[i]];
                p[3 * i + 2] = m_encode[outR[i]];
            }
        }
    }

private:
    // Linear light in steps of 1/16383: a fifth of a level apart where
    // sRGB's curve is steepest, and a table of sRGB's curve small enough to
    // stay in the first-level cache with the three input curves.
    static constexpr int32_t kLinearMax = 16383;
    static constexpr double kMaxCoefficient = 64;

    // Linear light in 0 to kLinearMax, rounded and clipped to sRGB's gamut.
    static int32_t Index(float linear) {
        const int32_t rounded = static_cast<int32_t>(linear + 0.5f);
        return std::min(std::max(rounded, 0), kLinearMax);
    }

    static bool Colorants(cmsHPROFILE profile, double out[3][3]) {
        static const cmsTagSignature kColorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                                     cmsSigBlueColorantTag};
        for (int c = 0; c < 3; ++c) {
            const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, kColorants[c]));
            if (xyz == nullptr) return false;
            out[0][c] = xyz->X;
            out[1][c] = xyz->Y;
            out[2][c] = xyz->Z;
        }
        return true;
    }

    static bool Invert(const double a[3][3], double out[3][3]) {
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        if (std::fabs(det) < 1e-12) return false;
        out[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
        out[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
        out[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
        out[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
        out[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
        out[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
        out[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
        out[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
        out[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
        return true;
    }

    float m_matrix[3][3] = {};
    float m_linear[3][256] = {};
    uint8_t m_encode[kLinearMax + 1] = {};
};

// The curve that decodes samples of an H.273 transfer to linear light.
cmsToneCurve* CurveForTransfer(int transfer) {
    switch (transfer) {
        case 1:
        case 6:
        case 14:
        case 15: {
            // BT.709's camera curve, inverted.
            const cmsFloat64Number bt709[5] = {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
            return cmsBuildParametricToneCurve(nullptr, 4, bt709);
        }
        case 4: return cmsBuildGamma(nullptr, 2.2);
        case 5: return cmsBuildGamma(nullptr, 2.8);
        case 8: return cmsBuildGamma(nullptr, 1.0);
        default: {
            // sRGB's, also for the curves of HDR video, which a wallpaper
            // cannot show as such.
            const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
            return cmsBuildParametricToneCurve(nullptr, 4, srgb);
        }
    }
}

}  // namespace

struct ColourConversion::Engine {
    std::unique_ptr<MatrixShaper> shaper;  // or, for other kinds of profile:
    Transform transform;
};

ColourConversion::ColourConversion(const uint8_t* icc, size_t size) {
    if (icc == nullptr || size == 0 || size > kMaxProfileBytes) return;
    const Profile profile(cmsOpenProfileFromMem(icc, static_cast<cmsUInt32Number>(size)));
    if (!profile || cmsGetColorSpace(profile.get()) != cmsSigRgbData) return;
    const cmsProfileClassSignature kind = cmsGetDeviceClass(profile.get());
    if (kind == cmsSigLinkClass || kind == cmsSigAbstractClass || kind == cmsSigNamedColorClass) return;
    Prepare(profile.get());
}

ColourConversion::ColourConversion(const CodedColourSpace& space) {
    const bool srgbPrimaries = space.primaries == 1 || space.primaries == 2;
    const bool srgbLikeTransfer = space.transfer == 1 || space.transfer == 2 || space.transfer == 6 ||
                                  space.transfer == 13 || space.transfer == 14 || space.transfer == 15;
    if (srgbPrimaries && srgbLikeTransfer) return;
    const cmsCIExyY white = {space.whiteX, space.whiteY, 1.0};
    const cmsCIExyYTRIPLE primaries = {
        {space.redX, space.redY, 1.0}, {space.greenX, space.greenY, 1.0}, {space.blueX, space.blueY, 1.0}};
    cmsToneCurve* curve = CurveForTransfer(space.transfer);
    if (curve == nullptr) return;
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    if (profile) Prepare(profile.get());
}

ColourConversion::~ColourConversion() = default;

void ColourConversion::Prepare(void* profile) {
    if (DescribesSrgb(profile)) {
        m_result = ProfileResult::kAlreadySrgb;
        return;
    }
    auto engine = std::make_unique<Engine>();
    engine->shaper = std::make_unique<MatrixShaper>();
    if (!engine->shaper->Prepare(profile)) {
        engine->shaper.reset();
        const Profile srgb(cmsCreate_sRGBProfile());
        if (!srgb) return;
        // No cache: the one transform runs on several rows at once.
        engine->transform.reset(
            cmsCreateTransform(profile, TYPE_BGR_8, srgb.get(), TYPE_BGR_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
        if (!engine->transform) return;
    }
    m_engine = std::move(engine);
    m_result = ProfileResult::kConverted;
}

void ColourConversion::ConvertRow(uint8_t* row, uint32_t width) const {
    if (!m_engine) return;
    if (m_engine->shaper)
        m_engine->shaper->ConvertRow(row, width);
    else
        cmsDoTransform(m_engine->transform.get(), row, row, width);
}

ProfileResult ColourConversion::Apply(CPicture& picture) const {
    if (m_result == ProfileResult::kNoProfile || !HoldsColour(picture)) return ProfileResult::kNoProfile;
    picture.SetSrgbTagged(true);
    if (m_result != ProfileResult::kConverted) return m_result;
    if (picture.GetBpp() == 24) {
        const uint32_t width = picture.GetWidth();
        rowbands::ForEach(picture.GetHeight(), uint64_t{width} * picture.GetHeight(),
                          [&](uint32_t first, uint32_t end) {
                              for (uint32_t y = first; y < end; ++y) ConvertRow(picture.GetRow(y), width);
                          });
        return m_result;
    }
    // A palette: its colours as one row.
    const uint32_t count = picture.GetNumColors();
    std::vector<uint8_t> colours(3 * static_cast<size_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const PixelColor c = picture.GetPaletteColor(i);
        colours[3 * i] = c.blue;
        colours[3 * i + 1] = c.green;
        colours[3 * i + 2] = c.red;
    }
    ConvertRow(colours.data(), count);
    for (uint32_t i = 0; i < count; ++i) {
        PixelColor c = picture.GetPaletteColor(i);
        c.blue = colours[3 * i];
        c.green = colours[3 * i + 1];
        c.red = colours[3 * i + 2];
        picture.SetPaletteColor(i, c);
    }
    return m_result;
}

ProfileResult ConvertFromProfile(CPicture& picture, const uint8_t* icc, size_t size) {
    if (!HoldsColour(picture)) return ProfileResult::kNoProfile;
    return ColourConversion(icc, size).Apply(picture);
}

ProfileResult ConvertFromCodedSpace(CPicture& picture, const CodedColourSpace& space) {
    if (!HoldsColour(picture)) return ProfileResult::kNoProfile;
    return ColourConversion(space).Apply(picture);
}

const std::vector<uint8_t>& SrgbProfileBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out;
        const Profile srgb(cmsCreate_sRGBProfile());
        cmsUInt32Number size = 0;
        if (!srgb || !cmsSaveProfileToMem(srgb.get(), nullptr, &size) || size < 128) return out;
        out.resize(size);
        if (!cmsSaveProfileToMem(srgb.get(), out.data(), &size)) return std::vector<uint8_t>();
        // The library stamps the time it was made; a file written twice must
        // come out the same, so the date is fixed (2026-01-01 00:00:00).
        static const uint8_t kDate[12] = {0x07, 0xEA, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
        std::copy(kDate, kDate + 12, out.begin() + 24);
        return out;
    }();
    return bytes;
}
