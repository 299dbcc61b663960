// SPDX-License-Identifier: MIT
// Lists the JPEG, BMP and PNG files directly inside a folder.
#pragma once

#include <string>
#include <vector>

#include "gallery/NameOrder.h"

// The full paths (folder + name) of the regular files directly inside
// `folder` (links followed) whose GetFileType is not "ERR", their
// names in `order` (the caller's: every way of opening a folder passes the
// session's own); sub-folders are not entered, and pipes, devices and
// sockets are left out. `folder` ends with "/". A folder that cannot
// be read gives an empty list.
std::vector<std::string> ScanFolder(const std::string& folder, const NameOrder& order);

// `folder` with a trailing "/" (unchanged when it already has one).
std::string WithTrailingSeparator(const std::string& folder);
