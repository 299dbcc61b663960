// SPDX-License-Identifier: MIT
// `vexlor wallpaper IN OUT --size WxH [...]`: the editor's main job without
// a window, run through the same editing session the window drives.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// args: the words after "wallpaper". Exit codes as for `vexlor apply`.
int RunWallpaperCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One line per option, for `vexlor --help`.
std::string WallpaperUsage();

// The options that take a value (--size, --border, ...): what a caller that
// passes the words on must not read as inputs.
const std::set<std::string>& WallpaperValueOptions();

// What is wrong with the words of a single run, checked without touching a
// file (the words that a batch gives each of its runs). Empty: nothing.
std::string WallpaperArgumentsError(const std::vector<std::string>& args);
