// SPDX-License-Identifier: MIT
#include "session/SystemErrorText.h"

#include <cerrno>
#include <cstring>

std::string SystemErrorText(int errorNumber) {
    switch (errorNumber) {
        case EACCES:
        case EPERM: return "没有写入这个位置的权限";
        case EROFS: return "这个位置是只读的";
        case ENOSPC:
        case EDQUOT: return "磁盘空间不足";
        case ENOENT:
        case ENOTDIR: return "文件夹不存在";
        case ENAMETOOLONG: return "文件名太长";
        default: return std::strerror(errorNumber);
    }
}
