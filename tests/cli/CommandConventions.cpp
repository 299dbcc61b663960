// SPDX-License-Identifier: MIT
// The command-line conventions both commands share: "--name=value",
// "--" ending the options, messages that start with the command's name and
// a usage error's closing line, --border list and --version.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/OptionSyntax.h"
#include "cli/support/CliTestSupport.h"

namespace {

using Words = std::vector<std::string>;

bool EndsWithTryHelp(const std::string& err) {
    const std::string line = "\nTry 'vexlor --help'.\n";
    return err.size() > line.size() && err.compare(err.size() - line.size(), line.size(), line) == 0;
}

}  // namespace

TEST(CommandWords, SplitsValuesAndEndsOptionsAtDoubleDash) {
    const struct {
        Words args;
        Words options;
        Words operands;
    } cases[] = {
        {{"--size=240x320", "in", "out"}, {"--size", "240x320", "in", "out"}, {}},
        {{"--size", "240x320"}, {"--size", "240x320"}, {}},
        // A value may itself hold "=" or look like an option.
        {{"--text=a=b"}, {"--text", "a=b"}, {}},
        {{"--text", "--size=1x1"}, {"--text", "--size=1x1"}, {}},
        {{"--text", "--"}, {"--text", "--"}, {}},
        {{"--size="}, {"--size", ""}, {}},
        // A flag with "=" is left whole for the command to refuse.
        {{"--italic=yes"}, {"--italic=yes"}, {}},
        {{"in", "--", "--size=1x1", "-"}, {"in"}, {"--size=1x1", "-"}},
        {{"--", "--"}, {}, {"--"}},
        {{"-"}, {"-"}, {}},
    };
    for (const auto& c : cases) {
        const CommandWords words = SplitCommandWords(c.args, {"--size", "--text"});
        EXPECT_EQ(words.options, c.options) << ::testing::PrintToString(c.args);
        EXPECT_EQ(words.operands, c.operands) << ::testing::PrintToString(c.args);
    }
}

// Each spelling writes the same file as the plain one.
TEST(CommandConventions, EqualsAndDoubleDashSpellTheSameCommand) {
    TempDir dir;
    const std::string photo = dir.File("-photo.bmp");
    WriteBytes(photo, MakeBmp24(kFixtureWidth, kFixtureHeight, FixtureColor));
    const std::string plainOut = dir.File("plain.bmp");
    ASSERT_EQ(RunVexlor({"wallpaper", photo, plainOut, "--size", "6x5", "--zoom", "200", "--move", "-3,-2"}).code, 0);
    const std::vector<uint8_t> plain = ReadBytes(plainOut);
    ASSERT_FALSE(plain.empty());

    const std::string out = dir.File("-out.bmp");
    const Words spellings[] = {
        {"wallpaper", photo, out, "--size=6x5", "--zoom=200", "--move=-3,-2"},
        {"wallpaper", "--size", "6x5", "--zoom=200", "--move", "-3,-2", "--", photo, out},
        {"wallpaper", "--size=6x5", "--zoom", "200", "--move=-3,-2", photo, "--", out},
    };
    for (const Words& args : spellings) {
        SCOPED_TRACE(::testing::PrintToString(args));
        std::remove(out.c_str());
        RunResult r = RunVexlor(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(ReadBytes(out), plain);
    }

    const std::string applyOut = dir.File("-apply.bmp");
    ASSERT_EQ(RunVexlor({"apply", "--", photo, applyOut, "negative"}).code, 0);
    ASSERT_EQ(RunVexlor({"apply", photo, plainOut, "negative"}).code, 0);
    EXPECT_EQ(ReadBytes(applyOut), ReadBytes(plainOut));
}

// Every message starts with the command's name; a usage error (status 2)
// ends with the one line that points to the help, other failures name the
// file.
TEST(CommandConventions, MessagesStartWithTheCommandAndUsageErrorsPointToHelp) {
    TempDir dir;
    const std::string photo = dir.File("photo.bmp");
    WriteBytes(photo, MakeBmp24(kFixtureWidth, kFixtureHeight, FixtureColor));
    const std::string missing = dir.File("missing.bmp");
    const std::string out = dir.File("out.bmp");
    const struct {
        Words args;
        int code;
        std::string start;
        std::string names;  // a file the message must name, if any
    } cases[] = {
        {{"apply", photo, out, "blur"}, 2, "vexlor apply: ", ""},
        {{"apply", photo}, 2, "vexlor apply: ", ""},
        {{"apply", photo, dir.File("out.gif")}, 2, "vexlor apply: ", dir.File("out.gif")},
        {{"apply", missing, out}, 1, "vexlor apply: ", missing},
        {{"apply", photo, dir.File("no/such/out.bmp")}, 1, "vexlor apply: ", dir.File("no/such/out.bmp")},
        {{"apply", photo, out, "resample:2147483647,1"}, 1, "vexlor apply: ", photo},
        {{"wallpaper", photo, out}, 2, "vexlor wallpaper: ", ""},
        {{"wallpaper", photo, out, "--size=0x5"}, 2, "vexlor wallpaper: ", ""},
        {{"wallpaper", photo, out, "--size", "6x5", "--italic=yes"}, 2, "vexlor wallpaper: ", ""},
        {{"wallpaper", photo, out, "--size", "6x5", "--border", "99999"}, 2, "vexlor wallpaper: ", ""},
        {{"wallpaper", missing, out, "--size", "6x5"}, 1, "vexlor wallpaper: ", missing},
        {{"wallpaper", photo, dir.File("no/such/out.bmp"), "--size", "6x5"},
         1,
         "vexlor wallpaper: ",
         dir.File("no/such/out.bmp")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        RunResult r = RunVexlor(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.err.rfind(c.start, 0), 0u) << r.err;
        EXPECT_EQ(EndsWithTryHelp(r.err), c.code == 2) << r.err;
        if (!c.names.empty()) {
            EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
        }
        // No internal constant's name stands in for a reason.
        EXPECT_EQ(r.err.find("PICTURE_MAX_MEMORY"), std::string::npos) << r.err;
        EXPECT_FALSE(FileExists(out));
    }
}

TEST(CommandConventions, BorderListPrintsTheEntriesBorderTakes) {
    RunResult r = RunVexlor({"wallpaper", "--border", "list"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("无装饰\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n边框二  176×208\n"), std::string::npos) << r.out;
    // A GIF of one's own is given as its file, not by this entry.
    EXPECT_EQ(r.out.find("自定义框饰"), std::string::npos) << r.out;
}

TEST(CommandConventions, VersionSaysWhichProgramsLinkQt) {
    RunResult r = RunVexlor({"--version"});
    ASSERT_EQ(r.code, 0);
#if defined(VEXLOR_HAVE_TEXT)
    EXPECT_NE(r.out.find(" (vexlor and vexlor-editor)\n"), std::string::npos) << r.out;
#endif
    EXPECT_NE(r.out.find("libjpeg-turbo "), std::string::npos) << r.out;
}

TEST(CommandConventions, QuietLeavesOutWarningsOnly) {
    TempDir dir;
    const std::string photo = dir.File("photo.bmp");
    WriteBytes(photo, MakeBmp24(kFixtureWidth, kFixtureHeight, FixtureColor));
    const std::string out = dir.File("out.bmp");
    const struct {
        Words args;
        int code;
        bool warned;
    } cases[] = {
        {{"apply", photo, out, "crop:3,3,3,3"}, 0, true},
        {{"apply", "-q", photo, out, "crop:3,3,3,3"}, 0, false},
        {{"apply", photo, out, "crop:3,3,3,3", "--quiet"}, 0, false},
        // Errors are never quiet.
        {{"apply", "-q", dir.File("missing.bmp"), out}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        RunResult r = RunVexlor(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.err.find("vexlor apply: warning: ") != std::string::npos, c.warned) << r.err;
        EXPECT_EQ(r.err.empty(), c.code == 0 && !c.warned) << r.err;
    }
}

// OUT - writes the bytes the same command writes into a file of that
// format; without a format it is a usage error, as is a format for a file
// and, for wallpaper, more than one size.
TEST(CommandConventions, DashWritesStandardOutputInTheFormatGiven) {
    TempDir dir;
    const std::string photo = dir.File("photo.bmp");
    WriteBytes(photo, MakeBmp24(kFixtureWidth, kFixtureHeight, FixtureColor));
    for (const char* format : {"jpg", "bmp", "png"}) {
        SCOPED_TRACE(format);
        const std::string file = dir.File(std::string("out.") + format);
        const struct {
            Words toFile, toStandardOutput;
        } cases[] = {
            {{"apply", photo, file, "negative"}, {"apply", photo, "-", "negative", std::string("--format=") + format}},
            {{"wallpaper", photo, file, "--size", "6x5", "--effect", "negative"},
             {"wallpaper", photo, "-", "--size=6x5", "--effect", "negative", "--format", format}},
        };
        for (const auto& c : cases) {
            ASSERT_EQ(RunVexlor(c.toFile).code, 0);
            RunResult r = RunVexlor(c.toStandardOutput);
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(std::vector<uint8_t>(r.out.begin(), r.out.end()), ReadBytes(file)) << c.toFile[0];
        }
    }
    const std::string named = dir.File("named.bmp");
    const Words usage[] = {
        {"apply", photo, "-"},
        {"apply", photo, "-", "--format", "gif"},
        {"apply", photo, "-", "--format"},
        {"apply", photo, named, "--format", "png"},
        {"wallpaper", photo, "-", "--size", "6x5"},
        {"wallpaper", photo, "-", "--size", "6x5", "--size", "4x4", "--format", "png"},
        {"wallpaper", photo, named, "--size", "6x5", "--format", "png"},
    };
    for (const Words& args : usage) {
        SCOPED_TRACE(::testing::PrintToString(args));
        RunResult r = RunVexlor(args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(EndsWithTryHelp(r.err)) << r.err;
    }
    EXPECT_FALSE(FileExists(named));
}

// A link to standard output's device is not a picture file: refused before
// IN is read (here IN does not even exist), so nothing half-made is sent.
TEST(CommandConventions, LinkToStandardOutputIsRefusedBeforeAnyWork) {
    // Standard output redirected into a file would be that file, and taken.
    struct stat st {};
    if (::fstat(1, &st) == 0 && S_ISREG(st.st_mode)) GTEST_SKIP() << "standard output is a regular file";
    TempDir dir;
    const std::string link = dir.File("out.png");
    ASSERT_EQ(::symlink("/dev/stdout", link.c_str()), 0);
    const std::string missing = dir.File("missing.bmp");
    for (const Words& args : {Words{"apply", missing, link}, Words{"wallpaper", missing, link, "--size", "6x5"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        RunResult r = RunVexlor(args);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("cannot write '" + link + "'"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(missing), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}
