// SPDX-License-Identifier: MIT
// `vexlor wallpaper IN... --out PATTERN --size WxH [...]`: the wallpapers of
// many photos, made by worker processes that each run the lone command for
// one photo at a time, so that every file is the one a lone run writes.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// True when the words (after "wallpaper") name --out, which makes every
// other word that is no option an input.
bool IsWallpaperBatch(const std::vector<std::string>& args);

// Exit codes: 0 all made (or skipped), 1 some photo failed, 2 the command
// line is wrong (nothing done), 130 interrupted.
int RunWallpaperBatch(const std::vector<std::string>& args, std::ostream& err);

// How many bands of rows each worker splits its work into, for `jobs`
// workers on a machine whose process may use `cores` cores, making
// `photos` photos (the pixels do not depend on it).
size_t RowBandsPerWorker(size_t jobs, size_t cores, size_t photos);
