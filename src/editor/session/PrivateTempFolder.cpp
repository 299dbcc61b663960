/*
 * Tries the runtime folder first and the temporary folder second, and takes the first candidate
 * that passes the ownership and mode check, whether mkdir has just made it or found it there.
 */
#include "editor/session/PrivateTempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool IsPrivateFolder(const std::string& path) {
    struct stat st;
    // lstat does not follow a link, so a link to a folder fails S_ISDIR below.
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool MakePrivate(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return IsPrivateFolder(path);
}

}  // namespace

std::string PrivateTempFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        if (*runtime == '/') {
            const std::string path = std::string(runtime) + "/vexlor";
            if (MakePrivate(path)) return path;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
    const std::string path = base + "/vexlor-" + std::to_string(getuid());
    return MakePrivate(path) ? path : std::string();
}
