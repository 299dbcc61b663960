// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/QtGeometry.h"
#include "platform/TemplateDialog.h"
#include "platform/WindowPlacement.h"

// The non-client area: the frame and caption painted by the dialog, caption
// presses and window moves, the system menu.

void SystemMenu::Enable(int id, bool enabled) {
    for (auto& item : m_items)
        if (item.id == id) item.enabled = enabled;
}

void TemplateDialog::ShowSystemMenu(Point screen) {
    // Set afresh each time the menu opens, since the window may have been minimized or restored
    // since the last time.
    m_systemMenu.Enable(SC_RESTORE, isMinimized());
    QMenu menu(this);
    for (const SystemMenu::Item& item : m_systemMenu.Items()) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(item.text);
        a->setData(item.id);
        a->setEnabled(item.enabled);
    }
    // Blocks until the menu closes; null when it is dismissed without a choice, and then no
    // command runs.
    QAction* chosen = menu.exec(ToQPoint(screen));
    if (chosen) OnSysCommand(chosen->data().toInt());
}

void TemplateDialog::OnSysCommand(int id) {
    // The low four bits of the id are dropped before the comparison, so 0xF012 is handled as
    // 0xF010.
    switch (id & 0xFFF0) {
        case SC_CLOSE: SendCloseMessage(); break;
        case SC_MINIMIZE: showMinimized(); break;
        case SC_RESTORE: showNormal(); break;
        case SC_MOVE:
            // Greyed on Wayland; a key or a caller may still ask for it.
            if (ClientPlacesWindows()) BeginKeyboardMove();
            break;
        default: break;
    }
}

int TemplateDialog::OnNcHitTest(Point p) {
    // The order matters: past the client and outside tests, the caption test needs only y, so the
    // side frame beside the caption counts as caption too.
    if (ClientRectInWindow().Contains(p)) return HTCLIENT;
    if (p.x < 0 || p.y < 0 || p.x >= width() || p.y >= height()) return HTNOWHERE;
    if (p.y < kCyCaption + kCyFrame) return HTCAPTION;
    return HTBORDER;
}

void TemplateDialog::OnNcPaint(QPainter& painter) {
    // Cutting the client area out leaves only the frame's rectangles to fill, so the dialog's
    // contents are not painted over.
    const QRegion frame = QRegion(rect()) - QRegion(ToQRect(ClientRectInWindow()));
    for (const QRect& r : frame) painter.fillRect(r, QColor(64, 64, 64));
    painter.setPen(Qt::white);
    painter.drawText(QRect(kCxFrame + 22, kCyFrame + 2, width() - 2 * kCxFrame - 22, 30), Qt::AlignLeft | Qt::AlignTop,
                     m_title);
}

void TemplateDialog::OnNcMouseMove(int, Point) {}

void TemplateDialog::OnNcLButtonDown(int, Point) {}

void TemplateDialog::OnNcRButtonUp(int hitTest, Point p) {
    if (hitTest == HTCAPTION) ShowSystemMenu(WindowToScreen(p));
}

void TemplateDialog::OnActivate(bool) { InvalidateFrame(); }

void TemplateDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnNcPaint(painter);
}

void TemplateDialog::mousePressEvent(QMouseEvent* e) {
    e->accept();
    const QPoint p = e->position().toPoint();
    SetPointerShape(Qt::ArrowCursor);
    // A press of any button ends a keyboard move and is used up by it; the window stays where it
    // was last moved.
    if (m_keyboardMove) {
        m_keyboardMove = false;
        releaseMouse();
        releaseKeyboard();
        return;
    }
    const int hit = OnNcHitTest(FromQPoint(p));
    if (e->button() != Qt::LeftButton) return;
    // A caption press is only noted here, because it may become a drag. mouseReleaseEvent reports
    // it if the window was not moved.
    if (hit == HTCAPTION) {
        m_captionPressed = true;
        m_captionMoved = false;
        m_pressWindowPoint = p;
        m_pressGlobal = e->globalPosition().toPoint();
        m_pressWindowPos = pos();
        return;
    }
    OnNcLButtonDown(hit, FromQPoint(p));
}

// Qt sends this event in place of the second press, so without forwarding it every other fast
// click would be lost.
void TemplateDialog::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void TemplateDialog::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    const QPoint global = e->globalPosition().toPoint();
    if (m_keyboardMove) {
        move(m_pressWindowPos + (global - m_pressGlobal));
        return;
    }
    if (m_captionPressed && (e->buttons() & Qt::LeftButton)) {
        // The threshold holds only until the drag starts. With a distance of 10, a shift of (6, 3)
        // is still a click and (6, 4) starts the move; afterwards the window follows even back to
        // its starting point.
        if (!m_captionMoved && (global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance()) return;
        if (!m_captionMoved) {
            m_captionMoved = true;
            // Let the window manager move the window where it can; otherwise
            // follow the pointer ourselves. On Wayland the compositor alone
            // moves windows: when it takes no move (no pointer of its own
            // behind the press) the window stays where it is, since a move
            // of our own would only tell Qt a position the compositor never
            // used.
            if (StartSystemMove() || !ClientPlacesWindows()) {
                // The drag is over for this class, so later moves and the release must not act on
                // it.
                m_captionPressed = false;
                return;
            }
        }
        // Counted from the press, not from the last event, so no error adds up: pressed at (500,
        // 300) with the window at (100, 80), a pointer at (520, 310) puts it at (120, 90).
        move(m_pressWindowPos + (global - m_pressGlobal));
        return;
    }
    SetPointerShape(Qt::ArrowCursor);
    const Point p = FromQPoint(e->position().toPoint());
    OnNcMouseMove(OnNcHitTest(p), p);
}

void TemplateDialog::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    const Point p = FromQPoint(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
        if (m_captionPressed) {
            m_captionPressed = false;
            // The delayed press is reported at the point where the button went down, not where it
            // came up.
            if (!m_captionMoved) OnNcLButtonDown(HTCAPTION, FromQPoint(m_pressWindowPoint));
        }
        return;
    }
    if (e->button() == Qt::RightButton) {
        const int hit = OnNcHitTest(p);
        if (hit != HTCLIENT) OnNcRButtonUp(hit, p);
    }
}

bool TemplateDialog::StartSystemMove() { return windowHandle() && windowHandle()->startSystemMove(); }

void TemplateDialog::BeginKeyboardMove() {
    // Shares the starting points of a caption drag, so mouseMoveEvent works out the position in
    // the same way. Both grabs last until they are released, which mousePressEvent does.
    m_keyboardMove = true;
    m_pressGlobal = QCursor::pos();
    m_pressWindowPos = pos();
    setCursor(Qt::SizeAllCursor);
    grabMouse();
    grabKeyboard();
}

void TemplateDialog::MoveWindowBy(QPoint delta) { move(pos() + delta); }
