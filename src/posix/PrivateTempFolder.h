// SPDX-License-Identifier: MIT
// A per-user private folder for our temporary files.
#pragma once

#include <string>

// $XDG_RUNTIME_DIR/vexlor when the runtime folder is usable, otherwise
// $TMPDIR (or /tmp)/vexlor-<uid>, made private with EnsurePrivateFolder.
// Empty when no such folder can be had.
std::string PrivateTempFolder();

// Makes `path` a folder only we can use: created with mode 0700, or, when it
// exists, used only if it is a real folder (not a link) owned by us, and then
// tightened to 0700. Anyone may have made the name first in a shared folder.
bool EnsurePrivateFolder(const std::string& path);
