#include "customkeysequenceedit.h"
#include "core/qhelper.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

CustomKeySequenceEdit::CustomKeySequenceEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setPlaceholderText(tr("Press Hotkey"));
    m_clearAction = new QAction(this);
    // The style's clear icon comes from the icon theme, whose first look-up reads the theme from
    // disk; the hotkey fields are on pages hidden at start.
    qhelper::AtFirstShow(this, [this] {
        m_clearAction->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    });
    m_clearAction->setToolTip(tr("Clean Hotkey"));
    addAction(m_clearAction, QLineEdit::TrailingPosition);
    connect(m_clearAction, &QAction::triggered, this, &CustomKeySequenceEdit::clear);
    connect(
        this, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_clearAction->setVisible(!text.isEmpty()); }, Qt::DirectConnection);
    m_clearAction->setVisible(false);
}

CustomKeySequenceEdit::~CustomKeySequenceEdit() = default;

void CustomKeySequenceEdit::setKeySequence(const QKeySequence& seq)
{
    if (seq == m_keySequence)
        return;
    m_keySequence = seq;
    setText(m_keySequence.toString(QKeySequence::NativeText));
    emit keySequenceChanged(m_keySequence);
}

void CustomKeySequenceEdit::setKeySequence(const QString& text)
{
    setKeySequence(QKeySequence(text, QKeySequence::NativeText));
}

void CustomKeySequenceEdit::clear()
{
    if (m_keySequence.isEmpty())
        return;
    m_keySequence = QKeySequence();
    QLineEdit::clear();
    emit keySequenceChanged(m_keySequence);
}

void CustomKeySequenceEdit::updateDisplayText()
{
    setText(m_keySequence.toString(QKeySequence::NativeText));
}

void CustomKeySequenceEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
        return;   // wait for the main key
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::NoModifier)
        return;   // a bare key is never a hotkey, and never edits the text
    m_keySequence = QKeySequence(QKeyCombination(modifiers, Qt::Key(event->key())));
    setText(m_keySequence.toString(QKeySequence::NativeText));
    emit keySequenceChanged(m_keySequence);
    event->accept();
}

void CustomKeySequenceEdit::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void CustomKeySequenceEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void CustomKeySequenceEdit::retranslate()
{
    setPlaceholderText(tr("Press Hotkey"));
    if (m_clearAction)
        m_clearAction->setToolTip(tr("Clean Hotkey"));
}
