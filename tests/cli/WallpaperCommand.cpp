// SPDX-License-Identifier: MIT
// `vexlor wallpaper`: the editor's main job without a window, checked by the
// pixels it must write for small fixtures and by runs against runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "cli/support/CliTestSupport.h"
#include "image/ByteStream.h"
#include "image/support/PhoneFormatFixtures.h"
#include "image/support/ProfileFixtures.h"
#include "image/decorations/BorderStyles.h"
#include "image/ops/Random.h"

namespace {

// A 300 x 240 photo-like pattern, written as a BMP.
std::string WritePhoto(const TempDir& dir) {
    const std::string path = dir.File("photo.bmp");
    WriteBytes(path, MakeBmp24(300, 240, [](int x, int y) {
                   return MakeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                    static_cast<uint8_t>((x * y) & 255));
               }));
    return path;
}

// A 60 x 40 border: palette of two colours, index 0 transparent except a red frame line.
std::string WriteBorderGifLike(const TempDir& dir) {
    const std::string path = dir.File("border.bmp");
    WriteBytes(path, MakeBmp8(60, 40, {MakeColor(255, 255, 255), MakeColor(255, 0, 0)},
                              [](int x, int y) { return static_cast<uint8_t>(x == 0 || y == 0 ? 1 : 0); }));
    return path;
}

}  // namespace

// The 6 x 5 fixture framed at its own size, zoomed to 200 % and dragged 3
// left and 2 up: the frame shows the zoomed picture from (3, 2), that is
// the source area from column 1.5 and row 1 (truncated to 1 and 1) to 4.5
// and 3.5 (truncated to 4 and 3), stretched back to 6 x 5 by nearest pixel
// (columns 0 0 1 1 2 2 and, since rows are sampled from the bottom up, rows
// 0 0 1 1 1 of that area counted from the top). The effects turn every
// colour into its negative and mirror the columns.
TEST(Wallpaper, ZoomDragAndEffectsGiveKnownPixels) {
    TempDir dir;
    const std::string photo = dir.File("fixture.bmp");
    WriteBytes(photo, MakeBmp24(kFixtureWidth, kFixtureHeight, FixtureColor));
    const std::string out = dir.File("wall.bmp");
    RunResult r = RunVexlor({"wallpaper", photo, out, "--size", "6x5", "--zoom", "200", "--move", "-3,-2", "--effect",
                             "negative", "--effect", "镜像"});
    ASSERT_EQ(r.code, 0) << r.err;

    CPicture written;
    ASSERT_TRUE(written.Load(out.c_str(), kFormatBmp));
    ASSERT_EQ(written.GetWidth(), 6u);
    ASSERT_EQ(written.GetHeight(), 5u);
    const int areaColumn[6] = {0, 0, 1, 1, 2, 2};
    const int areaRow[5] = {0, 0, 1, 1, 1};
    for (int yTop = 0; yTop < 5; ++yTop) {
        for (int x = 0; x < 6; ++x) {
            const int mirroredColumn = 1 + areaColumn[x];
            const int sourceColumn = kFixtureWidth - 1 - mirroredColumn;
            const int sourceRowFromBottom = kFixtureHeight - 1 - (1 + areaRow[yTop]);
            const PixelColor c = FixtureColor(sourceColumn, sourceRowFromBottom);
            const PixelColor expected = MakeColor(255 - c.red, 255 - c.green, 255 - c.blue);
            EXPECT_EQ(written.GetPixelColor(x, kFixtureHeight - 1 - yTop, false), expected)
                << "at " << x << "," << yTop << " from the top";
        }
    }
}

TEST(Wallpaper, ScaledFrameStillExportsFullSize) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    const std::string out = dir.File("big.jpg");
    RunResult r = RunVexlor({"wallpaper", photo, out, "--size", "352x416"});
    ASSERT_EQ(r.code, 0) << r.err;
    CPicture written;
    ASSERT_TRUE(written.Load(out.c_str(), kFormatJpeg));
    EXPECT_EQ(written.GetWidth(), 352u);
    EXPECT_EQ(written.GetHeight(), 416u);
}

TEST(Wallpaper, UsageAndFileErrors) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"wallpaper", photo, dir.File("a.bmp")}, 2},                       // no size
        {{"wallpaper", photo, dir.File("a.gif"), "--size", "176x208"}, 2},  // bad extension
        {{"wallpaper", photo, dir.File("a.bmp"), "--size", "176by208"}, 2},
        {{"wallpaper", photo, dir.File("a.bmp"), "--size", "0x208"}, 2},
        {{"wallpaper", photo, dir.File("a.bmp"), "--size", "176x208", "--zoom", "x"}, 2},
        {{"wallpaper", photo, dir.File("a.bmp"), "--size", "176x208", "--effect", "sparkle"}, 2},
        {{"wallpaper", photo, dir.File("a.bmp"), "--size", "176x208", "--border", "9999"}, 2},
        {{"wallpaper", photo, dir.File("a.bmp"), "--size", "176x208", "--frobnicate"}, 2},
        {{"wallpaper", dir.File("missing.jpg"), dir.File("a.bmp"), "--size", "176x208"}, 1},
        {{"wallpaper", photo, dir.File("a.bmp"), "--size", "176x208", "--border", dir.File("none.gif")}, 1},
        {{"wallpaper", photo, dir.File("no/such/a.bmp"), "--size", "176x208"}, 1},
    };
    for (const auto& c : cases) {
        RunResult r = RunVexlor(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[2] << " " << (c.args.size() > 4 ? c.args[4] : "");
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_FALSE(FileExists(dir.File("a.bmp")));
    EXPECT_FALSE(FileExists(dir.File("a.gif")));
}

// Text the dialog could not write is a mistake on the command line: an empty
// text, or a face that is not installed (the font system would quietly draw
// another). Nothing is written either way.
TEST(Wallpaper, TextTheDialogCouldNotWriteIsRefused) {
    TempDir dir;
    const std::string photo = WritePhoto(dir), out = dir.File("a.png");
    const struct {
        std::vector<std::string> text;
        std::vector<std::string> said;
    } cases[] = {
        {{"--text", ""}, {"--text"}},
        {{"--text", "霓影", "--font", "No Such Face"}, {"'No Such Face'", "fc-list :lang=zh family"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"wallpaper", photo, out, "--size", "120x160"};
        args.insert(args.end(), c.text.begin(), c.text.end());
        const RunResult r = RunVexlor(args);
        EXPECT_EQ(r.code, 2) << c.text.back();
        for (const std::string& part : c.said) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        EXPECT_FALSE(FileExists(out));
    }
}

// A blue photo under an opaque 60 x 40 decoration whose every pixel differs.
// The decoration sits at the bottom left of a 101 x 80 frame; dragged 10
// right and 5 down it covers columns 10..69 and, counted from the bottom,
// rows 0..34 (its own bottom 5 rows fall out of the frame); blue elsewhere.
TEST(Wallpaper, DecorationDraggedWithTheRightButtonLandsWhereDropped) {
    TempDir dir;
    const std::string photo = dir.File("blue.bmp");
    const PixelColor blue = MakeColor(0, 0, 255);
    WriteBytes(photo, MakeBmp24(kFixtureWidth, kFixtureHeight, [&](int, int) { return blue; }));
    const auto decorationColour = [](int x, int y) {
        return MakeColor(200, static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 6));
    };
    const std::string border = dir.File("border.bmp");
    WriteBytes(border, MakeBmp24(60, 40, decorationColour));
    const std::string out = dir.File("framed.bmp");
    RunResult r = RunVexlor({"wallpaper", photo, out, "--size", "101x80", "--border", border, "--border-move", "10,5"});
    ASSERT_EQ(r.code, 0) << r.err;

    CPicture written;
    ASSERT_TRUE(written.Load(out.c_str(), kFormatBmp));
    ASSERT_EQ(written.GetWidth(), 101u);
    ASSERT_EQ(written.GetHeight(), 80u);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 101; ++x) {
            const bool covered = x >= 10 && x < 70 && y < 35;
            const PixelColor expected = covered ? decorationColour(x - 10, y + 5) : blue;
            ASSERT_EQ(written.GetPixelColor(x, y, false), expected) << "at " << x << "," << y << " from the bottom";
        }
    }
}

TEST(Wallpaper, SeveralSizesEachEqualARunOfTheirOwn) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    const std::string border = WriteBorderGifLike(dir);
    // 352x416 is larger than the photo (it is enlarged to cover the frame
    // before the effects run); noise shows whether each size starts from the
    // same random state.
    const std::vector<std::string> sizes = {"101x80", "352x416", "176x208"};
    const std::vector<std::string> steps = {"--zoom",   "90",    "--move",   "-12,7", "--effect",      "noise",
                                            "--effect", "swirl", "--border", border,  "--border-move", "5,3"};
    for (const char* ext : {"png", "bmp", "jpg"}) {
        SCOPED_TRACE(ext);
        std::vector<std::string> all = {"wallpaper", photo, dir.File(std::string("all-{size}.") + ext)};
        for (const std::string& size : sizes) all.insert(all.end(), {"--size", size});
        all.insert(all.end(), steps.begin(), steps.end());
        PictureSrand();
        RunResult r = RunVexlor(all);
        ASSERT_EQ(r.code, 0) << r.err;

        for (const std::string& size : sizes) {
            const std::string single = dir.File("one-" + size + "." + ext);
            std::vector<std::string> args = {"wallpaper", photo, single, "--size", size};
            args.insert(args.end(), steps.begin(), steps.end());
            PictureSrand();
            ASSERT_EQ(RunVexlor(args).code, 0) << size;
            const std::vector<uint8_t> expected = ReadBytes(single);
            ASSERT_FALSE(expected.empty()) << size;
            EXPECT_EQ(ReadBytes(dir.File("all-" + size + "." + ext)), expected) << size;
        }
    }
}

TEST(Wallpaper, SeveralSizesNeedTheSizeFieldInOut) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    RunResult r = RunVexlor({"wallpaper", photo, dir.File("wall.jpg"), "--size", "176x208", "--size", "240x320"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("{size}"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir.File("wall.jpg")));

    // With one size the field is filled in all the same.
    r = RunVexlor({"wallpaper", photo, dir.File("wall-{size}.png"), "--size", "176x208"});
    ASSERT_EQ(r.code, 0) << r.err;
    CPicture written;
    ASSERT_TRUE(written.Load(dir.File("wall-176x208.png").c_str(), kFormatPng));
    EXPECT_EQ(written.GetWidth(), 176u);
    EXPECT_EQ(written.GetHeight(), 208u);
}

// Every size is checked before any file is written: one that cannot be made
// is named with its reason, and nothing is written.
TEST(Wallpaper, ASizeThatCannotBeMadeIsNamedAndNothingIsWritten) {
    TempDir dir;
    const std::string thin = dir.File("thin.bmp");
    WriteBytes(thin, MakeBmp24(65535, 1, FixtureColor));
    const std::string out = dir.File("w-{size}.png");
    RunResult r = RunVexlor({"wallpaper", thin, out, "--size", "100x1", "--size", "16384x16384", "--size", "200x1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("16384x16384: 图片的长宽比过于悬殊，无法放进相框"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("100x1:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    for (const char* size : {"100x1", "16384x16384", "200x1"})
        EXPECT_FALSE(FileExists(dir.File(std::string("w-") + size + ".png"))) << size;
    // The sizes that can be made, alone, are.
    r = RunVexlor({"wallpaper", thin, out, "--size", "100x1", "--size", "200x1"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(FileExists(dir.File("w-200x1.png")));
}

// A write that fails halfway names its file and the files already written
// (each of them whole).
TEST(Wallpaper, AFailedWriteNamesItsFileAndTheOnesWritten) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    // Files may not grow past 16 KB for this run: the 24 x 24 BMP fits, the
    // 240 x 320 one does not.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const RunResult r = RunVexlor(
        {"wallpaper", photo, dir.File("w-{size}.bmp"), "--size", "24x24", "--size", "240x320", "--size", "32x32"});
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write '" + dir.File("w-240x320.bmp") + "'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("already written: '" + dir.File("w-24x24.bmp") + "'"), std::string::npos) << r.err;
    EXPECT_TRUE(FileExists(dir.File("w-24x24.bmp")));
    EXPECT_FALSE(FileExists(dir.File("w-240x320.bmp")));
    EXPECT_FALSE(FileExists(dir.File("w-32x32.bmp")));
}

TEST(Wallpaper, NoDecorationByItsListTextOrInEnglish) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    ASSERT_EQ(RunVexlor({"wallpaper", photo, dir.File("plain.bmp"), "--size", "240x320"}).code, 0);
    const std::vector<uint8_t> plain = ReadBytes(dir.File("plain.bmp"));
    for (const char* none : {"无装饰", "none"}) {
        const std::string out = dir.File(std::string("n-") + none + ".bmp");
        RunResult r = RunVexlor({"wallpaper", photo, out, "--size", "240x320", "--border", none});
        ASSERT_EQ(r.code, 0) << none << ": " << r.err;
        EXPECT_EQ(ReadBytes(out), plain) << none;
    }
}

// A style named alone is laid at each --size: drawn at 1080x2400, where no
// picture is built in, and at 240x320 the built-in one, as its list entry
// lays it. Where the drawn style is opaque the wallpaper shows its colour,
// elsewhere the photo as a run without decoration gives it.
TEST(Wallpaper, ABorderStyleByNameIsLaidAtEachSize) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    RunResult r = RunVexlor({"wallpaper", photo, dir.File("plain-{size}.bmp"), "--size", "1080x2400", "--size",
                             "240x320"});
    ASSERT_EQ(r.code, 0) << r.err;
    r = RunVexlor({"wallpaper", photo, dir.File("styled-{size}.bmp"), "--size", "1080x2400", "--size", "240x320",
                   "--border", "边框二"});
    ASSERT_EQ(r.code, 0) << r.err;

    CPicture plain, styled;
    ASSERT_TRUE(plain.Load(dir.File("plain-1080x2400.bmp").c_str(), kFormatBmp));
    ASSERT_TRUE(styled.Load(dir.File("styled-1080x2400.bmp").c_str(), kFormatBmp));
    const std::unique_ptr<CPicture> border = DrawBorderPicture(1, 1080, 2400);
    ASSERT_TRUE(border->IsValid());
    ASSERT_EQ(styled.GetWidth(), 1080u);
    ASSERT_EQ(styled.GetHeight(), 2400u);
    int wrong = 0, covered = 0;
    for (int y = 0; y < 2400; ++y)
        for (int x = 0; x < 1080; ++x) {
            const bool over = !border->IsTransparent(x, y);
            covered += over;
            PixelColor want = over ? border->GetPixelColor(x, y, false) : plain.GetPixelColor(x, y, false);
            want.reserved = 0;
            PixelColor got = styled.GetPixelColor(x, y, false);
            got.reserved = 0;
            wrong += !(got == want);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(covered, 2 * (1080 + 2400));

    // At the preset size, exactly what the list's entry lays.
    r = RunVexlor({"wallpaper", photo, dir.File("entry.bmp"), "--size", "240x320", "--border", "边框二  240×320"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("styled-240x320.bmp")), ReadBytes(dir.File("entry.bmp")));
    // The window's entry at a size of its own names the same drawing.
    r = RunVexlor({"wallpaper", photo, dir.File("named.bmp"), "--size", "1080x2400", "--border", "边框二  1080×2400"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("styled-1080x2400.bmp")), ReadBytes(dir.File("named.bmp")));
}

// Photos straight from phones: HEIC and WebP make wallpapers as JPEGs do,
// and a Display P3 photo's wallpaper is converted and says it is sRGB,
// while a photo without a profile gives a file without one.
TEST(Wallpaper, PhoneFormatsAndProfiledPhotos) {
    TempDir dir;
    CPicture photo;
    photo.Create(300, 240, 24);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 300; ++x)
            photo.SetPixelColor(x, y, MakeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90));
    CMemStream jpeg;
    ASSERT_TRUE(photo.Encode(jpeg, kFormatJpeg));
    const std::vector<uint8_t> p3 = fixtures::DisplayP3Profile();
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool tagged;
    } cases[] = {
        {"phone.heic", fixtures::EncodeHeic(photo), false},
        {"saved.webp", fixtures::EncodeWebp(photo), false},
        {"plain.jpg", jpeg.Data(), false},
        {"p3.jpg", fixtures::WithJpegProfile(jpeg.Data(), p3), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File(c.name), c.bytes);
        const std::string out = dir.File(std::string(c.name) + "-wall.jpg");
        const RunResult r = RunVexlor({"wallpaper", dir.File(c.name), out, "--size", "240x320"});
        ASSERT_EQ(r.code, 0) << r.err;
        CPicture written;
        ASSERT_TRUE(written.Load(out.c_str(), kFormatJpeg)) << written.LastError();
        EXPECT_EQ(written.GetWidth(), 240u);
        EXPECT_EQ(written.GetHeight(), 320u);
        EXPECT_EQ(written.IsSrgbTagged(), c.tagged);
    }
}
