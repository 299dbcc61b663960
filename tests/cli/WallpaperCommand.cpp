// `vexlor wallpaper`: the editor's main job without a window gives exactly
// what the editing session gives for the same sequence.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/support/CliTestSupport.h"
#include "editor/session/EditingSession.h"
#include "image/ops/Random.h"

namespace {

// A 300 x 240 photo-like pattern, written as a BMP.
std::string WritePhoto(const TempDir& dir) {
    const std::string path = dir.File("photo.bmp");
    WriteBytes(path, MakeBmp24(300, 240, [](int x, int y) {
                   return MakeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>((x * y) & 255));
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

TEST(Wallpaper, MatchesTheSessionSequence) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    const std::string out = dir.File("wall.bmp");
    RunResult r = RunVexlor({"wallpaper", photo, out, "--size", "176x208", "--zoom", "120", "--move", "-30,-20",
                             "--effect", "negative", "--effect", "镜像"});
    ASSERT_EQ(r.code, 0) << r.err;

    EditingSession s;
    s.ApplyScreenSize(176, 208);
    s.LoadPicture(photo);
    s.ApplyEffect([](CPicture& p) { p.Negative(); });
    s.ApplyEffect([](CPicture& p) { p.Mirror(); });
    s.SetZoom(120);
    s.LeftButtonDown(Point{s.m_rcFrame.left, s.m_rcFrame.top});
    s.MouseMove(Point{s.m_rcFrame.left - 30, s.m_rcFrame.top - 20});
    s.EndDrags();
    s.ComposePreview();

    CPicture written;
    ASSERT_TRUE(written.Load(out.c_str(), kFormatBmp));
    EXPECT_EQ(written.GetWidth(), 176u);
    EXPECT_EQ(written.GetHeight(), 208u);
    EXPECT_TRUE(SamePixels(*s.Preview(), written));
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
        {{"wallpaper", photo, dir.File("a.bmp")}, 2},                               // no size
        {{"wallpaper", photo, dir.File("a.gif"), "--size", "176x208"}, 2},          // bad extension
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

TEST(Wallpaper, BorderFileAndRightDrag) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    // Any picture file serves as a custom border when its content is
    // recognised (here an opaque BMP, so the whole border area is covered).
    WriteBorderGifLike(dir);
    const std::string out = dir.File("framed.bmp");
    RunResult r = RunVexlor({"wallpaper", photo, out, "--size", "101x80", "--border", dir.File("border.bmp"),
                             "--border-move", "10,5"});
    ASSERT_EQ(r.code, 0) << r.err;

    EditingSession s;
    s.ApplyScreenSize(101, 80);
    s.LoadPicture(photo);
    auto b = std::make_unique<CPicture>(dir.File("border.bmp").c_str(), kFormatGif);
    ASSERT_TRUE(b->IsValid());
    s.SetBorder(std::move(b));
    s.RightButtonDown(Point{s.m_rcFrame.left, s.m_rcFrame.top});
    s.MouseMove(Point{s.m_rcFrame.left + 10, s.m_rcFrame.top + 5});
    s.EndDrags();
    EXPECT_EQ(s.m_nBorderOffsetX, -10);
    EXPECT_EQ(s.m_nBorderOffsetY, 5);
    s.ComposePreview();
    CPicture written;
    ASSERT_TRUE(written.Load(out.c_str(), kFormatBmp));
    EXPECT_TRUE(SamePixels(*s.Preview(), written));
}

TEST(Wallpaper, SeveralSizesEachEqualARunOfTheirOwn) {
    TempDir dir;
    const std::string photo = WritePhoto(dir);
    const std::string border = WriteBorderGifLike(dir);
    // 352x416 is larger than the photo (it is enlarged to cover the frame
    // before the effects run); noise shows whether each size starts from the
    // same random state.
    const std::vector<std::string> sizes = {"101x80", "352x416", "176x208"};
    const std::vector<std::string> steps = {"--zoom", "90", "--move", "-12,7", "--effect", "noise",
                                            "--effect", "swirl", "--border", border, "--border-move", "5,3"};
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
