// SPDX-License-Identifier: MIT
// The command line's parsing: the input is split at newlines into words and
// given to `vexlor apply` as operations and to `vexlor wallpaper` as
// options. Both name an output in a folder that does not exist, so nothing
// is ever read or written; whatever parses is then run on a small picture.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzPicture.h"
#include "TouchPicture.h"
#include "cli/CommandLine.h"
#include "cli/OperationParser.h"

namespace {

int Run(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    return RunCommandLine(static_cast<int>(words.size()), argv.data(), out, err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < size && words.size() < 16; ++i) {
        if (data[i] == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    words.push_back(word);

    const std::string nowhere = "/nonexistent-vexlor-fuzz/";
    std::vector<std::string> apply = {"vexlor", "apply", nowhere + "in.bmp", nowhere + "out.bmp"};
    apply.insert(apply.end(), words.begin(), words.end());
    Run(apply);
    std::vector<std::string> wallpaper = {"vexlor", "wallpaper", nowhere + "in.bmp", nowhere + "out.bmp"};
    wallpaper.insert(wallpaper.end(), words.begin(), words.end());
    Run(wallpaper);

    CPicture picture;
    if (!picture.Create(7, 5, 24)) return 0;
    picture.Clear(90);
    for (const std::string& text : words) {
        Operation op;
        std::string error;
        if (!ParseOperation(text, op, error)) continue;
        CPicture work;
        work.Copy(picture);
        RunOperation(op, work, &picture);
        if (work.IsValid()) TouchPicture(work);
    }
    return 0;
}
