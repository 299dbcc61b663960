// Export: writes the preview, exactly the screen size, as JPEG or BMP.
#include <cerrno>
#include <cstring>

#include "editor/session/EditingSession.h"
#include "gallery/FileType.h"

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
    const std::string type = GetFileType(result.path);
    if (type == "ERR") {
        result.message = "只能导出 JPG 或 BMP 格式的壁纸,请换一个文件名。";
        return result;
    }
    ComposePreview();
    if (!m_pPreview || !m_pPreview->IsValid()) {
        result.message = "没有可以导出的图像。";
        return result;
    }
    // A preview step that was refused (memory) leaves another size: nothing
    // but exactly the screen size is ever written.
    if (static_cast<int64_t>(m_pPreview->GetWidth()) != m_nScreenWidth ||
        static_cast<int64_t>(m_pPreview->GetHeight()) != m_nScreenHeight) {
        result.message = std::string("导出壁纸失败: ") + m_pPreview->LastError();
        return result;
    }
    bool ok;
    if (type == "BMP") {
        ok = m_pPreview->Save(result.path.c_str(), kFormatBmp);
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
    } else if (result.message == "导出壁纸失败: ") {
        result.message += std::strerror(errno);
    }
    return result;
}
