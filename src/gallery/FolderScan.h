// SPDX-License-Identifier: MIT
// Lists the pictures directly inside a folder, by their names.
#pragma once

#include <dirent.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "gallery/NameOrder.h"

// The full paths (folder + name) of the regular files directly inside
// `folder` (links followed) whose GetFileType is not "ERR", their
// names in `order` (the caller's: every way of opening a folder passes the
// session's own; `sort`, when given, sorts many names at once in the same
// order); sub-folders are not entered, and pipes, devices and sockets are
// left out. `folder` ends with "/". A folder that cannot be read gives an
// empty list. Only names are read, and links looked at: no file is opened.
// `regular`, when given, gets 1 for each path the folder's own entry told
// a regular file (no link), 0 for the others.
std::vector<std::string> ScanFolder(const std::string& folder, const NameOrder& order, const NameSort& sort = {},
                                    std::vector<uint8_t>* regular = nullptr);

// `folder` with a trailing "/" (unchanged when it already has one).
std::string WithTrailingSeparator(const std::string& folder);

// The entries of a folder named like pictures, as read: only the names are
// looked at. Where the file system tells an entry's type with its name, a
// regular file needs no further look and a folder, pipe, device or socket is
// left out at once; a link, or an entry of a type not told, is kept to be
// looked at (IsListableFile) once it is known to be wanted.
struct FolderNames {
    std::vector<std::string> names;
    std::vector<uint8_t> regular;  // 1: known to be a regular file
};

// Reads entries of `dir` into `read` until `count` more names are kept or
// the folder ends (then true). Stops early, returning false, when `stop`
// turns true or `maxEntries` entries were read (pictures or not).
bool ReadPictureNames(DIR* dir, size_t count, FolderNames& read, const std::atomic<bool>* stop = nullptr,
                      size_t maxEntries = SIZE_MAX);

// True when `path` is a regular file or a link to one.
bool IsListableFile(const std::string& path);

// The paths (folder + name) of the names `read` from `folder` that are
// listed, in `order` (by `sort` when given); `regular` as for ScanFolder.
std::vector<std::string> OrderedPaths(const std::string& folder, const FolderNames& read, const NameOrder& order,
                                      const NameSort& sort, std::vector<uint8_t>* regular = nullptr);
