#include "customkeysequenceedit.h"
#include "core/qhelper.h"
#include "keyboardfocus.h"
#include "lineedittext.h"
#include "platform/qhotkey.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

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
        [this](const QString& text) {
            m_clearAction->setVisible(!text.isEmpty());
            updateGeometry();
        },
        Qt::DirectConnection);
    m_clearAction->setVisible(false);
    keyboardfocus::follow(this);
}

CustomKeySequenceEdit::~CustomKeySequenceEdit() = default;

void CustomKeySequenceEdit::setKeySequence(const QKeySequence& seq)
{
    if (seq == m_keySequence)
        return;
    m_keySequence = seq;
    updateDisplayText();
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
    if (m_keySequence.isEmpty() || !m_hotkey || m_hotkey->isRegistered())
        setText(m_keySequence.toString(QKeySequence::NativeText));
    else
        setText(notActive(m_keySequence));
}

QString CustomKeySequenceEdit::notActive(const QKeySequence& seq) const
{
    //: A hotkey that does not work: another program holds it, or the keyboard lacks its key.
    return tr("%1 (not active)").arg(seq.toString(QKeySequence::NativeText));
}

QSize CustomKeySequenceEdit::minimumSizeHint() const
{
    QSize hint = QLineEdit::minimumSizeHint();
    const QString shown = text().isEmpty() ? placeholderText() : text();
    hint.setWidth(std::max(hint.width(), lineedittext::widthFor(this, shown)));
    return hint;
}

QSize CustomKeySequenceEdit::sizeHint() const
{
    const QKeySequence threeModifiers(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F12);
    QSize hint = QLineEdit::sizeHint();
    for (const QString& text : {placeholderText(), notActive(threeModifiers), notActive(m_keySequence)})
        hint.setWidth(std::max(hint.width(), lineedittext::widthFor(this, text, lineedittext::Buttons::All)));
    return hint.expandedTo(minimumSizeHint());
}

void CustomKeySequenceEdit::setHotkey(QHotkey* hotkey)
{
    if (m_hotkey)
        disconnect(m_hotkey, nullptr, this, nullptr);
    m_hotkey = hotkey;
    if (hotkey)
        connect(hotkey, &QHotkey::registeredChanged, this, &CustomKeySequenceEdit::updateDisplayText);
    updateDisplayText();
}

void CustomKeySequenceEdit::keyPressEvent(QKeyEvent* event)
{
    if (hasFocus() && !m_chosen) {
        event->ignore();   // a focus the program handed over takes no chord
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_recording) {
        endRecording();
        event->accept();
        return;
    }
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
    updateDisplayText();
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

void CustomKeySequenceEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const keyboardfocus::Mover mover = keyboardfocus::moverOf(event->reason());
    if (mover != keyboardfocus::Mover::Unchanged)
        m_chosen = mover != keyboardfocus::Mover::Program;
    setRecording(m_chosen);
}

void CustomKeySequenceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Back in front, the window gives the field its focus again, but the user did not choose it.
    if (event->reason() == Qt::ActiveWindowFocusReason)
        m_chosen = false;
    setRecording(false);
}

// A click on a field that the program handed the focus to chooses it all the same.
void CustomKeySequenceEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (hasFocus()) {
        m_chosen = true;
        setRecording(true);
    }
}

// A hidden field may keep the focus (when nothing else takes it); it records only while shown.
void CustomKeySequenceEdit::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    setRecording(hasFocus() && m_chosen);
}

void CustomKeySequenceEdit::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    setRecording(false);
}

// While the field records, a click anywhere else in the program ends the recording. A click on
// what takes no focus (the page around the fields, a tab's pill) leaves the focus in the field,
// which then holds it as a focus the program handed over: it takes no chord until clicked.
bool CustomKeySequenceEdit::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && watched->isWidgetType() && m_recording) {
        auto* clicked = static_cast<QWidget*>(watched);
        if (clicked != this && !isAncestorOf(clicked))
            endRecording();
    }
    return QLineEdit::eventFilter(watched, event);
}

void CustomKeySequenceEdit::endRecording()
{
    m_chosen = false;
    setRecording(false);
}

void CustomKeySequenceEdit::retranslate()
{
    setPlaceholderText(tr("Press Hotkey"));
    if (m_clearAction)
        m_clearAction->setToolTip(tr("Clean Hotkey"));
    updateDisplayText();
    updateGeometry();   // the placeholder, and the words beside a chord that is not active
}

void CustomKeySequenceEdit::setRecording(bool recording)
{
    if (!recording) {
        if (m_recording)
            qApp->removeEventFilter(this);
        m_recording.reset();
    } else if (!m_recording) {
        m_recording.emplace();
        qApp->installEventFilter(this);
    }
}
