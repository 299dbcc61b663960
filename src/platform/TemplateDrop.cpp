// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <utility>

#include "platform/TemplateDialog.h"
#include "platform/WindowPlacement.h"

// Files dropped on the window from a file manager.

namespace {

QStringList LocalPaths(const QMimeData* data) {
    QStringList paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

// Calls `then` from the event loop once `dialog` is hidden or gone, then
// goes.
class ClosingWatch : public QObject {
public:
    ClosingWatch(QWidget* dialog, QObject* context, std::function<void()> then)
        : QObject(dialog), m_context(context), m_then(std::move(then)) {
        dialog->installEventFilter(this);
    }
    ~ClosingWatch() override { Fire(); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && m_then) {
            Fire();
            deleteLater();
        }
        return false;
    }

private:
    void Fire() {
        // From the event loop: by then the dialog has left the modal stack.
        if (m_then && m_context) QTimer::singleShot(0, m_context.data(), std::exchange(m_then, nullptr));
    }
    QPointer<QObject> m_context;
    std::function<void()> m_then;
};

// Brings `window` to the front. On Wayland a window may take the focus only
// with an activation token from the desktop; Qt's Wayland plugin hands the
// compositor the one in XDG_ACTIVATION_TOKEN when the window asks to be
// activated. The variable is gone again afterwards either way, so that no
// program started later inherits a spent token.
void ComeForward(QWidget* window, const QString& activationToken) {
    const bool withToken = !activationToken.isEmpty() && !ClientPlacesWindows();
    if (withToken) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window->raise();
    window->activateWindow();
    if (withToken) qunsetenv("XDG_ACTIVATION_TOKEN");
}

}  // namespace

void TemplateDialog::DragAcceptFiles(bool accept) { setAcceptDrops(accept); }

void TemplateDialog::OnDropFiles(const QStringList&) {}

void TemplateDialog::OpenHanded(const QStringList& paths, const QString& activationToken) {
    // A bare call to come forward keeps what waits already.
    if (!paths.isEmpty()) m_handedPaths = paths;
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this) modal = nullptr;
    // The token serves once: for the dialog open over the window, if any.
    ComeForward(this, modal ? QString() : activationToken);
    if (modal) {
        ComeForward(modal, activationToken);
        if (!m_handedWatch) {
            m_handedWatch = new ClosingWatch(modal, this, [this] {
                m_handedWatch = nullptr;
                OpenHanded({});
            });
        }
        return;
    }
    const QStringList handed = std::exchange(m_handedPaths, {});
    if (!handed.isEmpty()) OnDropFiles(handed);
}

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
