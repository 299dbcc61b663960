// SPDX-License-Identifier: MIT
#include "cli/BatchInputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "cli/OperationParser.h"
#include "gallery/FolderScan.h"
#include "gallery/NameOrder.h"

namespace {

// The folder's pictures, then, when `recursive`, its sub-folders' in name order.
// Only names are read and sorted (and links looked at): no file is opened,
// so that the first photo starts soon in a folder of many.
void AddFolder(const std::string& folder, bool recursive, std::vector<std::string>& inputs,
               std::vector<uint8_t>& plain) {
    const std::string base = WithTrailingSeparator(folder);
    std::vector<uint8_t> regular;
    for (std::string& path : ScanFolder(base, NaturalLess, {}, &regular)) inputs.push_back(std::move(path));
    // Each flag must sit at the same index as its path, so the flags are appended right after the
    // paths and in the same order.
    plain.insert(plain.end(), regular.begin(), regular.end());
    if (!recursive) return;
    std::vector<std::string> subfolders;
    std::error_code ec;
    // The error_code overloads keep an unreadable folder from throwing: the loop ends, and the
    // sub-folders found so far are still visited.
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        // A link to a folder is not followed: it could lead back up the tree.
        if (it->is_directory(statError) && !it->is_symlink(statError)) subfolders.push_back(it->path().filename());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(subfolders.begin(), subfolders.end(), NaturalLess);
    for (const std::string& name : subfolders) AddFolder(base + name, recursive, inputs, plain);
}

std::string Replaced(const std::string& text, const std::string& field, const std::string& value) {
    std::string result = text;
    // The search resumes after the inserted value, so a value that itself contains the field is
    // not expanded again. With "out/{name}.jpg" and the value "{name}", the match at 4 is replaced
    // and the search goes on from 10; resuming at 4 would never end.
    for (size_t at = result.find(field); at != std::string::npos; at = result.find(field, at + value.size()))
        result.replace(at, field.size(), value);
    return result;
}

}  // namespace

std::vector<std::string> ListBatchInputs(const std::vector<std::string>& paths, bool recursive,
                                         std::vector<uint8_t>* plainFiles) {
    std::vector<std::string> inputs;
    std::vector<uint8_t> plain;
    for (const std::string& path : paths) {
        struct stat info {};
        // stat follows links, so a link to a folder given by the caller is expanded, unlike one
        // met inside a folder. A path that stat fails on is kept as an input.
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            AddFolder(path, recursive, inputs, plain);
        } else {
            inputs.push_back(path);
            plain.push_back(0);
        }
    }
    if (plainFiles) *plainFiles = std::move(plain);
    return inputs;
}

bool ParseShard(const std::string& text, Shard& shard) {
    const size_t slash = text.find('/');
    int32_t k = 0, n = 0;
    // The missing slash is tested first, since npos + 1 would wrap to 0. `shard` is written only
    // once both numbers have passed.
    if (slash == std::string::npos || !ParseInt32(std::string_view(text).substr(0, slash), k) ||
        !ParseInt32(std::string_view(text).substr(slash + 1), n) || n < 1 || k < 1 || k > n)
        return false;
    shard.index = static_cast<size_t>(k);
    shard.count = static_cast<size_t>(n);
    return true;
}

std::vector<std::string> ShardInputs(const std::vector<std::string>& inputs, const Shard& shard) {
    if (shard.count == 1) return inputs;
    std::vector<std::string> sorted = inputs;
    std::sort(sorted.begin(), sorted.end());
    // Without duplicates a path's rank depends only on the set of paths, and repeats of one path
    // share a slice.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<std::string> kept;
    for (const std::string& input : inputs) {
        // The rank counts from 0 and the slice from 1. For a, b, c, d and slice 2/2, ranks 1 and 3
        // leave remainder 1, so b and d are kept.
        const size_t rank = static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), input) - sorted.begin());
        if (rank % shard.count == shard.index - 1) kept.push_back(input);
    }
    return kept;
}

std::string InputStem(const std::string& input) {
    // Without a slash, npos + 1 wraps to 0 and the whole input is the name.
    std::string name = input.substr(input.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    // Only the last extension goes: "a.b.jpg" gives "a.b". A sole leading dot is no extension, so
    // ".jpg" stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    // "...jpg" leaves "..", and "..jpg" leaves ".": in a pattern such as
    // out/{name}/w.jpg either would name a folder outside the one meant.
    if (name == "." || name == "..") name.assign(name.size(), '_');
    return name;
}

std::string WithName(const std::string& pattern, const std::string& name) { return Replaced(pattern, "{name}", name); }
std::string WithSize(const std::string& pattern, const std::string& size) { return Replaced(pattern, "{size}", size); }

std::string SamePlaceKey(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return path;
    // weakly_canonical accepts a path whose last parts do not exist yet, as with an output still
    // to be written. If it fails, the key is only tidied as text, with links unresolved.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal().string() : resolved.string();
}
