// SPDX-License-Identifier: MIT
// Where many paths lead, for a batch's collision checks: SamePlaceKey and
// a look for an existing file, each folder read once instead of a walk of
// every path's folders (for a folder of 100,000 photos and their 100,000
// wallpapers, a few folders read instead of a million look-ups).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class PlaceKeys {
public:
    // SamePlaceKey(path). `plainFile`: the caller read the path's folder and
    // found a regular file there, no link (its folder need not be read).
    std::string Key(const std::string& path, bool plainFile = false);
    // Whether something exists at `path` (a link counts when it leads to
    // something), as of the first look at its folder.
    bool Exists(const std::string& path);

private:
    struct Folder {
        std::string key;  // SamePlaceKey of the folder
        bool read = false;
        size_t asked = 0;  // paths looked at one by one
        std::unordered_set<std::string> plain;   // regular files and the like: no link
        std::unordered_set<std::string> others;  // links and entries of an untold type
    };
    Folder& FolderOf(const std::string& folder, bool wantEntries);
    static constexpr size_t kLooksBeforeReading = 64;

    std::unordered_map<std::string, std::unique_ptr<Folder>> m_folders;
};
