// SPDX-License-Identifier: MIT
// Where a picture written to a path really goes.
//
// Links are followed the same way whether their target exists or not: a
// link to an existing file has that file replaced, a dangling link has the
// file it names created. Whatever is found at the end must be a regular file
// (or nothing yet); a folder, a pipe or a device is refused, so a writer
// never blocks on a FIFO or scribbles over a device. The check is cheap and
// touches nothing, so callers make it before decoding their input.
#pragma once

#include <sys/stat.h>

#include <string>

struct OutputTarget {
    std::string path;     // the file to create or replace, links resolved
    bool exists = false;  // a regular file is there now
    struct stat info {};  // its mode and owner when it exists
};

// False with a reason (the system's words where it has some) when `path`
// cannot be written as a picture file. `systemError`, when given, receives
// the errno of a system call that failed, or 0 when the path was refused by
// the checks themselves (a folder, a device, too many links).
bool ResolveOutputPath(const std::string& path, OutputTarget& target, std::string& error, int* systemError = nullptr);
