// SPDX-License-Identifier: MIT
// Opening a path given on the command line or dropped on the window.
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "gallery/FolderScan.h"
#include "image/PictureFileName.h"
#include "image/PictureTypes.h"
#include "session/EditingSession.h"

namespace fs = std::filesystem;

UiMessage EditingSession::OpenPath(const std::string& path) {
    std::error_code ec;
    // Relative paths are the caller's: a terminal's working folder. The
    // remembered folder must stay valid after the program has moved on.
    const fs::path full = fs::absolute(fs::path(path), ec).lexically_normal();
    const fs::file_status status = fs::status(full, ec);
    if (path.empty() || !fs::exists(status))
        return UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "找不到“%1”。"), {UiMessage::Plain(path)});
    if (fs::is_directory(status)) {
        if (::access(full.c_str(), R_OK | X_OK) != 0)
            return UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "无法读取文件夹“%1”。"), {UiMessage::Plain(path)});
        OpenFolder(full.string());
        return UiMessage();
    }
    if (::access(full.c_str(), R_OK) != 0)
        return UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "无法读取“%1”。"), {UiMessage::Plain(path)});

    // The strip lists the folder's pictures as folder + name; the file is
    // looked for among them under the same spelling. It is one of them when
    // the listing would keep it: a regular file (or a link to one) named
    // like a picture.
    const std::string folder = WithTrailingSeparator(full.parent_path().string());
    const std::string wanted = folder + full.filename().string();
    if (ReadFormatForName(full.filename().string()) == kFormatNone || !IsListableFile(wanted))
        return UiMessage::Pattern(
            VEXLOR_TR_NOOP("Vexlor", "“%1”不是可以打开的图片(JPG、PNG、BMP、HEIC、AVIF 或 WebP 文件)。"),
            {UiMessage::Plain(path)});

    // The pointer would be over the thumbnail it clicked. A large folder is
    // listed behind the window, and the page shows once the file is listed.
    m_strip.OpenFolderAt(folder, wanted);
    // A picture that fails to decode is reported by the load itself (the
    // window's "无法打开图片" message), which keeps the session as it was.
    LoadPicture(wanted);
    m_nBorderOffsetX = m_nBorderOffsetY = 0;
    return UiMessage();
}
