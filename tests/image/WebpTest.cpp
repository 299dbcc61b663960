// SPDX-License-Identifier: MIT
// The WebP reader: lossless files give back their pixels and opacity,
// lossy ones what libwebp's own tool gives, an animation its first frame,
// and hostile files a message and no pixels.
#include <gtest/gtest.h>

#include <unistd.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"
#include "image/support/GeometryFixtures.h"
#include "image/support/HostileInputs.h"
#include "image/support/PhoneFormatFixtures.h"
#include "image/support/ScratchFolder.h"
#include "image/support/TestPictures.h"

namespace {

bool ReadWebpBytes(const std::vector<uint8_t>& bytes, CPicture& picture) {
    CMemStream stream(bytes.data(), bytes.size());
    return ReadWebp(stream, picture);
}

TEST(Webp, LosslessFilesGiveBackTheirPixelsAndOpacity) {
    CPicture source;
    MakeRedOnBlue(source);
    CPicture read;
    ASSERT_TRUE(ReadWebpBytes(fixtures::EncodeWebp(source), read)) << read.LastError();
    EXPECT_EQ(read.GetType(), static_cast<uint32_t>(kFormatWebp));
    EXPECT_FALSE(read.HasAlpha());
    EXPECT_TRUE(geomtest::SamePixels(source, read));

    CPicture translucent;
    MakePatternPicture(translucent, 7, 5, 24);
    translucent.AlphaCreate();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) translucent.AlphaSet(x, y, static_cast<uint8_t>(x * 40 + y));
    CPicture withAlpha;
    ASSERT_TRUE(ReadWebpBytes(fixtures::EncodeWebp(translucent, true), withAlpha)) << withAlpha.LastError();
    ASSERT_TRUE(withAlpha.HasAlpha());
    EXPECT_TRUE(std::equal(withAlpha.AlphaData(), withAlpha.AlphaData() + 35, translucent.AlphaData()));
    // Fully transparent pixels may lose their colour in a lossless coding;
    // the others keep theirs.
    for (int y = 0; y < 5; ++y)
        for (int x = 1; x < 7; ++x) EXPECT_EQ(withAlpha.GetPixelColor(x, y, false), translucent.GetPixelColor(x, y, false));
}

TEST(Webp, LossyFilesReadAsLibwebpsOwnToolDoes) {
    if (std::system("command -v cwebp >/dev/null 2>&1 && command -v dwebp >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "cwebp and dwebp are not installed";
    ScratchFolder folder;
    CPicture source;
    MakePatternPicture(source, 45, 31, 24);
    const std::string png = folder.Save(source, "source.png", kFormatPng);
    const std::string webp = folder.path + "lossy.webp", back = folder.path + "back.png";
    ASSERT_EQ(std::system(("cwebp -quiet -q 60 '" + png + "' -o '" + webp + "'").c_str()), 0);
    ASSERT_EQ(std::system(("dwebp -quiet '" + webp + "' -o '" + back + "'").c_str()), 0);
    CPicture ours, theirs;
    ASSERT_TRUE(ours.Load(webp.c_str(), kFormatNone)) << ours.LastError();
    ASSERT_TRUE(theirs.Load(back.c_str(), kFormatPng)) << theirs.LastError();
    EXPECT_TRUE(geomtest::SamePixels(ours, theirs));
}

TEST(Webp, AnimationsGiveTheirFirstFrame) {
    CPicture first, second;
    MakeRedOnBlue(first);
    MakePatternPicture(second, 6, 5, 24);
    CPicture read;
    ASSERT_TRUE(ReadWebpBytes(fixtures::EncodeAnimatedWebp({&first, &second}), read)) << read.LastError();
    EXPECT_EQ(read.GetNumFrames(), 2);
    // An animation's canvas carries opacity; the frame itself is opaque.
    read.AlphaDelete();
    EXPECT_TRUE(geomtest::SamePixels(first, read));
}

TEST(Webp, HostileFilesAreRefusedWithAMessage) {
    CPicture source;
    MakePatternPicture(source, 40, 30, 24);
    const std::vector<uint8_t> good = fixtures::EncodeWebp(source);
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> garbage(good.begin(), good.begin() + 12);
    garbage.resize(500, 0x3C);
    for (const std::vector<uint8_t>* bytes : {&cut, &garbage}) {
        CPicture picture;
        EXPECT_FALSE(ReadWebpBytes(*bytes, picture));
        EXPECT_FALSE(picture.IsValid());
        EXPECT_EQ(std::string(picture.LastError()).rfind("WebP: ", 0), 0u) << picture.LastError();
    }

    // A flat 2000 x 1000 picture is a few hundred bytes of file.
    CPicture large;
    large.Create(2000, 1000, 24);
    large.Clear(40);
    const std::vector<uint8_t> largeFile = fixtures::EncodeWebp(large);
    setenv("VEXLOR_MAX_PICTURE_MB", "1", 1);
    CPicture refused;
    EXPECT_FALSE(ReadWebpBytes(largeFile, refused));
    unsetenv("VEXLOR_MAX_PICTURE_MB");
    EXPECT_NE(std::string(refused.LastError()).find("VEXLOR_MAX_PICTURE_MB"), std::string::npos)
        << refused.LastError();
    EXPECT_FALSE(refused.IsValid());
}

std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); ++i) {
        if (hex[i] == ' ') continue;
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        ++i;
    }
    return bytes;
}

// A 94-byte animation: a canvas of width x height with one 1 x 1 lossless
// frame at (frameX, frameY) (even numbers).
std::vector<uint8_t> TinyAnimation(int width, int height, int frameX, int frameY) {
    std::vector<uint8_t> file = FromHex(
        "524946465600000057454250565038580a000000120000"
        "00fe3f00fe3f00414e494d0600000000000000000041"
        "4e4d462a0000000000000000000000000000006400000056"
        "50384c110000002f0000000007508522 57a1ff8188e87f0000");
    auto put24 = [&file](size_t at, int value) {
        for (int i = 0; i < 3; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put24(24, width - 1);
    put24(27, height - 1);
    put24(52, frameX / 2);
    put24(55, frameY / 2);
    return file;
}

// The first frame lands where the library's own animation decoder puts it,
// on a transparent canvas, and the canvas costs no more than the picture:
// the decoder's two canvases of the same size are not made.
TEST(Webp, AnimationFrameIsPlacedOnItsCanvasAtThePictureCost) {
    const std::vector<uint8_t> file = TinyAnimation(40, 30, 6, 4);
    CPicture ours;
    ASSERT_TRUE(ReadWebpBytes(file, ours)) << ours.LastError();
    const WebPData data = {file.data(), file.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    ASSERT_NE(decoder, nullptr);
    uint8_t* frame = nullptr;
    int timestamp = 0;
    ASSERT_TRUE(WebPAnimDecoderGetNext(decoder, &frame, &timestamp));
    ASSERT_EQ(ours.GetWidth(), 40u);
    ASSERT_EQ(ours.GetHeight(), 30u);
    int opaque = 0;
    for (int row = 0; row < 30; ++row)
        for (int x = 0; x < 40; ++x) {
            const uint8_t* theirs = frame + (row * 40 + x) * 4;
            const PixelColor c = ours.GetPixelColor(x, 29 - row, false);
            ASSERT_EQ(std::vector<int>({c.blue, c.green, c.red, ours.AlphaGet(x, 29 - row)}),
                      std::vector<int>({theirs[0], theirs[1], theirs[2], theirs[3]}))
                << x << "," << row;
            opaque += theirs[3] != 0;
        }
    WebPAnimDecoderDelete(decoder);
    EXPECT_EQ(opaque, 1);
    EXPECT_NE(ours.AlphaGet(6, 29 - 4), 0);

    if (!hostile::kMeasuresMemory) return;
    const std::vector<uint8_t> large = TinyAnimation(3000, 3000, 0, 0);
    bool read = false;
    const uint64_t growth = hostile::PeakGrowth(
        [&] {
            CPicture picture;
            return ReadWebpBytes(large, picture);
        },
        &read);
    EXPECT_TRUE(read);
    const uint64_t picture = uint64_t{3000} * 3000 * 4;
    EXPECT_LT(growth, picture * 3 / 2) << "bytes beyond the picture's " << picture;
}

// A few bytes declaring a lossless 16383 x 16383 still with alpha: the
// library would decode it whole beside our own buffer and the picture, so
// the limit counts all three, and the file is refused before any is made.
TEST(Webp, HugeDeclaredStillIsRefusedBeforeItCostsAnything) {
    const std::vector<uint8_t> file =
        FromHex("5249464626000000574542505650384c190000002ffebfff1f000000000000000000000000000000000000000000");
    bool read = true;
    const uint64_t growth = hostile::PeakGrowth(
        [&] {
            CPicture picture;
            const bool ok = ReadWebpBytes(file, picture);
            if (!ok) std::fprintf(stderr, "%s\n", picture.LastError());
            return ok || std::string(picture.LastError()).find("VEXLOR_MAX_PICTURE_MB") == std::string::npos;
        },
        &read);
    EXPECT_FALSE(read) << "read, or refused without naming the limit";
    if (hostile::kMeasuresMemory) {
        EXPECT_LT(growth, uint64_t{64} << 20);
    }
}

// `cat photo.webp /dev/zero |`: the file ends where its RIFF length says.
TEST(Webp, PipeIsReadNoFurtherThanTheFile) {
    CPicture source;
    MakeRedOnBlue(source);
    hostile::EndlessPipe pipe(fixtures::EncodeWebp(source));
    CPicture read;
    ASSERT_TRUE(read.Load(pipe.Path().c_str(), kFormatNone)) << read.LastError();
    EXPECT_TRUE(geomtest::SamePixels(source, read));
}

TEST(Webp, RecognisedByContentFromPipes) {
    CPicture source;
    MakeRedOnBlue(source);
    const std::vector<uint8_t> file = fixtures::EncodeWebp(source);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], file.data(), file.size()), static_cast<ssize_t>(file.size()));
    close(ends[1]);
    CPicture fromPipe;
    EXPECT_TRUE(fromPipe.Load(("/proc/self/fd/" + std::to_string(ends[0])).c_str(), kFormatJpeg))
        << fromPipe.LastError();
    close(ends[0]);
    EXPECT_TRUE(geomtest::SamePixels(source, fromPipe));
}

}  // namespace
