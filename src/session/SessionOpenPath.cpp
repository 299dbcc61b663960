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

namespace {

std::string Quoted(const std::string& path) { return "“" + path + "”"; }

}  // namespace

std::string EditingSession::OpenPath(const std::string& path) {
    std::error_code ec;
    // Relative paths are the caller's: a terminal's working folder. The
    // remembered folder must stay valid after the program has moved on.
    const fs::path full = fs::absolute(fs::path(path), ec).lexically_normal();
    const fs::file_status status = fs::status(full, ec);
    if (path.empty() || !fs::exists(status)) return "找不到" + Quoted(path) + "。";
    if (fs::is_directory(status)) {
        if (::access(full.c_str(), R_OK | X_OK) != 0) return "无法读取文件夹" + Quoted(path) + "。";
        OpenFolder(full.string());
        return std::string();
    }
    if (::access(full.c_str(), R_OK) != 0) return "无法读取" + Quoted(path) + "。";

    // The strip lists the folder's pictures as folder + name; the file is
    // looked for among them under the same spelling. It is one of them when
    // the listing would keep it: a regular file (or a link to one) named
    // like a picture.
    const std::string folder = WithTrailingSeparator(full.parent_path().string());
    const std::string wanted = folder + full.filename().string();
    if (ReadFormatForName(full.filename().string()) == kFormatNone || !IsListableFile(wanted))
        return Quoted(path) + "不是可以打开的图片(JPG、PNG、BMP、HEIC、AVIF 或 WebP 文件)。";

    // The pointer would be over the thumbnail it clicked. A large folder is
    // listed behind the window, and the page shows once the file is listed.
    m_strip.OpenFolderAt(folder, wanted);
    // A picture that fails to decode is reported by the load itself (the
    // window's "无法打开图片" message), which keeps the session as it was.
    LoadPicture(wanted);
    m_nBorderOffsetX = m_nBorderOffsetY = 0;
    return std::string();
}
