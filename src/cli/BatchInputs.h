// SPDX-License-Identifier: MIT
// The pictures a batch of wallpapers is made from, and where each one's
// wallpapers go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The pictures named by `paths`, in their order: a folder as the JPEG, BMP
// and PNG files inside it in the strip's name order (its sub-folders too,
// each after the folder's own files, when `recursive`), anything else as it
// is given: a file that cannot be read fails on its own, as in a lone run.
// `plainFiles`, when given, gets 1 for each input read from a folder as a
// regular file (no link), 0 for the others.
std::vector<std::string> ListBatchInputs(const std::vector<std::string>& paths, bool recursive,
                                         std::vector<uint8_t>* plainFiles = nullptr);

// Which slice of several runs (machines, array jobs) a run takes: the K-th
// of N, counted from 1.
struct Shard {
    size_t index = 1, count = 1;
};
// "K/N" with 1 <= K <= N.
bool ParseShard(const std::string& text, Shard& shard);
// The inputs of `shard`: the list sorted by path bytes is dealt out in turn
// (first to slice 1, second to slice 2, ...), so every input falls in exactly
// one slice whatever order each machine lists them in; those kept stay in
// their given order.
std::vector<std::string> ShardInputs(const std::vector<std::string>& inputs, const Shard& shard);

// The input's file name without its folder and last extension: {name}. A
// name of dots alone ("." or "..") comes out as as many underscores, so that
// {name} never leaves the folder the pattern puts it in.
std::string InputStem(const std::string& input);
// `pattern` with every {name} replaced by `name`.
std::string WithName(const std::string& pattern, const std::string& name);
// `pattern` with every {size} replaced by `size` (WxH).
std::string WithSize(const std::string& pattern, const std::string& size);

// The path a file would be found at, for telling two names of one file
// apart from two files: absolute, links of the existing part resolved.
std::string SamePlaceKey(const std::string& path);
