// SPDX-License-Identifier: MIT
#include "posix/OutputPath.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The limit the kernel itself puts on a chain of links.
constexpr int kMaxLinkHops = 40;

std::string DirectoryPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool ReadLink(const std::string& path, std::string& out) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return false;
        if (static_cast<size_t>(n) < buffer.size()) {
            out.assign(buffer.data(), static_cast<size_t>(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The caller prints the name it was given; a file reached through links is
// named after the reason.
std::string Problem(const std::string& given, const std::string& reached, const std::string& reason) {
    return reached == given ? reason : reason + " (" + reached + ")";
}

}  // namespace

bool ResolveOutputPath(const std::string& path, OutputTarget& target, std::string& error, int* systemError) {
    std::string current = path;
    // A system call that failed gives its errno; a path refused by the
    // checks here gives none.
    auto failed = [&](int number) {
        error = Problem(path, current, std::strerror(number));
        if (systemError) *systemError = number;
        return false;
    };
    if (systemError) *systemError = 0;
    if (path.empty()) {
        error = std::strerror(ENOENT);
        return false;
    }
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) return failed(errno);
            // A link into /proc such as /dev/stdout names no path ("pipe:[42]")
            // and so seems to lead nowhere, but the kernel reaches the pipe or
            // terminal behind it, which is no picture file.
            struct stat reached {};
            if (stat(path.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode)) {
                if (S_ISDIR(reached.st_mode)) return failed(EISDIR);
                error = Problem(path, current, "not a regular file");
                return false;
            }
            // Nothing there yet: the file is created, if its folder exists.
            struct stat folder {};
            const std::string dir = DirectoryPart(current);
            if (stat(dir.c_str(), &folder) != 0) return failed(errno);
            if (!S_ISDIR(folder.st_mode)) {
                error = Problem(path, current, std::strerror(ENOTDIR));
                return false;
            }
            target.path = current;
            target.exists = false;
            target.info = {};
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            if (hop == kMaxLinkHops) {
                error = std::strerror(ELOOP);
                return false;
            }
            std::string link;
            if (!ReadLink(current, link)) return failed(errno);
            current = !link.empty() && link[0] == '/' ? link : DirectoryPart(current) + "/" + link;
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            error = Problem(path, current, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
            return false;
        }
        target.path = current;
        target.exists = true;
        target.info = st;
        return true;
    }
}
