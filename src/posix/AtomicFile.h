// SPDX-License-Identifier: MIT
// A file that appears whole or not at all.
//
// The bytes go into an unnamed file (O_TMPFILE) in the target's folder, which
// is linked in and renamed over the target only once it is complete and on
// disk: a process killed in the middle, even by SIGKILL, leaves nothing
// behind. On file systems that refuse unnamed files a hidden named file is
// used instead, and it is removed if the process is ended by a catchable
// signal (hang-up, interrupt, quit, terminate, broken pipe) while writing.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "posix/OutputPath.h"

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // discards what was not committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts the file that will become `target`: a replaced file keeps its
    // mode and, where we may, its owner; a new one gets the mode any new file
    // would get.
    bool Open(const OutputTarget& target, std::string& error);
    FILE* File() const { return m_file; }
    // Flushes, syncs and puts the file in place.
    bool Commit(std::string& error);
    void Discard();
    // The errno behind the last failure of Open or Commit.
    int ErrorNumber() const { return m_errorNumber; }

    // Tests reach the named-file way on file systems that would take an
    // unnamed file.
    static void UseNamedFilesOnly(bool on);

private:
    // Puts the system's words for errno `number` into `error` and keeps the number.
    void Fail(std::string& error, int number);
    bool OpenNamed(std::string& error);
    // Gives the unnamed file the name `name`. A name that is taken fails
    // without a reason when `takenOk`, so the caller can try another.
    bool LinkInto(const std::string& name, bool takenOk, std::string& error);

    OutputTarget m_target;
    FILE* m_file = nullptr;
    int m_fd = -1;
    std::string m_named;  // the hidden file's path, for the named way only
    int m_errorNumber = 0;
};
