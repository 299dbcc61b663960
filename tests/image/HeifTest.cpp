// SPDX-License-Identifier: MIT
// The HEIF reader: HEIC and AVIF as libheif's own tool decodes them, turned
// by the file's own boxes, with opacity, and hostile files refused with a
// message and no pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/ByteStream.h"
#include "image/ExifOrientation.h"
#include "image/PictureFit.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"
#include "image/ColourProfile.h"
#include "image/codecs/HeifBoxes.h"
#include "image/ops/RowBands.h"
#include "image/support/HostileInputs.h"
#include "image/support/PhoneFormatFixtures.h"
#include "image/support/ProfileFixtures.h"
#include "image/support/ScratchFolder.h"
#include "image/support/TestPictures.h"

namespace {

const std::string kData = std::string(VEXLOR_SOURCE_DIR) + "/tests/image/data/";

// Four blocks of 8 x 6 in colours far apart, so that a lossy coding keeps
// them and any turn or mirror moves them.
void MakeQuadrants(CPicture& picture) {
    picture.Create(16, 12, 24);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool right = x >= 8, top = y >= 6;
            picture.SetPixelColor(x, y, top ? (right ? MakeColor(230, 30, 30) : MakeColor(30, 200, 40))
                                            : (right ? MakeColor(30, 40, 220) : MakeColor(240, 230, 40)));
        }
}

int WorstDifference(const CPicture& a, const CPicture& b) {
    int worst = 0;
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x) {
            const PixelColor p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
            worst = std::max({worst, std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)});
        }
    return worst;
}

bool ReadHeifBytes(const std::vector<uint8_t>& bytes, CPicture& picture) {
    CMemStream stream(bytes.data(), bytes.size());
    return ReadHeif(stream, picture);
}

TEST(Heif, ReadsAsLibheifsOwnToolDoes) {
    if (std::system("command -v heif-convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "heif-convert is not installed";
    ScratchFolder folder;
    CPicture pattern;
    MakePatternPicture(pattern, 33, 21, 24);
    const std::vector<std::string> files = {folder.WriteBytes("pattern.heic", fixtures::EncodeHeic(pattern)),
                                            kData + "small.avif", kData + "alpha.avif"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string png = folder.path + "reference.png";
        ASSERT_EQ(std::system(("heif-convert '" + file + "' '" + png + "' >/dev/null").c_str()), 0);
        CPicture ours, theirs;
        ASSERT_TRUE(ours.Load(file.c_str(), kFormatNone)) << ours.LastError();
        ASSERT_TRUE(theirs.Load(png.c_str(), kFormatPng)) << theirs.LastError();
        EXPECT_EQ(ours.GetType(), static_cast<uint32_t>(kFormatHeif));
        ASSERT_EQ(ours.GetWidth(), theirs.GetWidth());
        ASSERT_EQ(ours.GetHeight(), theirs.GetHeight());
        EXPECT_LE(WorstDifference(ours, theirs), 1);
        ASSERT_EQ(ours.HasAlpha(), theirs.HasAlpha());
        if (ours.HasAlpha()) {
            EXPECT_TRUE(std::equal(ours.AlphaData(), ours.AlphaData() + ours.GetWidth() * ours.GetHeight(),
                                   theirs.AlphaData()));
        }
    }
}

// HEIF turns and mirrors by its own boxes (irot, imir), numbered here as
// EXIF numbers orientations: the picture stands as the file says it is
// shown, and records no turn left to do.
TEST(Heif, StandsAsItsOwnBoxesTurnIt) {
    CPicture source;
    MakeQuadrants(source);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        fixtures::HeifOptions options;
        options.orientation = static_cast<heif_orientation>(orientation);
        CPicture read;
        ASSERT_TRUE(ReadHeifBytes(fixtures::EncodeHeic(source, options), read)) << read.LastError();
        EXPECT_EQ(read.GetExifOrientation(), 1);
        CPicture expected;
        expected.Copy(source);
        ASSERT_TRUE(AutoOrient(expected, orientation));
        ASSERT_EQ(read.GetWidth(), expected.GetWidth());
        ASSERT_EQ(read.GetHeight(), expected.GetHeight());
        // Block centres: the edges between blocks blur in the coding.
        for (uint32_t y = 2; y < read.GetHeight(); y += 4)
            for (uint32_t x = 2; x < read.GetWidth(); x += 4) {
                const PixelColor got = read.GetPixelColor(x, y), want = expected.GetPixelColor(x, y);
                EXPECT_NEAR(got.red, want.red, 24) << x << "," << y;
                EXPECT_NEAR(got.green, want.green, 24) << x << "," << y;
                EXPECT_NEAR(got.blue, want.blue, 24) << x << "," << y;
            }
    }
}

TEST(Heif, KeepsOpacity) {
    CPicture source;
    MakeQuadrants(source);
    source.AlphaCreate();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) source.AlphaSet(x, y, x < 8 ? 255 : 64);
    fixtures::HeifOptions options;
    options.alpha = true;
    CPicture read;
    ASSERT_TRUE(ReadHeifBytes(fixtures::EncodeHeic(source, options), read)) << read.LastError();
    ASSERT_TRUE(read.HasAlpha());
    EXPECT_NEAR(read.AlphaGet(2, 2), 255, 8);
    EXPECT_NEAR(read.AlphaGet(13, 9), 64, 8);
}

// A phone that describes its colours by code points rather than a profile:
// P3 primaries convert, sRGB's do not.
TEST(Heif, CodedColourDescriptionsConvertToSrgb) {
    CPicture source;
    MakeQuadrants(source);
    fixtures::HeifOptions srgb, p3;
    srgb.nclxPrimaries = 1;
    p3.nclxPrimaries = 12;
    CPicture plain, converted;
    ASSERT_TRUE(ReadHeifBytes(fixtures::EncodeHeic(source, srgb), plain));
    ASSERT_TRUE(ReadHeifBytes(fixtures::EncodeHeic(source, p3), converted));
    EXPECT_FALSE(plain.IsSrgbTagged());
    EXPECT_TRUE(converted.IsSrgbTagged());
    // P3's green is greener than sRGB can show: in sRGB it needs less red.
    EXPECT_LT(converted.GetPixelColor(2, 9).red, plain.GetPixelColor(2, 9).red);
    EXPECT_GT(WorstDifference(plain, converted), 10);
}

TEST(Heif, HostileFilesAreRefusedWithAMessage) {
    CPicture source;
    MakeQuadrants(source);
    const std::vector<uint8_t> good = fixtures::EncodeHeic(source);
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> noData(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3));
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 32);
    std::vector<uint8_t> garbage = headerOnly;
    garbage.resize(4000, 0xA5);
    for (const std::vector<uint8_t>* bytes : {&noData, &headerOnly, &garbage}) {
        CPicture picture;
        EXPECT_FALSE(ReadHeifBytes(*bytes, picture));
        EXPECT_FALSE(picture.IsValid());
        EXPECT_EQ(std::string(picture.LastError()).rfind("HEIF: ", 0), 0u) << picture.LastError();
    }

    // The size is asked before anything as large as the picture is made.
    CPicture large;
    large.Create(1024, 768, 24);
    large.Clear(90);
    const std::vector<uint8_t> largeFile = fixtures::EncodeHeic(large);
    setenv("VEXLOR_MAX_PICTURE_MB", "1", 1);
    CPicture refused;
    EXPECT_FALSE(ReadHeifBytes(largeFile, refused));
    unsetenv("VEXLOR_MAX_PICTURE_MB");
    EXPECT_NE(std::string(refused.LastError()).find("VEXLOR_MAX_PICTURE_MB"), std::string::npos)
        << refused.LastError();
    EXPECT_FALSE(refused.IsValid());
}

std::vector<uint8_t> Replaced(std::vector<uint8_t> bytes, const std::vector<uint8_t>& from,
                              const std::vector<uint8_t>& to) {
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end());
    if (at != bytes.end()) std::copy(to.begin(), to.end(), at);
    return bytes;
}

// A 2 x 2 grid of 64 x 64 tiles reads whole; the same grid declaring
// 16000 x 16000 (which libheif would make, black beyond the tiles) is
// refused by what its boxes say, before anything is decoded.
TEST(Heif, GridsMustCoverTheSizeTheyDeclare) {
    if (std::system("avifenc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "avifenc is not installed";
    ScratchFolder folder;
    const std::string png = folder.WritePicture("tiles.png", 128, 128, kFormatPng);
    const std::string avif = folder.path + "grid.avif";
    ASSERT_EQ(std::system(("avifenc -s 10 --grid 2x2 '" + png + "' '" + avif + "' >/dev/null 2>&1").c_str()), 0);
    const std::vector<uint8_t> grid = folder.ReadBytes("grid.avif");
    CPicture whole;
    ASSERT_TRUE(ReadHeifBytes(grid, whole)) << whole.LastError();
    EXPECT_EQ(whole.GetWidth(), 128u);
    // Its tiles decoded side by side make the same picture as on one thread.
    for (unsigned threads : {1u, 4u}) {
        rowbands::SetBands(threads);
        CPicture again;
        ASSERT_TRUE(ReadHeifBytes(grid, again)) << again.LastError();
        EXPECT_EQ(WorstDifference(again, whole), 0) << threads << " threads";
    }
    rowbands::SetBands(0);

    // The grid's layout (rows, columns, 128 x 128) and its spatial extent.
    std::vector<uint8_t> claimed = Replaced(grid, {0, 0, 1, 1, 0, 0x80, 0, 0x80}, {0, 0, 1, 1, 0x3E, 0x80, 0x3E, 0x80});
    claimed = Replaced(claimed, {'i', 's', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x80},
                       {'i', 's', 'p', 'e', 0, 0, 0, 0, 0, 0, 0x3E, 0x80, 0, 0, 0x3E, 0x80});
    CPicture refused;
    EXPECT_FALSE(ReadHeifBytes(claimed, refused));
    EXPECT_NE(std::string(refused.LastError()).find("cover only 128 x 128"), std::string::npos)
        << refused.LastError();
}

// Derived pictures as their boxes link them: chains up to the allowed depth
// pass, a longer one or a cycle is refused however long the file's chain.
TEST(Heif, DerivedPictureChainsAreBounded) {
    auto chain = [](int grids, bool cycle) {
        HeifMeta meta;
        for (int i = 1; i <= grids + 1; ++i) {
            HeifItem item;
            item.id = static_cast<uint32_t>(i);
            std::strcpy(item.type, i <= grids ? "grid" : "hvc1");
            if (i <= grids) item.inputs = {static_cast<uint32_t>(cycle && i == grids ? 1 : i + 1)};
            meta.items.push_back(item);
        }
        return HeifStructureFault(meta, nullptr, 0);
    };
    struct Case {
        int grids;
        bool cycle;
        const char* fault;  // nullptr: none
    };
    const Case cases[] = {
        {1, false, nullptr},
        {kMaxHeifDerivationDepth, false, nullptr},
        {kMaxHeifDerivationDepth + 1, false, "nest more than"},
        {3000, false, "nest more than"},
        {1, true, "derived from itself"},
        {3, true, "derived from itself"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> fault = chain(c.grids, c.cycle);
        if (c.fault == nullptr)
            EXPECT_FALSE(fault) << c.grids << ": " << *fault;
        else
            EXPECT_TRUE(fault && fault->find(c.fault) != std::string::npos) << c.grids << (fault ? *fault : "");
    }
}

// A profile far larger than any real one is left out, cheaply: the photo
// reads as without it, and the read holds little more than the file.
TEST(Heif, OversizedProfileIsIgnoredWithoutCopies) {
    CPicture source;
    MakeQuadrants(source);
    std::vector<uint8_t> icc = fixtures::DisplayP3Profile();
    const std::vector<uint8_t> plainFile = fixtures::EncodeHeic(source);
    fixtures::HeifOptions withProfile;
    withProfile.icc = &icc;
    CPicture converted;
    ASSERT_TRUE(ReadHeifBytes(fixtures::EncodeHeic(source, withProfile), converted)) << converted.LastError();
    icc.resize(kMaxProfileBytes + 1024, 0);
    const std::vector<uint8_t> file = fixtures::EncodeHeic(source, withProfile);
    CPicture plain, read;
    ASSERT_TRUE(ReadHeifBytes(plainFile, plain));
    ASSERT_TRUE(ReadHeifBytes(file, read)) << read.LastError();
    EXPECT_GT(WorstDifference(plain, converted), 0) << "the profile should convert when it is small";
    EXPECT_EQ(WorstDifference(plain, read), 0);
    if (!hostile::kMeasuresMemory) return;
    const uint64_t growth = hostile::PeakGrowth([&] {
        CPicture picture;
        return ReadHeifBytes(file, picture);
    });
    EXPECT_LT(growth, file.size() * 3 / 2) << "for a file of " << file.size();
}

// `cat photo.heic /dev/zero |`: the file ends with its last box; a header
// followed by zeros is refused at once, in the HEIF reader's words.
TEST(Heif, PipeIsReadNoFurtherThanTheFile) {
    CPicture source;
    MakeQuadrants(source);
    const std::vector<uint8_t> file = fixtures::EncodeHeic(source);
    CPicture whole;
    {
        hostile::EndlessPipe pipe(file);
        ASSERT_TRUE(whole.Load(pipe.Path().c_str(), kFormatNone)) << whole.LastError();
    }
    CPicture expected;
    ASSERT_TRUE(ReadHeifBytes(file, expected));
    EXPECT_EQ(WorstDifference(expected, whole), 0);

    hostile::EndlessPipe header(std::vector<uint8_t>(file.begin(), file.begin() + 40));
    CPicture refused;
    EXPECT_FALSE(refused.Load(header.Path().c_str(), kFormatJpeg));
    const std::string message = refused.LastError();
    EXPECT_EQ(message.rfind("HEIF: ", 0), 0u) << message;
    EXPECT_NE(message.back(), '\n');
}

// Like every other picture: by content, whatever the name, from a pipe too.
TEST(Heif, RecognisedByContentFromFilesAndPipes) {
    ScratchFolder folder;
    CPicture source;
    MakeQuadrants(source);
    const std::vector<uint8_t> file = fixtures::EncodeHeic(source);
    const std::string misnamed = folder.WriteBytes("photo.jpg", file);
    CPicture byName;
    ASSERT_TRUE(byName.Load(misnamed.c_str(), kFormatJpeg)) << byName.LastError();
    EXPECT_EQ(byName.GetType(), static_cast<uint32_t>(kFormatHeif));

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], file.data(), file.size()), static_cast<ssize_t>(file.size()));
    close(ends[1]);
    CPicture fromPipe;
    EXPECT_TRUE(fromPipe.Load(("/proc/self/fd/" + std::to_string(ends[0])).c_str(), kFormatNone))
        << fromPipe.LastError();
    close(ends[0]);
    EXPECT_EQ(WorstDifference(byName, fromPipe), 0);
}

}  // namespace

// The strip's thumbnails come from the photo's own, when it has one large
// enough; the editor's load always decodes the photo.
TEST(Heif, DisplayPicturesComeFromTheFilesOwnThumbnail) {
    ScratchFolder folder;
    CPicture photo, small, tiny;
    MakeQuadrants(photo);
    photo.Resample(320, 240, ResampleMode::kNearest);
    small.Create(160, 120, 24);
    small.Clear(200);
    tiny.Create(40, 30, 24);
    tiny.Clear(20);
    const ResampleRule fit = [](uint32_t w, uint32_t h, int32_t& nw, int32_t& nh) {
        nw = static_cast<int32_t>(w * 100 / std::max(w, h));
        nh = static_cast<int32_t>(h * 100 / std::max(w, h));
        return true;
    };
    const struct {
        const CPicture* thumbnail;
        uint32_t draftSide;
        bool fromThumbnail;
    } cases[] = {
        {&small, 100, true},    // large enough: used
        {&tiny, 100, false},    // too small for the strip: the photo
        {&small, 0, false},     // the editor's load
        {nullptr, 100, false},  // none stored
    };
    for (const auto& c : cases) {
        fixtures::HeifOptions options;
        options.thumbnail = c.thumbnail;
        const std::string path = folder.WriteBytes("photo.heic", fixtures::EncodeHeic(photo, options));
        CPicture read;
        ASSERT_TRUE(LoadUpright(read, path.c_str(), kFormatHeif, c.draftSide ? fit : nullptr, c.draftSide))
            << read.LastError();
        const PixelColor corner = read.GetPixelColor(1, 1);
        EXPECT_EQ(std::abs(corner.red - 200) < 12 && std::abs(corner.blue - 200) < 12, c.fromThumbnail)
            << c.draftSide << " " << (c.thumbnail ? c.thumbnail->GetWidth() : 0u);
    }
}
