// SPDX-License-Identifier: MIT
#include "image/InputFile.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

bool InputFile::Open(const char* path, std::string& error) {
    // A reused object must not go on reading through the previous file's pipe.
    m_pipe.reset();
    if (path == nullptr || !m_file.Open(path, "rb")) {
        error = std::strerror(path == nullptr ? EINVAL : errno);
        return false;
    }
    struct stat st {};
    if (fstat(fileno(m_file.File()), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    // When fstat fails, st_mode keeps its initial zero, so the file counts as not regular and is
    // read as a pipe.
    if (!S_ISREG(st.st_mode)) m_pipe = std::make_unique<CPipeStream>(m_file.File());
    return true;
}
