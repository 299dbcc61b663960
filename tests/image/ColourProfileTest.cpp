// SPDX-License-Identifier: MIT
// Colours through embedded profiles: every reader converts a profiled file
// to sRGB as lcms2 does, keeps files without a profile (or with sRGB's) as
// they were, and the writers say sRGB only of pictures that came through a
// profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image/ByteStream.h"
#include "image/ColourProfile.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"
#include "image/support/GeometryFixtures.h"
#include "image/support/PhoneFormatFixtures.h"
#include "image/support/ProfileFixtures.h"
#include "image/support/ScratchFolder.h"
#include "image/support/TestPictures.h"

namespace {

// Every level of a 9 x 9 x 9 grid of colours, pure P3 red among them.
void MakeColourGrid(CPicture& picture) {
    picture.Create(27, 27, 24);
    for (int i = 0; i < 729; ++i) {
        const auto level = [](int step) { return static_cast<uint8_t>(step == 8 ? 255 : step * 32); };
        picture.SetPixelColor(i % 27, i / 27, MakeColor(level(i % 9), level(i / 9 % 9), level(i / 81)));
    }
}

// Largest difference, over every pixel and channel, between `converted`
// and lcms2's conversion of `raw` (the same file read without its profile).
int WorstAgainstLcms(const CPicture& raw, const CPicture& converted, const std::vector<uint8_t>& icc) {
    std::vector<uint8_t> in, want;
    for (uint32_t y = 0; y < raw.GetHeight(); ++y)
        for (uint32_t x = 0; x < raw.GetWidth(); ++x) {
            const PixelColor r = raw.GetPixelColor(x, y);
            in.insert(in.end(), {r.red, r.green, r.blue});
        }
    want.resize(in.size());
    fixtures::LcmsToSrgb(icc, in.data(), want.data(), in.size() / 3);
    int worst = 0;
    size_t i = 0;
    for (uint32_t y = 0; y < raw.GetHeight(); ++y)
        for (uint32_t x = 0; x < raw.GetWidth(); ++x, i += 3) {
            const PixelColor c = converted.GetPixelColor(x, y);
            worst = std::max({worst, std::abs(c.red - want[i]), std::abs(c.green - want[i + 1]),
                              std::abs(c.blue - want[i + 2])});
        }
    return worst;
}

std::vector<uint8_t> Encoded(CPicture& picture, uint32_t format) {
    CMemStream out;
    EXPECT_TRUE(picture.Encode(out, format)) << picture.LastError();
    return out.Data();
}

bool Decode(const std::vector<uint8_t>& bytes, CPicture& picture) {
    CMemStream in(bytes.data(), bytes.size());
    return picture.Decode(in, kFormatNone);
}

bool Contains(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part) {
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
    return Contains(bytes, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(ColourProfile, ConvertsAsLcms2DoesWithinALevel) {
    static const double kAdobeLike[6] = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
    for (const std::vector<uint8_t>& icc : {fixtures::DisplayP3Profile(), fixtures::RgbProfile(kAdobeLike, "wide")}) {
        CPicture raw, picture;
        MakeColourGrid(raw);
        MakeColourGrid(picture);
        EXPECT_EQ(ConvertFromProfile(picture, icc.data(), icc.size()), ProfileResult::kConverted);
        EXPECT_TRUE(picture.IsSrgbTagged());
        EXPECT_LE(WorstAgainstLcms(raw, picture, icc), 1);
    }
    // Pure P3 red lies outside sRGB: it lands on sRGB's own red, clipped as
    // lcms2 clips it.
    const std::vector<uint8_t> p3 = fixtures::DisplayP3Profile();
    CPicture red;
    red.Create(6, 5, 24);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) red.SetPixelColor(x, y, MakeColor(255, 0, 0));
    ConvertFromProfile(red, p3.data(), p3.size());
    const uint8_t in[3] = {255, 0, 0};
    uint8_t want[3];
    fixtures::LcmsToSrgb(p3, in, want);
    const PixelColor got = red.GetPixelColor(5, 4);
    EXPECT_NEAR(got.red, want[0], 1);
    EXPECT_NEAR(got.green, want[1], 1);
    EXPECT_NEAR(got.blue, want[2], 1);
}

// The same pixels written with and without a profile: the reader gives the
// plain file's pixels converted by lcms2, whatever the format.
TEST(ColourProfile, EveryReaderConvertsItsEmbeddedProfile) {
    const std::vector<uint8_t> p3 = fixtures::DisplayP3Profile();
    CPicture source;
    MakeColourGrid(source);
    const struct {
        const char* format;
        std::function<std::vector<uint8_t>(const std::vector<uint8_t>*)> make;
    } cases[] = {
        {"JPEG APP2",
         [&](const std::vector<uint8_t>* icc) {
             const std::vector<uint8_t> plain = Encoded(source, kFormatJpeg);
             return icc ? fixtures::WithJpegProfile(plain, *icc) : plain;
         }},
        {"PNG iCCP",
         [&](const std::vector<uint8_t>* icc) {
             const std::vector<uint8_t> plain = Encoded(source, kFormatPng);
             return icc ? fixtures::WithPngProfile(plain, *icc) : plain;
         }},
        {"WebP ICCP", [&](const std::vector<uint8_t>* icc) { return fixtures::EncodeWebp(source, false, icc); }},
        {"HEIF colr prof",
         [&](const std::vector<uint8_t>* icc) {
             fixtures::HeifOptions options;
             options.icc = icc;
             return fixtures::EncodeHeic(source, options);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::vector<uint8_t> plainFile = c.make(nullptr), taggedFile = c.make(&p3);
        ASSERT_FALSE(plainFile.empty());
        CPicture plain, tagged;
        ASSERT_TRUE(Decode(plainFile, plain)) << plain.LastError();
        ASSERT_TRUE(Decode(taggedFile, tagged)) << tagged.LastError();
        EXPECT_FALSE(plain.IsSrgbTagged());
        EXPECT_TRUE(tagged.IsSrgbTagged());
        EXPECT_LE(WorstAgainstLcms(plain, tagged, p3), 1);
    }
}

// Large pictures convert behind the JPEG decoder on a second core, and a
// reduced read converts only what it keeps: both as a whole-picture
// conversion of the plain file gives.
TEST(ColourProfile, JpegReadsConvertTheSameWholeOrReduced) {
    const std::vector<uint8_t> p3 = fixtures::DisplayP3Profile();
    CPicture large;
    MakePatternPicture(large, 1500, 800, 24);
    const std::vector<uint8_t> plainFile = Encoded(large, kFormatJpeg);
    const std::vector<uint8_t> taggedFile = fixtures::WithJpegProfile(plainFile, p3);
    CPicture plain, tagged;
    ASSERT_TRUE(Decode(plainFile, plain));
    ASSERT_TRUE(Decode(taggedFile, tagged));
    ConvertFromProfile(plain, p3.data(), p3.size());
    EXPECT_TRUE(geomtest::SamePixels(plain, tagged));

    const ResampleRule half = [](uint32_t w, uint32_t h, int32_t& nw, int32_t& nh) {
        nw = static_cast<int32_t>(w / 2);
        nh = static_cast<int32_t>(h / 2);
        return true;
    };
    CPicture reducedPlain, reducedTagged;
    CMemStream a(plainFile.data(), plainFile.size()), b(taggedFile.data(), taggedFile.size());
    ASSERT_TRUE(ReadJpegResampled(a, reducedPlain, half));
    ASSERT_TRUE(ReadJpegResampled(b, reducedTagged, half));
    EXPECT_TRUE(reducedTagged.IsSrgbTagged());
    ConvertFromProfile(reducedPlain, p3.data(), p3.size());
    EXPECT_TRUE(geomtest::SamePixels(reducedPlain, reducedTagged));
}

TEST(ColourProfile, ProfilesThatChangeNothingKeepThePixels) {
    const std::vector<uint8_t> p3 = fixtures::DisplayP3Profile();
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE grey = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsUInt32Number greySize = 0;
    cmsSaveProfileToMem(grey, nullptr, &greySize);
    std::vector<uint8_t> greyProfile(greySize);
    cmsSaveProfileToMem(grey, greyProfile.data(), &greySize);
    cmsCloseProfile(grey);
    cmsFreeToneCurve(gamma);
    const struct {
        const char* what;
        std::vector<uint8_t> icc;
        ProfileResult result;
    } cases[] = {
        {"sRGB in a profile of its own", fixtures::SrgbProfile(), ProfileResult::kAlreadySrgb},
        {"what the writers embed", SrgbProfileBytes(), ProfileResult::kAlreadySrgb},
        {"a grey profile", greyProfile, ProfileResult::kNoProfile},
        {"cut short", std::vector<uint8_t>(p3.begin(), p3.begin() + 200), ProfileResult::kNoProfile},
        {"not a profile", std::vector<uint8_t>(300, 0x5A), ProfileResult::kNoProfile},
        {"nothing", {}, ProfileResult::kNoProfile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPicture before, after;
        MakeColourGrid(before);
        MakeColourGrid(after);
        EXPECT_EQ(ConvertFromProfile(after, c.icc.data(), c.icc.size()), c.result);
        EXPECT_EQ(after.IsSrgbTagged(), c.result != ProfileResult::kNoProfile);
        EXPECT_TRUE(geomtest::SamePixels(before, after));
    }
    // A grey picture keeps its ramp whatever the profile says.
    CPicture greyPicture;
    greyPicture.Create(6, 5, 8);
    greyPicture.SetGrayPalette();
    EXPECT_EQ(ConvertFromProfile(greyPicture, p3.data(), p3.size()), ProfileResult::kNoProfile);
    EXPECT_TRUE(greyPicture.IsGrayScale());
}

TEST(ColourProfile, PalettePicturesConvertTheirPalette) {
    const std::vector<uint8_t> p3 = fixtures::DisplayP3Profile();
    CPicture source;
    MakePatternPicture(source, 6, 5, 8);
    CPicture plain, tagged;
    const std::vector<uint8_t> plainFile = Encoded(source, kFormatPng);
    ASSERT_TRUE(Decode(plainFile, plain));
    ASSERT_TRUE(Decode(fixtures::WithPngProfile(plainFile, p3), tagged));
    ASSERT_EQ(tagged.GetBpp(), 8u);
    EXPECT_LE(WorstAgainstLcms(plain, tagged, p3), 1);
    for (uint32_t i = 0; i < plain.GetNumColors(); ++i)
        EXPECT_EQ(tagged.GetPaletteColor(i).reserved, plain.GetPaletteColor(i).reserved);
}

// A picture that came through a profile is written as sRGB (an ICC profile
// in a JPEG, the sRGB chunk in a PNG), the same bytes every time; others
// are written as before, with neither.
TEST(ColourProfile, WritersTagOnlyPicturesThatCameThroughAProfile) {
    CPicture picture;
    MakeRedOnBlue(picture);
    const std::vector<uint8_t> plainJpeg = Encoded(picture, kFormatJpeg), plainPng = Encoded(picture, kFormatPng);
    EXPECT_FALSE(Contains(plainJpeg, "ICC_PROFILE"));
    EXPECT_FALSE(Contains(plainPng, "sRGB"));

    picture.SetSrgbTagged(true);
    const std::vector<uint8_t> taggedJpeg = Encoded(picture, kFormatJpeg);
    EXPECT_TRUE(Contains(taggedJpeg, "ICC_PROFILE"));
    EXPECT_TRUE(Contains(taggedJpeg, SrgbProfileBytes()));
    EXPECT_EQ(taggedJpeg, Encoded(picture, kFormatJpeg));
    EXPECT_TRUE(Contains(Encoded(picture, kFormatPng), "sRGB"));

    // Read back, the tag is sRGB's: kept, not converted again.
    CPicture plainBack, taggedBack;
    ASSERT_TRUE(Decode(plainJpeg, plainBack));
    ASSERT_TRUE(Decode(taggedJpeg, taggedBack));
    EXPECT_TRUE(taggedBack.IsSrgbTagged());
    EXPECT_TRUE(geomtest::SamePixels(plainBack, taggedBack));

    // A load that finds no profile clears a tag left from the last one.
    ASSERT_TRUE(Decode(plainJpeg, taggedBack));
    EXPECT_FALSE(taggedBack.IsSrgbTagged());
}

TEST(ColourProfile, CodedSpacesConvertUnlessTheyAreSrgb) {
    CPicture before, picture;
    MakeColourGrid(before);
    MakeColourGrid(picture);
    CodedColourSpace bt709;
    bt709.primaries = 1;
    bt709.transfer = 13;
    EXPECT_EQ(ConvertFromCodedSpace(picture, bt709), ProfileResult::kNoProfile);
    EXPECT_FALSE(picture.IsSrgbTagged());

    CodedColourSpace p3;
    p3.primaries = 12;
    p3.transfer = 13;
    p3.redX = 0.680, p3.redY = 0.320, p3.greenX = 0.265, p3.greenY = 0.690, p3.blueX = 0.150, p3.blueY = 0.060;
    EXPECT_EQ(ConvertFromCodedSpace(picture, p3), ProfileResult::kConverted);
    EXPECT_LE(WorstAgainstLcms(before, picture, fixtures::DisplayP3Profile()), 1);
}

// What a photo viewer's library makes of the same file.
TEST(ColourProfile, MatchesVipsIccTransform) {
    if (std::system("vips --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "vips is not installed";
    ScratchFolder folder;
    CPicture grid;
    MakeColourGrid(grid);
    CPicture source;
    grid.Resample(108, 108, ResampleMode::kNearest, &source);
    const std::vector<uint8_t> file = fixtures::WithJpegProfile(Encoded(source, kFormatJpeg), fixtures::DisplayP3Profile());
    const std::string in = folder.WriteBytes("p3.jpg", file), out = folder.path + "vips.png";
    const std::string command = "vips icc_transform '" + in + "' '" + out + "' srgb --intent perceptual";
    ASSERT_EQ(std::system(command.c_str()), 0);
    CPicture ours, theirs;
    ASSERT_TRUE(ours.Load(in.c_str(), kFormatJpeg)) << ours.LastError();
    ASSERT_TRUE(theirs.Load(out.c_str(), kFormatPng)) << theirs.LastError();
    ASSERT_EQ(ours.GetWidth(), theirs.GetWidth());
    int worst = 0;
    for (uint32_t y = 0; y < ours.GetHeight(); ++y)
        for (uint32_t x = 0; x < ours.GetWidth(); ++x) {
            const PixelColor a = ours.GetPixelColor(x, y), b = theirs.GetPixelColor(x, y);
            worst = std::max({worst, std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
        }
    // vips converts to an sRGB profile of its own, a level away at most.
    EXPECT_LE(worst, 2);
}

}  // namespace
