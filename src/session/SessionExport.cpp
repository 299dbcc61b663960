// SPDX-License-Identifier: MIT
// Export: writes the preview, exactly the screen size, as JPEG, BMP or PNG.
#include "image/PictureFileName.h"
#include "image/PictureSave.h"
#include "image/TrueColour.h"
#include "session/EditingSession.h"
#include "session/SystemErrorText.h"

namespace {

bool HasExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

UiMessage ExportFailed(UiMessage why) {
    return UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "导出壁纸失败: %1"), {std::move(why)});
}

}  // namespace

EditingSession::ExportResult EditingSession::ExportWallpaper(const std::string& chosen,
                                                             const std::string& defaultExtension) {
    ExportResult result;
    if (!m_bLoaded) {
        result.message = UiMessage::Pattern(kNothingToExport);
        return result;
    }
    result.path = chosen;
    if (!HasExtension(result.path)) result.path += "." + defaultExtension;
    const uint32_t type = PictureFormatForName(result.path);
    if (type == kFormatNone) {
        result.message =
            UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "只能导出 JPG、BMP 或 PNG 格式的壁纸,请换一个文件名。"));
        return result;
    }
    ComposePreview();
    if (!m_pPreview || !m_pPreview->IsValid()) {
        // A picture the load refused, or a preview refused outright
        // (memory), says why.
        std::string why = m_strLoadMessage;
        if (why.empty() && m_pPreview) why = m_pPreview->LastError();
        result.message = why.empty() ? UiMessage::Pattern(VEXLOR_TR_NOOP("Vexlor", "没有可以导出的图像。"))
                                     : ExportFailed(UiMessage::Pattern(why));
        return result;
    }
    // A preview step that was refused (memory) leaves another size: nothing
    // but exactly the screen size is ever written.
    if (static_cast<int64_t>(m_pPreview->GetWidth()) != m_nScreenWidth ||
        static_cast<int64_t>(m_pPreview->GetHeight()) != m_nScreenHeight) {
        result.message = ExportFailed(UiMessage::Pattern(m_pPreview->LastError()));
        return result;
    }
    // A palette preview the JPEG writer would refuse goes out as true colour.
    CPicture trueColour;
    CPicture* written = m_pPreview.get();
    if (type == kFormatJpeg && m_pPreview->GetBpp() < 24 && !m_pPreview->IsGrayScale()) {
        TrueColourCopy(*m_pPreview, trueColour);
        trueColour.SetTransparentIndex(-1);
        written = &trueColour;
    }
    const Outcome saved = SavePicture(*written, result.path.c_str(), type);
    result.written = saved.IsApplied();
    if (result.written) {
        m_bModified = false;
    } else {
        // A failure the system reported (or one without words of its own)
        // is given in words of our own; the writers' messages stand.
        const bool system = saved.systemError != 0 || saved.message.empty();
        result.message = ExportFailed(system ? SystemErrorText(saved.systemError) : UiMessage::Plain(saved.message));
    }
    return result;
}
