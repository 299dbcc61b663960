// SPDX-License-Identifier: MIT
// Both commands against input a tester would throw at them: sizes that cost
// gigabytes, extreme drags, outputs that are not files, standard input, and
// failures that must not pass for success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "cli/support/CliTestSupport.h"
#include "image/Picture.h"
#include "image/support/ExifFixtures.h"
#include "session/EditingSession.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class Hostile : public testing::Test {
protected:
    void SetUp() override {
        in = dir.File("in.bmp");
        WriteBytes(in, MakeBmp24(kFixtureWidth, kFixtureHeight, FixtureColor));
        // Small enough to sit in a pipe's buffer whole (36 KB).
        photo = dir.File("photo.bmp");
        WriteBytes(photo, MakeBmp24(120, 100, [](int x, int y) {
                       return MakeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 40);
                   }));
    }
    TempDir dir;
    std::string in;
    std::string photo;
};

// Stands in for standard input while alive: a pipe holding `bytes`.
class PipedStdin {
public:
    explicit PipedStdin(const std::vector<uint8_t>& bytes) {
        int ends[2];
        if (pipe(ends) != 0) return;
        m_saved = dup(0);
        // Small fixtures fit the pipe's buffer, so nothing has to read yet.
        if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return;
        close(ends[1]);
        dup2(ends[0], 0);
        close(ends[0]);
    }
    ~PipedStdin() {
        dup2(m_saved, 0);
        close(m_saved);
    }

private:
    int m_saved = -1;
};

TEST_F(Hostile, OutOfRangeSizesAndDragsAreUsageErrors) {
    const std::string out = dir.File("w.bmp");
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "65536x65535"},
        {"--size", "46341x46341"},
        {"--size", "2147483647x1"},
        {"--size", "16385x10"},
        {"--size", "176x208", "--move", "2147483647,-2147483648"},
        {"--size", "176x208", "--move", "1000001,0"},
        {"--size", "176x208", "--border-move", "-2147483648,0"},
        {"--size", "176x208", "--border-move", "0,-1000001"},
    };
    for (const std::vector<std::string>& options : cases) {
        std::vector<std::string> args = {"wallpaper", photo, out};
        args.insert(args.end(), options.begin(), options.end());
        RunResult r = RunVexlor(args);
        EXPECT_EQ(r.code, 2) << options[1] << ": " << r.err;
        EXPECT_FALSE(FileExists(out));
    }
}

// The longest drags allowed run through the session's arithmetic (under
// the sanitizers too) and still give a picture of exactly the asked size.
TEST_F(Hostile, LongestDragsStillExportTheAskedSize) {
    const std::string out = dir.File("w.bmp");
    RunResult r = RunVexlor({"wallpaper", photo, out, "--size", "176x208", "--move", "1000000,-1000000", "--border",
                             "边框二  176×208", "--border-move", "-1000000,1000000"});
    ASSERT_EQ(r.code, 0) << r.err;
    CPicture written;
    ASSERT_TRUE(written.Load(out.c_str(), kFormatBmp));
    EXPECT_EQ(written.GetWidth(), 176u);
    EXPECT_EQ(written.GetHeight(), 208u);
}

TEST_F(Hostile, OperationsBeyondTheLimitFailWithExitOne) {
    const std::string out = dir.File("o.bmp");
    RunResult r = RunVexlor({"apply", in, out, "resample:2147483647,1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "'resample:2147483647,1' failed: picture too large: 2147483647 x 1")) << r.err;
    EXPECT_FALSE(FileExists(out));

    // A refused argument is still only a warning.
    r = RunVexlor({"apply", in, out, "resample:0,5", "negative"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "warning: 'resample:0,5' did not apply")) << r.err;

    // Under a lowered limit an effect that would outgrow it ends the
    // command instead of writing the unchanged picture: a row of 300000
    // pixels takes 900000 bytes, the same pixels as a column 1200000 (each
    // one-pixel row is padded to 4 bytes).
    WriteBytes(in, MakeBmp24(300000, 1, FixtureColor));
    setenv("VEXLOR_MAX_PICTURE_MB", "1", 1);
    r = RunVexlor({"apply", in, dir.File("turned.bmp"), "rotate-left"});
    unsetenv("VEXLOR_MAX_PICTURE_MB");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err,
                         "'rotate-left' failed: picture too large: 1 x 300000 pixels of 24 bits "
                         "need 1200000 bytes"))
        << r.err;
    EXPECT_FALSE(FileExists(dir.File("turned.bmp")));
}

// When the preview cannot be made at the screen size (here: beyond a
// lowered memory limit), nothing is written, rather than a file of another
// size with exit status 0.
TEST_F(Hostile, ExportIsExactlyTheScreenSizeOrNothing) {
    setenv("VEXLOR_MAX_PICTURE_MB", "4", 1);
    const std::string out = dir.File("w.bmp");
    RunResult r = RunVexlor({"wallpaper", photo, out, "--size", "2000x2000"});
    EditingSession s;
    s.ApplyScreenSize(2000, 2000);
    s.LoadPicture(photo);
    const EditingSession::ExportResult result = s.ExportWallpaper(dir.File("s.bmp"), "bmp");
    unsetenv("VEXLOR_MAX_PICTURE_MB");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "2000 x 2000 pixels of 24 bits")) << r.err;
    EXPECT_FALSE(FileExists(out));
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(Contains(result.message.Text(), "picture too large")) << result.message.Text();
    EXPECT_FALSE(FileExists(dir.File("s.bmp")));
}

// A valid 65535 x 1 picture cannot be enlarged to cover any frame within the
// limit: refused at once, in so many words, instead of 8 GB and a minute.
TEST_F(Hostile, PictureTooThinForTheFrameIsRefused) {
    const std::string sliver = dir.File("sliver.bmp");
    WriteBytes(sliver, MakeBmp24(65535, 1, FixtureColor));
    RunResult r = RunVexlor({"wallpaper", sliver, dir.File("w.bmp"), "--size", "176x208"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, EditingSession::kTooThinMessage)) << r.err;
    EXPECT_FALSE(FileExists(dir.File("w.bmp")));

    EditingSession s;
    s.ApplyScreenSize(176, 208);
    s.LoadPicture(sliver);
    EXPECT_EQ(s.LoadMessage(), EditingSession::kTooThinMessage);
    EXPECT_FALSE(s.Loaded()->IsValid());
    s.LoadPicture(photo);
    EXPECT_EQ(s.LoadMessage(), "");
}

TEST_F(Hostile, OutputsThatAreNotFilesAreRefusedBeforeReading) {
    const std::string fifo = dir.File("fifo.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = dir.File("missing.bmp");
    for (const std::string command : {"apply", "wallpaper"}) {
        // The input does not even exist: the output is judged first.
        std::vector<std::string> args = {command, missing, fifo};
        if (command == "wallpaper") args.insert(args.end(), {"--size", "176x208"});
        RunResult r = RunVexlor(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(Contains(r.err, "cannot write '" + fifo + "': not a regular file")) << r.err;
    }
    const std::string longName = dir.File(std::string(256, 'n') + ".bmp");
    RunResult r = RunVexlor({"apply", in, longName});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "File name too long")) << r.err;
    r = RunVexlor({"wallpaper", photo, longName, "--size", "101x80"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "File name too long")) << r.err;
}

TEST_F(Hostile, DashReadsStandardInputByContent) {
    const std::vector<uint8_t> bytes = MakeBmp24(kFixtureWidth, kFixtureHeight, FixtureColor);
    {
        PipedStdin input(bytes);
        RunResult r = RunVexlor({"apply", "-", dir.File("from-pipe.bmp")});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    CPicture expected, actual;
    MakeFixturePicture(expected);
    ASSERT_TRUE(actual.Load(dir.File("from-pipe.bmp").c_str(), kFormatBmp));
    EXPECT_TRUE(SamePixels(expected, actual));
    {
        PipedStdin input(ReadBytes(photo));
        RunResult r = RunVexlor({"wallpaper", "-", dir.File("wall.jpg"), "--size", "101x80"});
        EXPECT_EQ(r.code, 0) << r.err;
    }
}

// Runs the command line in a child process that reads `fifo`, written here
// with `bytes` once: the child's exit code, or -1 when it had to be stopped
// (it waited for the pipe a second time, say).
int RunReadingFifo(const std::vector<std::string>& args, const std::string& fifo, const std::vector<uint8_t>& bytes) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        _exit(RunVexlor(args).code);
    }
    int fd = -1;
    for (int i = 0; i < 2000 && fd < 0; ++i) {
        fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd >= 0) {
        fcntl(fd, F_SETFL, 0);
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A turned camera JPEG through a named pipe: read once (a second open would
// wait for ever), and turned by the orientation its bytes record.
TEST_F(Hostile, NamedPipeInputIsReadOnceAndItsOrientationKept) {
    const std::string camera = dir.File("camera.jpg");
    exiftest::WriteCameraJpeg(camera, 6);
    const std::vector<uint8_t> bytes = ReadBytes(camera);
    const std::string fifo = dir.File("photo-pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const std::string upright = dir.File("upright.bmp");
    ASSERT_EQ(RunReadingFifo({"apply", fifo, upright, "auto-orient"}, fifo, bytes), 0);
    CPicture picture;
    ASSERT_TRUE(picture.Load(upright.c_str(), kFormatBmp));
    EXPECT_TRUE(exiftest::ShowsUpright(picture));

    const std::string fromFile = dir.File("file.bmp"), fromPipe = dir.File("pipe.bmp");
    ASSERT_EQ(RunVexlor({"wallpaper", camera, fromFile, "--size", "101x80"}).code, 0);
    ASSERT_EQ(RunReadingFifo({"wallpaper", fifo, fromPipe, "--size", "101x80"}, fifo, bytes), 0);
    EXPECT_EQ(ReadBytes(fromPipe), ReadBytes(fromFile));
}

// The orientation is the JPEG's own, whatever the name or the source:
// standard input, or a file named .png, .bmp or with no picture ending.
TEST_F(Hostile, OrientationComesFromTheBytesNotTheName) {
    const std::string camera = dir.File("camera.jpg");
    exiftest::WriteCameraJpeg(camera, 8);
    const std::vector<uint8_t> bytes = ReadBytes(camera);
    {
        PipedStdin input(bytes);
        ASSERT_EQ(RunVexlor({"apply", "-", dir.File("stdin.bmp"), "auto-orient"}).code, 0);
    }
    CPicture picture;
    ASSERT_TRUE(picture.Load(dir.File("stdin.bmp").c_str(), kFormatBmp));
    EXPECT_TRUE(exiftest::ShowsUpright(picture));

    const std::string expected = dir.File("wall-jpg.bmp");
    ASSERT_EQ(RunVexlor({"wallpaper", camera, expected, "--size", "176x208"}).code, 0);
    for (const char* name : {"camera.png", "camera.bmp", "camera"}) {
        WriteBytes(dir.File(name), bytes);
        const std::string out = dir.File(std::string("wall-") + name + ".bmp");
        ASSERT_EQ(RunVexlor({"wallpaper", dir.File(name), out, "--size", "176x208"}).code, 0) << name;
        EXPECT_EQ(ReadBytes(out), ReadBytes(expected)) << name;
    }
    {
        PipedStdin input(bytes);
        ASSERT_EQ(RunVexlor({"wallpaper", "-", dir.File("wall-stdin.bmp"), "--size", "176x208"}).code, 0);
    }
    EXPECT_EQ(ReadBytes(dir.File("wall-stdin.bmp")), ReadBytes(expected));
}

// No format begins with zeros: standard input full of them is refused after
// its first bytes, not read to the end (or to the picture limit), and so is
// a device.
TEST_F(Hostile, ZerosAreRefusedAfterTheirFirstBytes) {
    signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int saved = dup(0);
    dup2(ends[0], 0);
    close(ends[0]);
    std::atomic<size_t> sent{0};
    std::thread writer([&] {
        const std::vector<uint8_t> zeros(1 << 16);
        for (int i = 0; i < 1024; ++i) {  // 64 MB at most
            const ssize_t n = write(ends[1], zeros.data(), zeros.size());
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(ends[1]);
    });
    const RunResult r = RunVexlor({"apply", "-", dir.File("zeros.png")});
    dup2(saved, 0);  // the read end closes: the writer stops
    close(saved);
    writer.join();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "Unknown or wrong format")) << r.err;
    EXPECT_LT(sent.load(), size_t{1} << 20);

    const RunResult device = RunVexlor({"wallpaper", "/dev/zero", dir.File("zeros.bmp"), "--size", "101x80"});
    EXPECT_EQ(device.code, 1);
    EXPECT_TRUE(Contains(device.err, "Unknown or wrong format")) << device.err;
    EXPECT_FALSE(FileExists(dir.File("zeros.png")));
    EXPECT_FALSE(FileExists(dir.File("zeros.bmp")));
}

// Built-in decorations come from the program's own bytes: a temporary
// folder that cannot be had no longer stands in the way.
TEST_F(Hostile, BuiltInDecorationNeedsNoTemporaryFolder) {
    const std::string blocker = dir.File("blocker");
    WriteBytes(blocker, {'x'});
    setenv("XDG_RUNTIME_DIR", blocker.c_str(), 1);
    setenv("TMPDIR", blocker.c_str(), 1);
    RunResult r =
        RunVexlor({"wallpaper", photo, dir.File("w.bmp"), "--size", "240x320", "--border", "边框三  240×320"});
    unsetenv("TMPDIR");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
