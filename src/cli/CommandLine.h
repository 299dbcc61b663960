// SPDX-License-Identifier: MIT
// The `vexlor` command line: dispatch to a command, --help, --version.
#pragma once

#include <iosfwd>
#include <string>

// Runs the command named by argv[1]; returns the process exit code
// (0 success, 1 a file could not be read or written, 2 a usage error).
int RunCommandLine(int argc, char** argv);
int RunCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);

// Whether `word` is one of the commands (apply, wallpaper, help).
bool IsCommandName(const std::string& word);

std::string HelpText();
std::string VersionText();
