#pragma once
// A read-only field that captures one key chord (modifiers plus one key) for a global hotkey,
// shows it in the platform's notation and offers a trailing clear button.

#include <QKeySequence>
#include <QLineEdit>

class QAction;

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

    QAction* clearAction() const { return m_clearAction; }

signals:
    void keySequenceChanged(const QKeySequence& keySequence);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QKeySequence m_keySequence;
    QAction* m_clearAction = nullptr;
};
