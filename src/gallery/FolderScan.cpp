// SPDX-License-Identifier: MIT
#include "gallery/FolderScan.h"

#include <sys/stat.h>

#include <cstring>

#include "image/PictureFileName.h"
#include "image/PictureTypes.h"

std::string WithTrailingSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

bool ReadPictureNames(DIR* dir, size_t count, FolderNames& read, const std::atomic<bool>* stop,
                      size_t maxEntries) {
    const size_t wanted = read.names.size() + count;
    size_t entries = 0;
    while (read.names.size() < wanted) {
        // A folder of many entries named otherwise keeps no name, so the
        // stop is looked at by entries read, not by names kept.
        for (int i = 0; i < 256 && read.names.size() < wanted; ++i) {
            if (entries++ >= maxEntries) return false;
            const dirent* entry = readdir(dir);
            if (!entry) return true;
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            // A folder, pipe, device or socket is no picture, whatever its
            // name (a pipe would block the thumbnail worker, a device feed
            // it without end). Links and entries whose type the file system
            // does not tell are looked at later, and only when wanted.
            const unsigned char type = entry->d_type;
            if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) continue;
            if (ReadFormatForName(entry->d_name) == kFormatNone) continue;
            read.names.emplace_back(entry->d_name);
            read.regular.push_back(type == DT_REG ? 1 : 0);
        }
        if (stop && *stop) return false;
    }
    return false;
}

bool IsListableFile(const std::string& path) {
    // A link to a file is listed like the file; a link to anything else, or
    // to nothing, is not.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> OrderedPaths(const std::string& folder, const FolderNames& read, const NameOrder& order,
                                      const NameSort& sort, std::vector<uint8_t>* regular) {
    std::vector<std::string> paths;
    if (regular) regular->clear();
    // The file system's own order looks random to a user. Names are sorted
    // rather than paths: the folder they share would be compared every time.
    const std::atomic<bool> never{false};
    for (size_t k : SortedIndices(read.names, order, sort, never)) {
        std::string path = folder + read.names[k];
        if (!read.regular[k] && !IsListableFile(path)) continue;
        paths.push_back(std::move(path));
        if (regular) regular->push_back(read.regular[k]);
    }
    return paths;
}

std::vector<std::string> ScanFolder(const std::string& folder, const NameOrder& order, const NameSort& sort,
                                    std::vector<uint8_t>* regular) {
    if (regular) regular->clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    FolderNames read;
    while (!ReadPictureNames(dir, SIZE_MAX / 2, read)) {
    }
    closedir(dir);
    return OrderedPaths(folder, read, order, sort, regular);
}
