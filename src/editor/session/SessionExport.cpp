// Export: writes the preview, exactly the screen size, as JPEG, BMP or PNG.
#include <cerrno>

#include "editor/session/EditingSession.h"
#include "editor/session/SystemErrorText.h"
#include "image/PictureFileName.h"

namespace {

// The same pixels as a 24-bit picture, for a palette preview the JPEG writer
// would refuse (a colour palette, as after the pseudo-colour effect).
void ToTrueColour(const CPicture& source, CPicture& out) {
    out.CopyInfo(source);
    if (!out.Create(source.GetWidth(), source.GetHeight(), 24, source.GetType())) return;
    out.SetTransparentIndex(-1);
    for (uint32_t y = 0; y < source.GetHeight(); ++y)
        for (uint32_t x = 0; x < source.GetWidth(); ++x) out.SetPixelColor(x, y, source.GetPixelColor(x, y, false));
}

bool HasExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

EditingSession::ExportResult EditingSession::ExportWallpaper(const std::string& chosen,
                                                             const std::string& defaultExtension) {
    ExportResult result;
    if (!m_bLoaded) {
        result.message = "图像编辑区是空的,不能导出壁纸!";
        return result;
    }
    result.path = chosen;
    if (!HasExtension(result.path)) result.path += "." + defaultExtension;
    const uint32_t type = PictureFormatForName(result.path);
    if (type == kFormatNone) {
        result.message = "只能导出 JPG、BMP 或 PNG 格式的壁纸,请换一个文件名。";
        return result;
    }
    ComposePreview();
    if (!m_pPreview || !m_pPreview->IsValid()) {
        result.message = "没有可以导出的图像。";
        return result;
    }
    bool ok;
    errno = 0;
    if (type == kFormatBmp || type == kFormatPng) {
        ok = m_pPreview->Save(result.path.c_str(), type);
        if (!ok) result.message = std::string("导出壁纸失败: ") + m_pPreview->LastError();
    } else if (m_pPreview->GetBpp() < 24 && !m_pPreview->IsGrayScale()) {
        CPicture trueColour;
        ToTrueColour(*m_pPreview, trueColour);
        ok = trueColour.Save(result.path.c_str(), kFormatJpeg);
        if (!ok) result.message = std::string("导出壁纸失败: ") + trueColour.LastError();
    } else {
        ok = m_pPreview->Save(result.path.c_str(), kFormatJpeg);
        if (!ok) result.message = std::string("导出壁纸失败: ") + m_pPreview->LastError();
    }
    if (ok) {
        result.written = true;
        m_bModified = false;
    } else if (result.message == "导出壁纸失败: " || errno == ENOSPC || errno == EDQUOT || errno == ENAMETOOLONG) {
        // A full disk or an overlong name shows only while writing or
        // renaming, after the writer has named its own failure; no earlier
        // step leaves these numbers behind for another cause.
        result.message = std::string("导出壁纸失败: ") + SystemErrorText(errno);
    }
    return result;
}
