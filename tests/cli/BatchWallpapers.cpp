// SPDX-License-Identifier: MIT
// `vexlor wallpaper IN... --out PATTERN`: every file the one a lone run
// writes, whatever the workers, the failures among the inputs or the slices.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/BatchWallpapers.h"
#include "cli/support/CliTestSupport.h"
#include "image/ops/Random.h"

namespace {

// `count` photo-like 90 x 70 BMPs, each its own pattern, in `folder`
// (made), named p1.bmp, p2.bmp, ...
std::vector<std::string> WritePhotos(const std::string& folder, int count) {
    ::mkdir(folder.c_str(), 0755);
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
        const std::string path = folder + "/p" + std::to_string(i) + ".bmp";
        WriteBytes(path, MakeBmp24(90, 70, [i](int x, int y) {
                       return MakeColor(static_cast<uint8_t>(x * 3 + i * 40), static_cast<uint8_t>(y * 3),
                                        static_cast<uint8_t>((x * y + i * 17) & 255));
                   }));
        paths.push_back(path);
    }
    return paths;
}

// The names in `folder`, sorted.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Each file of the batch is byte for byte the file a lone run of its photo
// and size writes: a preset size and one framed at the photo's detail, with
// the steps that could tell a batch from a lone run (noise continuing from
// the photo before on the same worker, a decoration, drags, text).
TEST(BatchWallpapers, EveryFileEqualsALoneRun) {
    TempDir dir;
    const std::vector<std::string> photos = WritePhotos(dir.File("in"), 3);
    const std::string border = dir.File("border.bmp");
    WriteBytes(border, MakeBmp8(60, 40, {MakeColor(255, 255, 255), MakeColor(255, 0, 0)},
                                [](int x, int y) { return static_cast<uint8_t>(x == 0 || y == 0 ? 1 : 0); }));
    struct Case {
        const char* what;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {"plain", {}},
        {"zoom, move and centre", {"--center", "--zoom", "80", "--move", "-7,4"}},
        {"noise and swirl", {"--effect", "noise", "--effect", "swirl"}},
        {"decoration", {"--border", border, "--border-move", "5,3", "--effect", "noise"}},
#ifdef VEXLOR_HAVE_TEXT
        {"text", {"--text", "霓影", "--text-at", "4,6", "--outline", "--fill", "green"}},
#endif
    };
    // A preset; sizes of no preset, framed at the photo's detail, above and
    // below the photo's own size.
    const std::vector<std::string> sizes = {"240x320", "101x80", "45x60"};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = dir.File("batch" + std::to_string(++n));
        PictureSrand();
        RunResult r = RunVexlor(Joined({"wallpaper", dir.File("in"), "--jobs", "1", "--out", out + "/{name}-{size}.png",
                                        "--size", sizes[0], "--size", sizes[1], "--size", sizes[2]},
                                       c.options));
        ASSERT_EQ(r.code, 0) << r.err;
        for (int i = 1; i <= 3; ++i) {
            for (const std::string& size : sizes) {
                const std::string lone = dir.File("lone.png");
                PictureSrand();
                RunResult one = RunVexlor(Joined({"wallpaper", photos[i - 1], lone, "--size", size}, c.options));
                ASSERT_EQ(one.code, 0) << one.err;
                const std::vector<uint8_t> expected = ReadBytes(lone);
                ASSERT_FALSE(expected.empty());
                EXPECT_EQ(ReadBytes(out + "/p" + std::to_string(i) + "-" + size + ".png"), expected)
                    << "p" << i << " " << size;
            }
        }
    }
}

TEST(BatchWallpapers, OutputsDoNotDependOnTheNumberOfWorkers) {
    TempDir dir;
    WritePhotos(dir.File("in"), 5);
    for (const char* jobs : {"1", "3"}) {
        RunResult r = RunVexlor({"wallpaper", dir.File("in"), "--jobs", jobs, "--out",
                                 dir.File(std::string("w") + jobs + "/{name}-{size}.jpg"), "--size", "120x90", "--size",
                                 "240x320", "--effect", "noise", "--zoom", "120"});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    const std::set<std::string> names = Listing(dir.File("w1"));
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(Listing(dir.File("w3")), names);
    for (const std::string& name : names)
        EXPECT_EQ(ReadBytes(dir.File("w3/" + name)), ReadBytes(dir.File("w1/" + name))) << name;
}

// --jobs N takes N cores: a worker splits its rows over spare cores only
// when there are fewer photos than workers, so that `parallel -j4 ...
// --jobs 1` runs four threads, not sixteen, on four cores.
TEST(BatchWallpapers, WorkersTakeOnlyTheirShareOfTheCores) {
    struct Case {
        size_t jobs, cores, photos, bands;
    };
    for (const Case& c : std::vector<Case>{
             {1, 2, 40, 1},  // one worker on one core
             {1, 4, 1, 1},
             {2, 2, 40, 1},
             {2, 2, 1, 2},   // the lone photo's worker gets the idle core
             {4, 4, 2, 2},
             {8, 2, 1, 2},   // never more bands than cores
             {3, 8, 40, 1},
             {4, 16, 3, 1},  // 4 cores' share over 3 photos: one band each
         })
        EXPECT_EQ(RowBandsPerWorker(c.jobs, c.cores, c.photos), c.bands)
            << c.jobs << " jobs, " << c.cores << " cores, " << c.photos << " photos";
}

// A photo that cannot be read or framed is named with the lone command's
// reason; the others are written and nothing else is left in the folder.
TEST(BatchWallpapers, AFailingPhotoDoesNotStopTheOthers) {
    TempDir dir;
    const std::vector<std::string> photos = WritePhotos(dir.File("in"), 2);
    WriteBytes(dir.File("in/broken.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
    const std::string thin = dir.File("thin.bmp");
    WriteBytes(thin, MakeBmp24(65535, 1, FixtureColor));
    RunResult r = RunVexlor({"wallpaper", dir.File("in"), thin, "--jobs", "2", "--out",
                             dir.File("out/{name}-{size}.png"), "--size", "240x320"});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("cannot load " + dir.File("in/broken.jpg")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("240x320: 图片的长宽比过于悬殊，无法放进相框"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 files written, 0 skipped, 2 photos failed"), std::string::npos) << r.err;
    EXPECT_EQ(Listing(dir.File("out")), (std::set<std::string>{"p1-240x320.png", "p2-240x320.png"}));
}

TEST(BatchWallpapers, SkipExistingKeepsWhatIsThere) {
    TempDir dir;
    WritePhotos(dir.File("in"), 3);
    const std::vector<std::string> args = {"wallpaper", dir.File("in"), "--out", dir.File("out/{name}.jpg"),
                                           "--size",    "120x90"};
    ASSERT_EQ(RunVexlor(args).code, 0);
    const std::vector<uint8_t> made = ReadBytes(dir.File("out/p2.jpg"));
    WriteBytes(dir.File("out/p2.jpg"), {'k', 'e', 'p', 't'});
    ::remove(dir.File("out/p3.jpg").c_str());

    RunResult r = RunVexlor(Joined(args, {"--skip-existing"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("1 file written, 2 skipped, 0 photos failed"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("out/p2.jpg")), (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
    EXPECT_TRUE(FileExists(dir.File("out/p3.jpg")));

    // Without it the file is made again.
    ASSERT_EQ(RunVexlor(args).code, 0);
    EXPECT_EQ(ReadBytes(dir.File("out/p2.jpg")), made);
}

// However the inputs are named (files, their folder, in any order), the
// slices together make every file once.
TEST(BatchWallpapers, ShardsCoverEveryInputOnce) {
    TempDir dir;
    std::vector<std::string> photos = WritePhotos(dir.File("in"), 7);
    std::multiset<std::string> made;
    for (int k = 1; k <= 3; ++k) {
        const std::string out = dir.File("s" + std::to_string(k));
        // Slice 2 gets the files one by one in reverse; the others the folder.
        std::vector<std::string> inputs = k == 2 ? std::vector<std::string>(photos.rbegin(), photos.rend())
                                                 : std::vector<std::string>{dir.File("in")};
        RunResult r = RunVexlor(Joined(Joined({"wallpaper"}, inputs), {"--shard", std::to_string(k) + "/3", "--out",
                                                                       out + "/{name}.bmp", "--size", "30x20"}));
        ASSERT_EQ(r.code, 0) << r.err;
        const std::set<std::string> names = Listing(out);
        EXPECT_GE(names.size(), 2u) << k;
        made.insert(names.begin(), names.end());
    }
    EXPECT_EQ(made.size(), 7u);
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), 7u);

    for (const char* bad : {"0/3", "4/3", "1/0", "2", "a/b"})
        EXPECT_EQ(RunVexlor({"wallpaper", dir.File("in"), "--shard", bad, "--out", dir.File("x/{name}.bmp"), "--size",
                             "30x20"})
                      .code,
                  2)
            << bad;
}

// Refused before anything is written: two photos for one file, a file that
// is one of the photos, and the lone command's own usage errors.
TEST(BatchWallpapers, RefusesBeforeWritingAnything) {
    TempDir dir;
    WritePhotos(dir.File("a"), 1);
    WritePhotos(dir.File("b"), 2);
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{dir.File("a"), dir.File("b"), "--out", dir.File("out/{name}.bmp"), "--size", "30x20"}, "would both write"},
        {{dir.File("b"), "--out", dir.File("out/wall.bmp"), "--size", "30x20"}, "would both write"},
        {{dir.File("b"), "--out", dir.File("b/{name}.bmp"), "--size", "30x20"}, "would overwrite the input"},
        {{dir.File("b"), dir.File("b/p1.bmp"), "--out", dir.File("out/{name}.bmp"), "--size", "30x20"},
         "is given twice"},
        {{dir.File("b"), "--out", dir.File("out/{name}.bmp"), "--size", "30x20", "--size", "40x30"}, "{size}"},
        {{dir.File("b"), "--out", dir.File("out/{name}.gif"), "--size", "30x20"}, ".jpg"},
        {{dir.File("b"), "--out", dir.File("out/{name}.bmp")}, "--size"},
        {{dir.File("b"), "--out", dir.File("out/{name}.bmp"), "--size", "30x20", "--jobs", "0"}, "--jobs"},
        {{"-", "--out", dir.File("out/{name}.bmp"), "--size", "30x20"}, "standard input"},
        {{dir.File("b"), "--out", dir.File("out/{name}.bmp"), "--size", "30x20", "--border", "9999"}, "9999"},
    };
    for (const Case& c : cases) {
        RunResult r = RunVexlor(Joined({"wallpaper"}, c.args));
        EXPECT_EQ(r.code, 2) << c.says << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(Listing(dir.File("out")).empty()) << c.says;
    }
    // Inputs without a picture: the message names every kind it looks for.
    std::filesystem::create_directories(dir.File("empty"));
    const RunResult r = RunVexlor({"wallpaper", dir.File("empty"), "--out", dir.File("out/{name}.bmp"), "--size", "30x20"});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("(JPEG, PNG, BMP, HEIC, HEIF, AVIF or WebP)"), std::string::npos) << r.err;
}

// Away from a terminal each photo gets a plain line, which --quiet drops;
// the summary closes both.
TEST(BatchWallpapers, PlainProgressLinesAwayFromATerminal) {
    TempDir dir;
    WritePhotos(dir.File("in"), 2);
    const std::vector<std::string> args = {"wallpaper", dir.File("in"), "--out",  dir.File("out/{name}-{size}.bmp"),
                                           "--size",    "30x20",        "--size", "20x30"};
    RunResult r = RunVexlor(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("] " + dir.File("in/p1.bmp") + ": 2 files written\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[2/2] "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vexlor wallpaper: 4 files written, 0 skipped, 0 photos failed, "), std::string::npos)
        << r.err;

    r = RunVexlor(Joined(args, {"--quiet"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("[1/2]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("4 files written"), std::string::npos) << r.err;
}

// Shared out by GNU parallel, one slice per job, the files are those of one
// run over every input.
TEST(BatchWallpapers, SlicesUnderGnuParallel) {
    if (std::system("parallel --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
    TempDir dir;
    WritePhotos(dir.File("in"), 5);
    const std::string vexlor = std::string(VEXLOR_BINARY_DIR) + "/bin/vexlor";
    const std::string command = "parallel --will-cite --halt now,fail=1 -j2 '" + vexlor + "' wallpaper '" +
                                dir.File("in") + "' --quiet --shard {}/3 --out '" + dir.File("par/{name}.png") +
                                "' --size 40x30 ::: 1 2 3 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_EQ(RunVexlor({"wallpaper", dir.File("in"), "--out", dir.File("one/{name}.png"), "--size", "40x30"}).code, 0);
    const std::set<std::string> names = Listing(dir.File("one"));
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(Listing(dir.File("par")), names);
    for (const std::string& name : names)
        EXPECT_EQ(ReadBytes(dir.File("par/" + name)), ReadBytes(dir.File("one/" + name))) << name;
}

// Ctrl+C in the middle: the workers end, every file left is a whole picture
// (no hidden or partial one), and the summary is printed.
TEST(BatchWallpapers, InterruptLeavesOnlyWholeFiles) {
    TempDir dir;
    WritePhotos(dir.File("in"), 60);
    const std::string vexlor = std::string(VEXLOR_BINARY_DIR) + "/bin/vexlor";
    const std::string out = dir.File("out");
    const std::string log = dir.File("log.txt");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        const std::string pattern = out + "/{name}.png";
        ::execl(vexlor.c_str(), vexlor.c_str(), "wallpaper", dir.File("in").c_str(), "--jobs", "2", "--out",
                pattern.c_str(), "--size", "1080x2400", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The first file written shows the workers are busy.
    for (int i = 0; i < 2000 && Listing(out).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    const std::vector<uint8_t> bytes = ReadBytes(log);
    const std::string err(bytes.begin(), bytes.end());
    EXPECT_EQ(WEXITSTATUS(status), 130) << err;
    EXPECT_NE(err.find("vexlor wallpaper: interrupted: "), std::string::npos) << err;
    const std::set<std::string> names = Listing(out);
    EXPECT_FALSE(names.empty());
    EXPECT_LT(names.size(), 60u) << "the batch ended before the interrupt";
    // The summary counts every file there, those of the photos under way too.
    const std::string count = std::to_string(names.size()) + (names.size() == 1 ? " file written" : " files written");
    EXPECT_NE(err.find("interrupted: " + count), std::string::npos) << err;
    for (const std::string& name : names) {
        EXPECT_NE(name[0], '.') << name;
        CPicture written;
        EXPECT_TRUE(written.Load((out + "/" + name).c_str(), kFormatPng)) << name;
        EXPECT_EQ(written.GetWidth(), 1080u) << name;
    }
}

// A photo named by dots alone ("...bmp") cannot lead {name} out of the
// folder the pattern puts it in.
TEST(BatchWallpapers, NameOfDotsStaysInItsFolder) {
    TempDir dir;
    WritePhotos(dir.File("in"), 1);
    ASSERT_EQ(::rename(dir.File("in/p1.bmp").c_str(), dir.File("in/...bmp").c_str()), 0);
    const RunResult r = RunVexlor({"wallpaper", dir.File("in"), "--out", dir.File("out/{name}/w.bmp"), "--size", "30x20"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(FileExists(dir.File("out/__/w.bmp")));
    EXPECT_FALSE(FileExists(dir.File("w.bmp")));
}

namespace {

// The batch's worker processes, once one has started.
std::vector<pid_t> WorkersOf(pid_t batch) {
    std::vector<pid_t> workers;
    for (int i = 0; i < 2000 && workers.empty(); ++i) {
        std::ifstream children("/proc/" + std::to_string(batch) + "/task/" + std::to_string(batch) + "/children");
        for (pid_t pid = 0; children >> pid;) workers.push_back(pid);
        if (workers.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return workers;
}

bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// A worker stuck on a photo (here a pipe nobody writes): killed, it is
// reported with the photo it was making; and when the batch itself is
// killed, its worker does not stay behind.
TEST(BatchWallpapers, WorkersThatEndAreNamedAndNeverOutliveTheBatch) {
    TempDir dir;
    ::mkdir(dir.File("in").c_str(), 0755);
    const std::string stuck = dir.File("in/stuck.bmp");
    ASSERT_EQ(::mkfifo(stuck.c_str(), 0600), 0);
    const std::string vexlor = std::string(VEXLOR_BINARY_DIR) + "/bin/vexlor";
    const std::string log = dir.File("log.txt");
    auto start = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 2);
            const std::string pattern = dir.File("out/{name}.png");
            ::execl(vexlor.c_str(), vexlor.c_str(), "wallpaper", stuck.c_str(), "--jobs", "1", "--out",
                    pattern.c_str(), "--size", "30x20", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    };

    const pid_t batch = start();
    ASSERT_GT(batch, 0);
    std::vector<pid_t> workers = WorkersOf(batch);
    ASSERT_EQ(workers.size(), 1u);
    ::kill(workers[0], SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(batch, &status, 0), batch);
    const std::vector<uint8_t> bytes = ReadBytes(log);
    const std::string err(bytes.begin(), bytes.end());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err;
    EXPECT_NE(err.find("cannot make the wallpapers of '" + stuck + "': the worker ended on signal 9"),
              std::string::npos)
        << err;

    const pid_t killed = start();
    ASSERT_GT(killed, 0);
    workers = WorkersOf(killed);
    ASSERT_EQ(workers.size(), 1u);
    ::kill(killed, SIGKILL);
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
        gone = Gone(workers[0]);
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(gone) << "the worker went on after its batch was killed";
    if (!gone) ::kill(workers[0], SIGKILL);
}

}  // namespace
