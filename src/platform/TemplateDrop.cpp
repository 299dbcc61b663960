// SPDX-License-Identifier: MIT
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "platform/TemplateDialog.h"

// Files dropped on the window from a file manager.

namespace {

QStringList LocalPaths(const QMimeData* data) {
    QStringList paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace

void TemplateDialog::DragAcceptFiles(bool accept) { setAcceptDrops(accept); }

void TemplateDialog::OnDropFiles(const QStringList&) {}

void TemplateDialog::dragEnterEvent(QDragEnterEvent* e) {
    // Only files: dragged text or a web address is no file to open.
    if (!LocalPaths(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void TemplateDialog::dragMoveEvent(QDragMoveEvent* e) {
    if (!LocalPaths(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void TemplateDialog::dropEvent(QDropEvent* e) {
    const QStringList paths = LocalPaths(e->mimeData());
    if (paths.isEmpty()) return;
    e->acceptProposedAction();
    OnDropFiles(paths);
}
