// SPDX-License-Identifier: MIT
// Every test program keeps away from the user's desktop thumbnail cache,
// however it is started (ctest, by hand, under a debugger): the strip would
// read the user's thumbnails and file its own there. The cache is put where
// no folder can be made, so that no thumbnail is read or filed, and a test
// that rewrites a picture within a second still sees it decoded afresh.
// Tests of that cache point XDG_CACHE_HOME at a scratch folder of their own.
#include <stdlib.h>

namespace {

const bool kAwayFromTheUsersCache = [] {
    setenv("XDG_CACHE_HOME", "/dev/null/no-cache", 1);
    return true;
}();

}  // namespace
