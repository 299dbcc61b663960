// SPDX-License-Identifier: MIT
// The WebP reader: lossless files give back their pixels and opacity,
// lossy ones what libwebp's own tool gives, an animation its first frame,
// and hostile files a message and no pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"
#include "image/support/GeometryFixtures.h"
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
