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

// Replaces this process with `folder`/vexlor-editor, passing argv[1..] on
// (no shell). Returns only when that fails: explains why on `err` and
// returns 1.
int LaunchEditor(const std::string& folder, int argc, char** argv, std::ostream& err);
