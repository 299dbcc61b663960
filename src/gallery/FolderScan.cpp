// SPDX-License-Identifier: MIT
#include "gallery/FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "gallery/FileType.h"

std::string WithTrailingSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

std::vector<std::string> ScanFolder(const std::string& folder, const NameOrder& order) {
    std::vector<std::string> paths;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return paths;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const std::string path = folder + entry->d_name;
        // d_type is not filled in on every file system; stat tells for sure.
        // A link to a file is listed like the file. Folders, pipes, devices
        // and sockets are not pictures, whatever their names (a pipe would
        // block the thumbnail worker, a device feed it without end), and
        // neither are links to them.
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (GetFileType(path) != "ERR") paths.push_back(path);
    }
    closedir(dir);
    // The file system's own order looks random to a user.
    const size_t skip = folder.size();
    std::sort(paths.begin(), paths.end(),
              [&](const std::string& a, const std::string& b) { return order(a.substr(skip), b.substr(skip)); });
    return paths;
}
