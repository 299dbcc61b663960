// SPDX-License-Identifier: MIT
// The `vexlor` executable itself: starting the editor program next to it,
// and the command line running with no display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/EditorLauncher.h"
#include "cli/support/CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Executables land in bin/ of the build folder.
const std::string kBuiltProgram = std::string(VEXLOR_BINARY_DIR) + "/bin/vexlor";

// Runs a copy of the built vexlor executable in a child process and judges it by its exit code,
// its error text and the files it leaves. The fixture puts the copy into a temporary folder, where
// a test either places a shell script named vexlor-editor or leaves it out. RunProgram forks,
// executes the copy, waits for it and reads the error text back. The last two tests call
// LaunchEditor and ProgramFolder inside the test process instead.
struct Exit {
    // Stays -1 when the fork or the wait fails or a signal ends the program, a value no exit
    // status (0 to 255) can take.
    int code = -1;
    std::string err;
};

// Runs `program` with `args` and an environment without a display; stderr
// is collected in a file of `dir`.
Exit RunProgram(const std::string& program, const std::vector<std::string>& args, const TempDir& dir) {
    // Runs in the same folder share this file. Each one truncates it on opening, so they must
    // follow one another.
    const std::string errPath = dir.File("stderr.txt");
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of `words`, which must not grow or change from here
    // until execve.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string path = "PATH=/usr/bin:/bin";
    // The whole environment the program gets: execve passes on this list alone, so DISPLAY and
    // everything else set for the tests is dropped.
    std::vector<char*> envp = {path.data(), nullptr};

    Exit result;
    // The child only redirects its output and calls execve. If that returns, the program could not
    // be started, and _exit gives 127 without running the test process's exit handlers.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) ::dup2(fd, 2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 1);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.code = WEXITSTATUS(status);
    }
    const std::vector<uint8_t> bytes = ReadBytes(errPath);
    result.err.assign(bytes.begin(), bytes.end());
    return result;
}

class MainProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!FileExists(kBuiltProgram)) GTEST_SKIP() << "vexlor is not built: " << kBuiltProgram;
        ASSERT_FALSE(dir.Path().empty());
        // A copy of its own, so that the folder next to it is ours to fill.
        program = dir.File("vexlor");
        // Copies the file's permissions along with its contents, so the copy can be executed.
        fs::copy_file(kBuiltProgram, program);
    }
    TempDir dir;
    std::string program;
};

TEST_F(MainProgram, WithoutArgumentsStartsTheEditorProgramBesideIt) {
    const std::string marker = dir.File("editor-ran.txt");
    const std::string editor = dir.File("vexlor-editor");
    // The script records the path it was started by and its argument count, then exits with 7, a
    // status the other tests here do not expect from vexlor itself.
    const std::string script = "#!/bin/sh\necho \"$0 $#\" > '" + marker + "'\nexit 7\n";
    WriteBytes(editor, std::vector<uint8_t>(script.begin(), script.end()));
    ASSERT_EQ(::chmod(editor.c_str(), 0755), 0);

    Exit r = RunProgram(program, {}, dir);
    EXPECT_EQ(r.code, 7) << "the editor's exit code comes back: vexlor was replaced by it";
    const std::vector<uint8_t> said = ReadBytes(marker);
    EXPECT_EQ(std::string(said.begin(), said.end()), editor + " 0\n");
}

TEST_F(MainProgram, AFileOrFolderInsteadOfACommandOpensInTheEditor) {
    const std::string marker = dir.File("editor-ran.txt");
    const std::string editor = dir.File("vexlor-editor");
    const std::string script = "#!/bin/sh\necho \"$# $1\" > '" + marker + "'\nexit 7\n";
    WriteBytes(editor, std::vector<uint8_t>(script.begin(), script.end()));
    ASSERT_EQ(::chmod(editor.c_str(), 0755), 0);
    const std::string folder = dir.File("pictures");
    fs::create_directory(folder);

    // A missing picture still goes to the window, which names it; a word
    // that is neither a command nor a path is a mistyped command.
    const struct {
        std::string argument;
        bool editor;
    } cases[] = {
        {folder, true}, {dir.File("photo.jpg"), true}, {"missing.png", true}, {"aply", false}, {"--frobnicate", false}};
    for (const auto& c : cases) {
        // Clears the previous case's marker, or a case that must not start the editor would find a
        // stale one. Removing a file that is not there is no error, as in the first round.
        fs::remove(marker);
        const Exit r = RunProgram(program, {c.argument}, dir);
        if (c.editor) {
            EXPECT_EQ(r.code, 7) << c.argument << ": " << r.err;
            const std::vector<uint8_t> said = ReadBytes(marker);
            // Exactly one argument, spelled as it was given: "missing.png" gives "1 missing.png",
            // with no folder put in front.
            EXPECT_EQ(std::string(said.begin(), said.end()), "1 " + c.argument + "\n");
        } else {
            EXPECT_EQ(r.code, 2) << c.argument;
            EXPECT_FALSE(FileExists(marker)) << c.argument;
        }
    }
}

TEST_F(MainProgram, WithoutTheEditorProgramPointsToTheCommandLine) {
    // The folder holds the copied program but no vexlor-editor, so there is nothing to start.
    Exit r = RunProgram(program, {}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("vexlor-editor"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vexlor apply IN OUT [OP ...]"), std::string::npos) << r.err;
}

TEST_F(MainProgram, AppliesOperationsWithNoDisplay) {
    const std::string in = dir.File("in.bmp"), out = dir.File("out.jpg");
    WriteBytes(in, MakeBmp24(kFixtureWidth, kFixtureHeight, FixtureColor));
    // One operation is given by its caption, the other by its name with an argument; both forms
    // must work in one command.
    Exit r = RunProgram(program, {"apply", in, out, "镜像", "noise:20"}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(FileExists(out));
    // The output already exists from the run above, so only the status and the message can show
    // the refusal.
    r = RunProgram(program, {"apply", in, out, "mirror:1"}, dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("mirror takes no arguments"), std::string::npos) << r.err;
}

TEST(EditorLauncher, ReportsAMissingEditorAndReturns) {
    TempDir dir;
    std::string name = "vexlor";
    // Shaped like main's own argv: writable strings with a null pointer at the end, which the
    // count of 1 leaves out.
    char* argv[] = {name.data(), nullptr};
    std::ostringstream err;
    // The call can return only because the folder is empty; an editor found there would take the
    // place of the test process.
    EXPECT_EQ(LaunchEditor(dir.Path(), 1, argv, err), 1);
    EXPECT_NE(err.str().find("not installed next to vexlor (in " + dir.Path() + ")"), std::string::npos) << err.str();
}

TEST(EditorLauncher, ProgramFolderIsTheFolderOfTheRunningExecutable) {
    const std::string folder = ProgramFolder(nullptr);
    ASSERT_FALSE(folder.empty());
    // Both sides are made canonical, so a symbolic link or another spelling of the same folder
    // does not count as a difference.
    EXPECT_EQ(fs::canonical(folder), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
