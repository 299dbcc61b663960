// A per-user private folder for our temporary files.
#pragma once

#include <string>

// $XDG_RUNTIME_DIR/vexlor when the runtime folder is usable, otherwise
// $TMPDIR (or /tmp)/vexlor-<uid>. Created with mode 0700; an existing one is
// used only when it is a real folder (not a link) owned by us with no access
// for others. Empty when no such folder can be had.
std::string PrivateTempFolder();
