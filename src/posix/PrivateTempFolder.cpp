// SPDX-License-Identifier: MIT
#include "posix/PrivateTempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// Finds a folder for temporary files by trying the runtime folder first and then the temporary
// one, accepting each only after its type, owner and mode are checked; a failure of the second
// gives an empty string.
bool EnsurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    return (st.st_mode & 0777) == 0700 || chmod(path.c_str(), 0700) == 0;
}

std::string PrivateTempFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        // A relative value is passed over, as it would depend on the current directory.
        if (*runtime == '/') {
            const std::string path = std::string(runtime) + "/vexlor";
            if (EnsurePrivateFolder(path)) return path;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
    const std::string path = base + "/vexlor-" + std::to_string(getuid());
    return EnsurePrivateFolder(path) ? path : std::string();
}
