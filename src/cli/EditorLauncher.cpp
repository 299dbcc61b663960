// SPDX-License-Identifier: MIT
#include "cli/EditorLauncher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <vector>

#include "cli/ApplyCommand.h"
#include "cli/CommandLine.h"

// Finds the folder of the running program, decides whether a first argument means the editor
// window, and replaces the process with the editor found in that folder. The folder passes from
// ProgramFolder to LaunchEditor as a plain string, where empty means unknown. readlink cuts a long
// name without an error, so a result that fills the buffer is read again into one twice the size.
// A bare argv0 without a slash says nothing about the folder and is ignored.
std::string ProgramFolder(const char* argv0) {
    std::string path;
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) break;
        if (static_cast<size_t>(n) < buffer.size()) {
            path.assign(buffer.data(), static_cast<size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);  // the name may have been cut short
    }
    if (path.empty() && argv0 != nullptr && std::strchr(argv0, '/') != nullptr) path = argv0;
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsEditorPathArgument(const std::string& argument) {
    if (argument.empty() || argument[0] == '-' || IsCommandName(argument)) return false;
    struct stat st;
    return ::stat(argument.c_str(), &st) == 0 || argument.find_first_of("/.") != std::string::npos;
}

int LaunchEditor(const std::string& folder, int argc, char** argv, std::ostream& err) {
    std::string editor = folder;
    if (!editor.empty() && editor.back() != '/') editor += '/';
    editor += kEditorProgramName;

    std::vector<char*> args;
    // execv wants an array of char pointers closed by a null; this entry points into `editor`,
    // which must not change from here on.
    args.push_back(const_cast<char*>(editor.c_str()));
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);

    if (!folder.empty()) ::execv(editor.c_str(), args.data());
    // errno is saved before any output can overwrite it. With no folder execv is never tried, and
    // the case is reported as a missing program.
    const int reason = folder.empty() ? ENOENT : errno;

    if (reason == ENOENT) {
        err << "vexlor: the editor window program " << kEditorProgramName << " is not installed next to vexlor";
        if (!folder.empty()) err << " (in " << folder << ")";
        err << ".\n"
            << "The command line works without it: vexlor apply IN OUT [OP ...]\n"
            << "See 'vexlor --help'.\n";
    } else {
        err << "vexlor: cannot start " << editor << ": " << std::strerror(reason) << "\n"
            << "The command line works without it: vexlor apply IN OUT [OP ...]\n";
    }
    return kExitFailure;
}
