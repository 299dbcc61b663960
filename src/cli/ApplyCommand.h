// `vexlor apply IN OUT [OP ...]`: load a picture, run operations on it in
// order, save it as BMP or JPEG by the output's extension.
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

// The writer's type code for an output path: 1 (BMP) for ".bmp", 3 (JPEG)
// for ".jpg" and ".jpeg", compared without regard to case; 0 otherwise.
uint32_t OutputTypeForPath(std::string_view path);

// args: the words after "apply". Messages go to `err`, with the program
// name in front; nothing is written to `out` on success.
int RunApplyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
