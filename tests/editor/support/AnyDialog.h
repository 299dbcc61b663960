// SPDX-License-Identifier: MIT
// One of the program's four skinned dialogs by name, for tests that go
// through all of them: "editor", "text", "other size" or "about".
#pragma once

#include <memory>
#include <string>

#include "editor/OtherSizeDlg.h"
#include "editor/VexlorDlg.h"
#include "text/DlgText.h"
#include "ui/AboutDlg.h"

namespace editortest {

inline std::unique_ptr<TemplateDialog> MakeDialog(const std::string& which) {
    if (which == "editor") return std::make_unique<CVexlorDlg>();
    if (which == "text") return std::make_unique<CDlgText>();
    if (which == "other size") return std::make_unique<COtherSizeDlg>();
    return std::make_unique<CAboutDlg>();
}

}  // namespace editortest
