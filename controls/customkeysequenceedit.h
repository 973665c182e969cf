#pragma once
// A read-only field that captures one key chord (modifiers plus one key) for a global hotkey,
// shows it in the platform's notation and offers a trailing clear button. While it holds the
// focus that the user gave it (a click, Tab or Shift+Tab) it records: the program's own hotkeys
// are suspended, so that a chord in use reaches the field instead of firing. A focus the program
// handed it (a page shown, the control before it hidden) records nothing until it is clicked.
// A click anywhere outside it, Escape or its window going to the back ends the recording; the
// chord stays as it was typed.

#include "sysapi/hotkeys.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <optional>

class QAction;
class QHotkey;

class CustomKeySequenceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CustomKeySequenceEdit(QWidget* parent = nullptr);
    ~CustomKeySequenceEdit() override;

    QKeySequence keySequence() const { return m_keySequence; }
    void setKeySequence(const QKeySequence& seq);
    // Parses native text; the portable names (Ctrl+, Shift+, Alt+, Meta+) are accepted too.
    void setKeySequence(const QString& text);
    void clear();
    void updateDisplayText();

    // The hotkey the page registers the field's chord as. While it holds no registration, the
    // field says that its chord is not active.
    void setHotkey(QHotkey* hotkey);

    QAction* clearAction() const { return m_clearAction; }

    // Never narrower than its text, or its placeholder while empty, needs to show whole. It asks
    // for the width a chord of three modifiers that is not active takes in the language shown,
    // so that the fields of a page line up and keep their width when a chord stops working,
    // and for more where its own chord needs more.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    void keySequenceChanged(const QKeySequence& keySequence);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString notActive(const QKeySequence& seq) const;
    void retranslate();
    void setRecording(bool recording);
    void endRecording();

    QKeySequence m_keySequence;
    QAction* m_clearAction = nullptr;
    QPointer<QHotkey> m_hotkey;
    // The user gave the field the focus it holds, and has not ended its recording since.
    bool m_chosen = false;
    std::optional<sysapi::hotkeys::Suspension> m_recording;
};
