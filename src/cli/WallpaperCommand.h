// SPDX-License-Identifier: MIT
// `vexlor wallpaper IN OUT --size WxH [...]`: the editor's main job without
// a window, run through the same editing session the window drives.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args: the words after "wallpaper". Exit codes as for `vexlor apply`.
int RunWallpaperCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One line per option, for `vexlor --help`.
std::string WallpaperUsage();
