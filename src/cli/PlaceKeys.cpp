// SPDX-License-Identifier: MIT
#include "cli/PlaceKeys.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/BatchInputs.h"

namespace {

// `path` cut at its last "/": the folder ("." for none, "/" for the root)
// and the name. False when the name is no plain name ("", "." or "..").
bool Split(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

std::string Joined(const std::string& folderKey, const std::string& name) {
    return folderKey.empty() || folderKey.back() == '/' ? folderKey + name : folderKey + "/" + name;
}

}  // namespace

PlaceKeys::Folder& PlaceKeys::FolderOf(const std::string& folder, bool wantEntries) {
    std::unique_ptr<Folder>& at = m_folders[folder];
    if (!at) {
        at = std::make_unique<Folder>();
        at->key = SamePlaceKey(folder);
    }
    if (wantEntries && !at->read) {
        at->read = true;
        // A folder that cannot be read (or is not there yet) holds nothing.
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const unsigned char type = entry->d_type;
                if (type == DT_LNK || type == DT_UNKNOWN)
                    at->others.insert(entry->d_name);
                else
                    at->plain.insert(entry->d_name);
            }
            closedir(dir);
        }
    }
    return *at;
}

std::string PlaceKeys::Key(const std::string& path, bool plainFile) {
    std::string folder, name;
    if (!Split(path, folder, name)) return SamePlaceKey(path);
    Folder& f = FolderOf(folder, false);
    // A link is where it leads; anything else (or nothing yet) is its
    // folder's place and its own name. A few paths of a folder are looked
    // at one by one; from then on the folder is read, once.
    bool link = false;
    if (!plainFile) {
        if (f.read || ++f.asked > kLooksBeforeReading) {
            FolderOf(folder, true);
            link = f.others.count(name) != 0;
        } else {
            struct stat info {};
            link = ::lstat(path.c_str(), &info) == 0 ? S_ISLNK(info.st_mode) : errno != ENOENT && errno != ENOTDIR;
        }
    }
    return link ? SamePlaceKey(path) : Joined(f.key, name);
}

bool PlaceKeys::Exists(const std::string& path) {
    std::string folder, name;
    if (!Split(path, folder, name)) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0;
    }
    const Folder& f = FolderOf(folder, true);
    if (f.plain.count(name)) return true;
    if (!f.others.count(name)) return false;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}
