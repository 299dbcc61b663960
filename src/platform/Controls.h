// SPDX-License-Identifier: MIT
// The plain controls of the dialog templates, as Qt widgets that behave the
// way the templates' controls do: group boxes and labels let mouse input
// through to the dialog, a label with the notify style reports a click,
// radio buttons keep their caption as data without showing it, and edits
// limit what can be typed.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <cstdint>

// A group box: an etched frame (and its text, if any) that takes no mouse
// input, so that presses, moves and the wheel over it reach the dialog.
class GroupFrame : public QWidget {
    Q_OBJECT
public:
    explicit GroupFrame(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// A text label. Without the notify style it takes no mouse input; with it,
// a left-button release on it emits clicked(). A label with the link style
// is one a keyboard user reaches by Tab: Enter or Space then clicks it, and
// it shows the focus by the style's focus frame.
class TemplateLabel : public QLabel {
    Q_OBJECT
public:
    explicit TemplateLabel(QWidget* parent = nullptr);
    void SetNotify(bool notify);
    bool IsNotify() const { return m_notify; }
    void SetLink(bool link);
    bool IsLink() const { return m_link; }
    // What a click does: emits clicked().
    void Click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_notify = false;
    bool m_link = false;
    bool m_pressed = false;
};

// A radio button whose caption is kept (text()) but not drawn when the
// control is too narrow to show it, as the template's tiny size radios are:
// only the indicator is painted then.
class TemplateRadio : public QRadioButton {
    Q_OBJECT
public:
    explicit TemplateRadio(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A single-line edit with the platform's typing limit, counted in GBK bytes:
// typing, pasting and input-method text that would make the text longer than
// the limit are refused, while text set by the program is never cut. With
// digits only, only 0-9 can be typed.
class TemplateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TemplateEdit(QWidget* parent = nullptr);
    void SetLimitBytes(int bytes);  // 0: no limit
    int LimitBytes() const { return m_limit; }
    void SetDigitsOnly(bool on);
    bool IsDigitsOnly() const { return m_digitsOnly; }

    // Whether inserting `typed` in place of the selection is allowed.
    bool AcceptsInsertion(const QString& typed) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int m_limit = 0;
    bool m_digitsOnly = false;
};

// A widget class of the program's own that a template control can be bound
// to. The dialog hands it the template's style flags (ControlFlag), so that
// the styles only the class can honour (an owner-drawn list) are not lost.
class TemplateStyled {
public:
    virtual ~TemplateStyled() = default;
    virtual void ApplyTemplateStyle(uint32_t flags) = 0;
};

// The sorted style of a combo box or list box: AddControlString keeps its
// entries in the platform's sorted order.
void SetSortedControl(QWidget* control, bool sorted);
bool IsSortedControl(const QWidget* control);
// Adds an entry to a combo box or list box as the platform's add-string
// does: at the end, or, with the sorted style, after every entry that does
// not sort after it (case-insensitive, locale-aware). Returns its position,
// -1 for a control that holds no entries.
int AddControlString(QWidget* control, const QString& text);
