// SPDX-License-Identifier: MIT
#include "session/SystemErrorText.h"

#include <cerrno>
#include <cstring>

// Pattern texts are marked for translation; the strerror text is passed as Plain, since it has no
// such entry.
UiMessage SystemErrorText(int errorNumber) {
    switch (errorNumber) {
        case EACCES:
        case EPERM: return UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "没有写入这个位置的权限"));
        case EROFS: return UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "这个位置是只读的"));
        case ENOSPC:
        case EDQUOT: return UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "磁盘空间不足"));
        case ENOENT:
        case ENOTDIR: return UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "文件夹不存在"));
        case ENAMETOOLONG: return UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "文件名太长"));
        // Also reached with 0, when ExportWallpaper has a failure with neither an error number nor
        // a message.
        default: return UiMessage::Plain(std::strerror(errorNumber));
    }
}
