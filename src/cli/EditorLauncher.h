// SPDX-License-Identifier: MIT
// Starting the editor window from `vexlor` run without a command.
//
// The window is a separate program so that `vexlor` itself links no GUI
// toolkit and runs over SSH and in scripts.
#pragma once

#include <iosfwd>
#include <string>

constexpr const char* kEditorProgramName = "vexlor-editor";

// The folder holding the running program, from /proc/self/exe; falls back to
// the folder part of argv0 when that link cannot be read. Empty if unknown.
std::string ProgramFolder(const char* argv0);

// Whether `vexlor ARGUMENT ...` means the editor window opening a file or
// folder rather than a command: ARGUMENT is no command and no option, and it
// names something that exists or reads as a path (a "/" or a "."), so that a
// missing picture still reaches the window, which names it, while a
// mistyped command gets the command line's answer.
bool IsEditorPathArgument(const std::string& argument);

// Replaces this process with `folder`/vexlor-editor, passing argv[1..] on
// (no shell). Returns only when that fails: explains why on `err` and
// returns 1.
int LaunchEditor(const std::string& folder, int argc, char** argv, std::ostream& err);
