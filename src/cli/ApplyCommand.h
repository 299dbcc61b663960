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
constexpr int kExitFailure = 1;  // a file could not be read or written
constexpr int kExitUsage = 2;    // the command line itself is wrong

// args: the words after "apply". Messages go to `err`, with the program
// name in front; nothing is written to `out` on success.
int RunApplyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
