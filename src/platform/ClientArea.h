// SPDX-License-Identifier: MIT
// The widget that holds a template dialog's controls and hands paint and
// mouse input to the dialog's handlers in client coordinates. Private to the
// dialog base class.
#pragma once

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include "platform/QtGeometry.h"
#include "platform/TemplateDialog.h"

// The widget that holds the controls and hands paint and mouse input to the
// dialog's handlers in client coordinates.
class ClientArea : public QWidget {
public:
    explicit ClientArea(TemplateDialog* dialog) : QWidget(dialog), m_dialog(dialog) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        PaintDC dc(painter, Rect(0, 0, width(), height()), event->region());
        m_dialog->OnEraseBkgnd(dc);
        m_dialog->OnPaint(dc);
    }

    // Without mouse capture the dialog sees only what happens over its own
    // client area and not over a control that takes mouse input. Qt grabs
    // the mouse implicitly while a button is held, so the events it delivers
    // from elsewhere are dropped here.
    bool Seen(const QMouseEvent* e) const {
        const QPoint p = e->position().toPoint();
        return rect().contains(p) && childAt(p) == nullptr;
    }

    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (!Seen(e)) return;
        Press(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        e->accept();
        if (!Seen(e)) return;
        if (e->button() == Qt::LeftButton) {
            m_dialog->SetPointerShape(Qt::ArrowCursor);
            m_dialog->OnLButtonDblClk(m_dialog->MouseFlags(e->buttons(), e->modifiers()),
                                      FromQPoint(e->position().toPoint()));
            return;
        }
        Press(e);
    }
    bool event(QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return QWidget::event(e);
        auto* help = static_cast<QHelpEvent*>(e);
        Rect area;
        const QString tip = m_dialog->ClientToolTip(FromQPoint(help->pos()), &area);
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this, ToQRect(area));
        }
        return true;
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (!Seen(e)) return;
        m_dialog->SetPointerShape(Qt::ArrowCursor);
        const unsigned flags = m_dialog->MouseFlags(e->buttons(), e->modifiers());
        const Point p = FromQPoint(e->position().toPoint());
        if (e->button() == Qt::LeftButton)
            m_dialog->OnLButtonUp(flags, p);
        else if (e->button() == Qt::RightButton)
            m_dialog->OnRButtonUp(flags, p);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        if (!Seen(e)) return;
        m_dialog->SetPointerShape(Qt::ArrowCursor);
        m_dialog->OnMouseMove(m_dialog->MouseFlags(e->buttons(), e->modifiers()), FromQPoint(e->position().toPoint()));
    }
    void wheelEvent(QWheelEvent* e) override {
        e->accept();
        const int dy = e->angleDelta().y();
        if (dy == 0) return;
        // One step per event, whatever its size: the handler counts messages.
        const unsigned flags = m_dialog->MouseFlags(e->buttons(), e->modifiers());
        m_dialog->OnMouseWheel(flags, dy > 0 ? WHEEL_DELTA : -WHEEL_DELTA, FromQPoint(e->globalPosition().toPoint()));
    }

private:
    void Press(QMouseEvent* e) {
        m_dialog->SetPointerShape(Qt::ArrowCursor);
        const unsigned flags = m_dialog->MouseFlags(e->buttons(), e->modifiers());
        const Point p = FromQPoint(e->position().toPoint());
        if (e->button() == Qt::LeftButton)
            m_dialog->OnLButtonDown(flags, p);
        else if (e->button() == Qt::RightButton)
            m_dialog->OnRButtonDown(flags, p);
    }

    TemplateDialog* m_dialog;
};
