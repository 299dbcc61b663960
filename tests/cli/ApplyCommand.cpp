// SPDX-License-Identifier: MIT
// `vexlor apply` end to end: files in a temporary folder, run through
// RunCommandLine, results read back with the picture library.
#include "cli/ApplyCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include "cli/support/CliTestSupport.h"
#include "image/Picture.h"
#include "image/effects/EffectRegistry.h"
#include "image/support/ExifFixtures.h"

namespace {

// Runs the command line on small files in a temporary folder and checks exit code, messages and
// output pictures. The usual pattern is to run a command on the fixture picture written by SetUp,
// make the same calls on an in-memory copy through Expect, load the output and compare pixels.
// Failure tests also check that no output appears or that an existing file is kept. The exit codes
// expected are 0 for success, 1 for files that cannot be read or written, and 2 for wrong usage.
class Apply : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.Path().empty());
        in = dir.File("in.bmp");
        WriteBytes(in, MakeBmp24(kFixtureWidth, kFixtureHeight, FixtureColor));
    }

    // The fixture with `steps` applied in memory: what the output must hold.
    template <typename Steps>
    void Expect(CPicture& expected, Steps steps) {
        // Starts from the in-memory fixture rather than the file, so the expected picture owes
        // nothing to the command under test.
        MakeFixturePicture(expected);
        steps(expected);
    }

    static void LoadOutput(const std::string& path, CPicture& picture) {
        // A failed ASSERT leaves only this function, which must return void for it; the calling
        // test goes on with the picture as it is.
        ASSERT_TRUE(picture.Load(path.c_str(), 0)) << path << ": " << picture.LastError();
    }

    TempDir dir;
    std::string in;
};

TEST_F(Apply, WithoutOperationsConvertsThePicture) {
    const std::string out = dir.File("copy.bmp");
    RunResult r = RunVexlor({"apply", in, out});
    // Fatal, since without a successful run there is no output to load; the error text is added to
    // the failure message.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    CPicture expected, actual;
    MakeFixturePicture(expected);
    LoadOutput(out, actual);
    EXPECT_TRUE(SamePixels(expected, actual));
}

TEST_F(Apply, RunsOperationsInTheOrderGiven) {
    // A quarter turn before a crop keeps other pixels than the reverse order.
    const std::string a = dir.File("a.bmp"), b = dir.File("b.bmp");
    // Here the crop works on the turned picture, 5 x 6, and in the next run on the original, 6 x
    // 5. The crop's numbers fit inside both, so neither order is refused.
    ASSERT_EQ(RunVexlor({"apply", in, a, "rotate-left", "crop:0,1,4,3"}).code, 0);
    ASSERT_EQ(RunVexlor({"apply", in, b, "crop:0,1,4,3", "rotate-left"}).code, 0);
    CPicture expectA, expectB, gotA, gotB;
    Expect(expectA, [](CPicture& p) {
        p.RotateLeft();
        p.Crop(0, 1, 4, 3);
    });
    Expect(expectB, [](CPicture& p) {
        p.Crop(0, 1, 4, 3);
        p.RotateLeft();
    });
    LoadOutput(a, gotA);
    LoadOutput(b, gotB);
    EXPECT_TRUE(SamePixels(expectA, gotA));
    EXPECT_TRUE(SamePixels(expectB, gotB));
    // If both orders gave equal pixels, the two checks above would pass even for a command that
    // ignored the order.
    EXPECT_FALSE(SamePixels(gotA, gotB));
}

TEST_F(Apply, ParametricOperationsMakeTheirCalls) {
    // The 3 x 3 kernel of the filter case below, which spells out the same nine numbers in its
    // argument.
    const int32_t kernel[9] = {0, 1, 0, 1, -4, 1, 0, 1, 0};
    struct Case {
        std::vector<std::string> ops;
        std::function<void(CPicture&)> steps;
    };
    // Each case pairs the arguments with the picture calls they must amount to. Leaving out the
    // resample mode means nearest, and 2 means bicubic. The filter's 11 numbers are nine for the
    // kernel, then divisor 1 and offset 128, so the kernel's side is 3. The fractions 3.5 and 0.5
    // are exact as floats, so parsing cannot round them differently.
    const Case cases[] = {
        {{"resample:9,4"}, [](CPicture& p) { p.Resample(9, 4, ResampleMode::kNearest); }},
        {{"resample:3,7,2"}, [](CPicture& p) { p.Resample(3, 7, ResampleMode::kBicubic); }},
        {{"filter:0,1,0,1,-4,1,0,1,0,1,128"}, [&](CPicture& p) { p.Filter(kernel, 3, 1, 128); }},
        {{"light:-35,40"}, [](CPicture& p) { p.Light(-35, 40); }},
        {{"circle:2,0,3.5"}, [](CPicture& p) { p.CircleTransform(CircleKind::kSwirl, 0, 3.5f); }},
        {{"grayscale", "huepalette:0.5"},
         [](CPicture& p) {
             p.GrayScale();
             p.HuePalette(0.5f);
         }},
        {{"mirror", "flip", "negative"},
         [](CPicture& p) {
             p.Mirror();
             p.Flip();
             p.Negative();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops.front());
        // Every case writes over the same file, so the exit code is checked before the output is
        // loaded; otherwise the picture of the previous case could be compared.
        const std::string out = dir.File("p.bmp");
        std::vector<std::string> args = {"apply", in, out};
        args.insert(args.end(), c.ops.begin(), c.ops.end());
        RunResult r = RunVexlor(args);
        ASSERT_EQ(r.code, 0) << r.err;
        CPicture expected, actual;
        Expect(expected, c.steps);
        LoadOutput(out, actual);
        EXPECT_TRUE(SamePixels(expected, actual));
    }
}

TEST_F(Apply, ChineseCaptionsAreAliasesOfTheNames) {
    // A sample of the registry; names and captions are both taken from the entry found, so the
    // test does not repeat the Chinese text.
    for (const char* name : {"emboss", "pseudocolor", "swirl", "contrast-down"}) {
        const EffectEntry* e = FindEffectByName(name);
        ASSERT_NE(e, nullptr);
        const std::string byName = dir.File("n.bmp"), byCaption = dir.File("c.bmp");
        ASSERT_EQ(RunVexlor({"apply", in, byName, e->name}).code, 0);
        ASSERT_EQ(RunVexlor({"apply", in, byCaption, e->caption}).code, 0);
        CPicture a, b;
        LoadOutput(byName, a);
        LoadOutput(byCaption, b);
        EXPECT_TRUE(SamePixels(a, b)) << name;
        // Two outputs also match if neither run did anything, so the effect must be seen to change
        // the fixture.
        CPicture original;
        MakeFixturePicture(original);
        EXPECT_FALSE(SamePixels(original, a)) << name << " changed nothing";
    }
}

TEST_F(Apply, AnOperationThatRefusesItsArgumentsLeavesThePictureAndTheRestRuns) {
    const std::string out = dir.File("o.bmp");
    // The crop encloses no area and the resample asks for width 0, so both are refused. Each is
    // reported on the error stream, yet the exit code stays 0 and the mirror after them still has
    // to show in the output.
    RunResult r = RunVexlor({"apply", in, out, "crop:3,3,3,3", "resample:0,5", "mirror"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("'crop:3,3,3,3' did not apply"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'resample:0,5' did not apply"), std::string::npos) << r.err;
    CPicture expected, actual;
    Expect(expected, [](CPicture& p) { p.Mirror(); });
    LoadOutput(out, actual);
    EXPECT_TRUE(SamePixels(expected, actual));
}

TEST_F(Apply, MixTakesThePictureFromItsFile) {
    // Mode 9 with an opaque source lays the source's pixels over the picture,
    // from offset (DX, DY) of the source on.
    const std::string other = dir.File("other pic.bmp");
    auto otherColor = [](int x, int y) {
        return MakeColor(static_cast<uint8_t>(200 - 30 * y), static_cast<uint8_t>(17 * x), 99);
    };
    WriteBytes(other, MakeBmp24(4, 3, otherColor));
    const std::string out = dir.File("mixed.bmp");
    // The space in the file name shows that the path is taken whole out of the operation's
    // argument.
    RunResult r = RunVexlor({"apply", in, out, "mix:" + other + ",9,1,0"});
    ASSERT_EQ(r.code, 0) << r.err;
    CPicture actual;
    LoadOutput(out, actual);
    for (int y = 0; y < kFixtureHeight; ++y) {
        for (int x = 0; x < kFixtureWidth; ++x) {
            // With offset (1, 0) the 4 x 3 source has columns 1 to 3 left to lay down, so it
            // covers x < 3 and y < 3. Pixel (2, 0) takes source pixel (3, 0), while (3, 0) keeps
            // the fixture's colour.
            PixelColor want = (x < 3 && y < 3) ? otherColor(x + 1, y) : FixtureColor(x, y);
            PixelColor got = actual.GetPixelColor(x, y, false);
            EXPECT_TRUE(want.blue == got.blue && want.green == got.green && want.red == got.red)
                << "(" << x << ", " << y << ")";
        }
    }

    const std::string missing = dir.File("nowhere.bmp");
    // A mix file that cannot be opened stops the run with 1 and no output, unlike an operation
    // that merely refuses its arguments.
    r = RunVexlor({"apply", in, dir.File("m2.bmp"), "mix:" + missing + ",9,0,0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot open the picture to mix '" + missing + "'"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir.File("m2.bmp")));
}

TEST_F(Apply, KeepsTheStoredOrientationUnlessAskedToTurnUpright) {
    const std::string photo = dir.File("camera.jpg");
    // EXIF orientation 6 means the stored picture needs a quarter turn clockwise to stand upright.
    exiftest::WriteCameraJpeg(photo, 6);
    const std::string kept = dir.File("kept.bmp"), upright = dir.File("upright.bmp"), twice = dir.File("twice.bmp");
    ASSERT_EQ(RunVexlor({"apply", photo, kept}).code, 0);
    ASSERT_EQ(RunVexlor({"apply", photo, upright, "auto-orient"}).code, 0);
    // The orientation is used up by the first auto-orient.
    ASSERT_EQ(RunVexlor({"apply", photo, twice, "auto-orient", "auto-orient"}).code, 0);
    CPicture a, b, c;
    LoadOutput(kept, a);
    LoadOutput(upright, b);
    LoadOutput(twice, c);
    // Still lying on its side, the stored picture is as wide as the upright one is high.
    EXPECT_EQ(a.GetWidth(), static_cast<uint32_t>(exiftest::kUprightHeight));
    EXPECT_TRUE(exiftest::ShowsUpright(b));
    EXPECT_TRUE(exiftest::ShowsUpright(c));
    // A picture without EXIF data is left as it is.
    const std::string same = dir.File("same.bmp");
    ASSERT_EQ(RunVexlor({"apply", in, same, "auto-orient"}).code, 0);
    CPicture expected, actual;
    MakeFixturePicture(expected);
    LoadOutput(same, actual);
    EXPECT_TRUE(SamePixels(expected, actual));
}

TEST_F(Apply, WritesJpegForJpgAndJpegInAnyCase) {
    for (const char* name : {"w.jpg", "w.JPEG"}) {
        const std::string out = dir.File(name);
        RunResult r = RunVexlor({"apply", in, out, "soften"});
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<uint8_t> bytes = ReadBytes(out);
        // Guards the two index reads below, which look for FF D8, the marker that starts a JPEG
        // file.
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
        CPicture back;
        LoadOutput(out, back);
        // Only the size is compared, because JPEG does not keep pixels exactly.
        EXPECT_EQ(back.GetWidth(), 6u);
        EXPECT_EQ(back.GetHeight(), 5u);
    }
}

TEST_F(Apply, UsageErrorsExitWithTwoAndTouchNoFile) {
    const std::string out = dir.File("never.bmp");
    const std::string missingIn = dir.File("missing.bmp");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // A missing input shows that operations are checked before anything is read.
    const Case cases[] = {
        {{"apply", missingIn, out, "blur"}, "unknown operation 'blur'"},
        {{"apply", in, out, "emboss", "crop:1,2"}, "crop takes 4 numbers"},
        {{"apply", in, out, "resample:10,ten"}, "'ten' is not a whole number"},
        {{"apply", in, out, "light:99999999999,0"}, "is not a whole number"},
        {{"apply", in, dir.File("never.gif")}, "must end in .bmp, .jpg, .jpeg or .png"},
        {{"apply", in, dir.File("never")}, "must end in .bmp, .jpg, .jpeg or .png"},
        {{"apply", in}, "apply needs an input and an output file"},
        {{"apply"}, "apply needs an input and an output file"},
        {{"paint", in, out}, "unknown command 'paint'"},
        {{}, "no command given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RunResult r = RunVexlor(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The empty check must come first, as one case has no arguments at all. Once the apply
        // command is recognised its messages carry its name; before that they carry only the
        // program's.
        const bool apply = !c.args.empty() && c.args[0] == "apply";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the prefix.
        EXPECT_EQ(r.err.rfind(apply ? "vexlor apply: " : "vexlor: ", 0), 0u) << r.err;
        const std::string tryHelp = "\nTry 'vexlor --help'.\n";
        // The size test comes first so that the unsigned subtraction cannot wrap round on a short
        // message.
        EXPECT_TRUE(r.err.size() > tryHelp.size() && r.err.substr(r.err.size() - tryHelp.size()) == tryHelp) << r.err;
        EXPECT_EQ(r.out, "");
        // Checked after every case, so a file left behind by any of them is noticed.
        EXPECT_FALSE(FileExists(out));
        EXPECT_FALSE(FileExists(dir.File("never.gif")));
        EXPECT_FALSE(FileExists(dir.File("never")));
    }
}

TEST_F(Apply, UnreadableInputExitsWithOneAndSaysWhy) {
    const std::string text = dir.File("notes.bmp");
    // The name ends in .bmp but the six bytes are plain text, so the failure has to come from the
    // content.
    WriteBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'});
    struct Case {
        std::string input;
        std::string message;
    };
    // Three different reasons must reach the user: the system's for a missing file, the decoder's
    // for unknown content, and the system's for a folder.
    const Case cases[] = {
        {dir.File("absent.bmp"), "cannot open '" + dir.File("absent.bmp") + "': No such file or directory"},
        {text, "cannot open '" + text + "': Decode: Unknown or wrong format"},
        {dir.Path(), "cannot open '" + dir.Path() + "': Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string out = dir.File("o.bmp");
        RunResult r = RunVexlor({"apply", c.input, out, "emboss"});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(FileExists(out));
    }
}

TEST_F(Apply, UnwritableOutputExitsWithOne) {
    const std::string folderNamedLikeAFile = dir.File("taken.bmp");
    // A folder already holds the output's name, so no file can be put there.
    ASSERT_EQ(::mkdir(folderNamedLikeAFile.c_str(), 0755), 0);
    // Neither case depends on file permissions, so both fail for a privileged user too. The first
    // also shows that missing folders are not created.
    const std::string cases[] = {dir.File("no/such/folder/out.bmp"), folderNamedLikeAFile};
    for (const std::string& out : cases) {
        SCOPED_TRACE(out);
        RunResult r = RunVexlor({"apply", in, out});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("vexlor apply: cannot write '" + out + "'"), std::string::npos) << r.err;
    }
}

TEST_F(Apply, RefusedJpegExitsWithOneAndLeavesTheOutputAlone) {
    // A palette picture that is not the grey ramp cannot be written as JPEG:
    // one read from an 8-bit file, one made by the pseudo-colour effect.
    const std::string palette = dir.File("palette.bmp");
    std::vector<PixelColor> colours = {MakeColor(255, 0, 0), MakeColor(0, 0, 255), MakeColor(10, 200, 30)};
    // The index (x + y) % 3 runs through 0, 1 and 2, so all three palette colours appear in the
    // picture.
    WriteBytes(palette, MakeBmp8(5, 3, colours, [](int x, int y) { return static_cast<uint8_t>((x + y) % 3); }));
    const std::string existing = dir.File("keep.jpg");
    // Not a picture at all, just bytes that are easy to recognise if the refused write leaves them
    // alone.
    const std::vector<uint8_t> before = {'o', 'l', 'd'};
    struct Case {
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {{"apply", palette, dir.File("new.jpg")}},
        {{"apply", in, dir.File("new.jpg"), "pseudocolor"}},
        {{"apply", in, existing, "伪彩"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Written afresh for each case, so that damage done by one cannot show up in the next.
        WriteBytes(existing, before);
        RunResult r = RunVexlor(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("JPEG can save only RGB or GreyScale images"), std::string::npos) << r.err;
        EXPECT_FALSE(FileExists(dir.File("new.jpg")));
        // Compares the whole content: a write that emptied the file before JPEG refused the
        // picture would fail here.
        EXPECT_EQ(ReadBytes(existing), before);
    }
    // The same pictures are fine as BMP.
    EXPECT_EQ(RunVexlor({"apply", in, dir.File("ok.bmp"), "pseudocolor"}).code, 0);
}

TEST(CommandLine, HelpListsCommandsAndEveryOperation) {
    // Help that was asked for is a success: it goes to the normal output with exit code 0, where
    // the usage errors above give 2.
    for (const char* flag : {"--help", "-h"}) {
        RunResult r = RunVexlor({flag});
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("vexlor apply IN OUT [OP ...]"), std::string::npos);
        EXPECT_NE(r.out.find("--version"), std::string::npos);
        for (const EffectEntry& e : AllEffects()) {
            // The two spaces before and the one after keep a name from being found inside a longer
            // one.
            EXPECT_NE(r.out.find(std::string("  ") + e.name + " "), std::string::npos) << e.name;
            EXPECT_NE(r.out.find(e.caption), std::string::npos) << e.name;
        }
        // Operations with parameters are looked for by their full written form, so a change to a
        // parameter list has to be made here as well.
        for (const char* form :
             {"crop:L,T,R,B", "resample:W,H[,MODE]", "filter:K1,...,Kn,DIV,OFF", "noise:LEVEL", "light:B,C",
              "circle:TYPE,RMAX,KOEFF", "huepalette:C", "mix:FILE,MODE,DX,DY[,ALPHA]"}) {
            EXPECT_NE(r.out.find(form), std::string::npos) << form;
        }
    }
}

// The pattern must match the whole output, so line order, line ends and any extra text count. The
// closing group is optional, which lets the Qt line be absent; lcms2 is expected with a version of
// two numbers where the others have three.
TEST(CommandLine, VersionPrintsTheProgramVersion) {
    RunResult r = RunVexlor({"--version"});
    EXPECT_EQ(r.code, 0);
    // The program, then the libraries that code its files, then Qt and the
    // programs that link it.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("vexlor [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                   "libjpeg-turbo [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                   "libpng [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                   "libheif [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                   "libwebp [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                   "lcms2 [0-9]+\\.[0-9]+\n"
                                                   "(Qt 6\\.[0-9]+\\.[0-9]+ \\((vexlor and )?vexlor-editor\\)\n)?")))
        << r.out;
    EXPECT_EQ(r.err, "");
}

}  // namespace
