// SPDX-License-Identifier: MIT
// `vexlor apply IN OUT [OP ...]`: load a picture, run operations on it in
// order, save it as BMP, JPEG or PNG by the output's extension.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Exit codes of every command.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // a file could not be read or written, an operation failed
constexpr int kExitUsage = 2;    // the command line itself is wrong

// The path to read for an input argument: "-" is standard input (read whole,
// recognised by content, like any pipe).
std::string InputPath(const std::string& path);

// Refuses, before any input is decoded, an output that cannot be a picture
// file (a folder, a pipe, a device, a missing folder); says why on `err`,
// after `command` ("vexlor apply").
bool CheckOutputFile(const char* command, const std::string& path, std::ostream& err);

// args: the words after "apply". Messages go to `err`, each starting
// "vexlor apply:"; nothing is written to `out` on success.
int RunApplyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
