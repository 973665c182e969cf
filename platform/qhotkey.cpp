/*
 * Turns a Qt key sequence into the system's chord and keeps at most one system hotkey registration
 * for it. setShortcut drops any registration, stores the sequence and, when asked, has
 * registerShortcut register the chord with callbacks that hold only a guarded pointer. A failed or
 * lost registration goes to tellNotActive, which words the warning, and a success clears the
 * notice so a later failure warns again. isRegistered and registrationLost both ask the system
 * whether the registration still holds, because it may have ended before its notice arrives.
 */
#include "qhotkey.h"

#include <QPointer>

namespace hk = sysapi::hotkeys;

namespace {
std::optional<hk::KeyCode> nativeKey(int key)
{
    // Letters and digits pass through as their Qt key value, so Qt::Key_A is handed on unchanged
    // as the key code.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return hk::KeyCode(key);
    // Punctuation also passes through as its Qt value, while the named keys map to the system's
    // own codes: Backspace becomes kKeyDelete and Delete becomes kKeyForwardDelete.
    switch (key) {
    case Qt::Key_Comma: case Qt::Key_Period: case Qt::Key_Slash: case Qt::Key_Semicolon:
    case Qt::Key_Apostrophe: case Qt::Key_BracketLeft: case Qt::Key_BracketRight:
    case Qt::Key_Backslash: case Qt::Key_Minus: case Qt::Key_Equal: case Qt::Key_QuoteLeft:
        return hk::KeyCode(key);
    case Qt::Key_Escape: return hk::kKeyEscape;
    case Qt::Key_Return: return hk::kKeyReturn;
    case Qt::Key_Enter: return hk::kKeyEnter;
    case Qt::Key_Tab: return hk::kKeyTab;
    case Qt::Key_Space: return hk::kKeySpace;
    case Qt::Key_Backspace: return hk::kKeyDelete;
    case Qt::Key_Delete: return hk::kKeyForwardDelete;
    case Qt::Key_Home: return hk::kKeyHome;
    case Qt::Key_End: return hk::kKeyEnd;
    case Qt::Key_PageUp: return hk::kKeyPageUp;
    case Qt::Key_PageDown: return hk::kKeyPageDown;
    case Qt::Key_Left: return hk::kKeyLeft;
    case Qt::Key_Right: return hk::kKeyRight;
    case Qt::Key_Up: return hk::kKeyUp;
    case Qt::Key_Down: return hk::kKeyDown;
    default: break;
    }
    // Function keys are counted from F1. Qt::Key_F3 is two past Key_F1, so it becomes kKeyF1 + 2,
    // but only while that index is below kFunctionKeyCount.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + hk::kFunctionKeyCount)
        return hk::kKeyF1 + hk::KeyCode(key - Qt::Key_F1);
    return std::nullopt;
}
} // namespace

QHotkey::QHotkey(QObject* parent)
    : QObject(parent)
{
}

QHotkey::~QHotkey()
{
    unregisterHotkey();
}

std::optional<hk::Chord> QHotkey::nativeChord(const QKeySequence& sequence)
{
    // Only a single-combination sequence can become a hotkey; an empty or multi-chord sequence
    // gives nullopt.
    if (sequence.count() != 1)
        return std::nullopt;
    const QKeyCombination combo = sequence[0];
    const auto key = nativeKey(combo.key());
    if (!key)
        return std::nullopt;
    const Qt::KeyboardModifiers mods = combo.keyboardModifiers();
    // Qt's Control sets the Command bit and Meta sets the Control bit. For example, Ctrl+Shift+K
    // gives kModCommand | kModShift.
    quint32 native = 0;
    if (mods & Qt::ShiftModifier)
        native |= hk::kModShift;
    if (mods & Qt::ControlModifier)
        native |= hk::kModCommand;
    if (mods & Qt::AltModifier)
        native |= hk::kModOption;
    if (mods & Qt::MetaModifier)
        native |= hk::kModControl;
    return hk::Chord{*key, native};
}

bool QHotkey::setShortcut(const QKeySequence& shortcut, bool autoRegister)
{
    // The old state is taken before unregistering, so registeredChanged fires only when the state
    // really flips and not on every call.
    const bool was = m_registration != 0;
    unregisterHotkey();
    m_shortcut = shortcut;
    m_wanted = autoRegister;
    // An empty sequence is no hotkey at all, so there is nothing to tell.
    if (autoRegister && !shortcut.isEmpty())
        registerShortcut();
    if (was != (m_registration != 0))
        emit registeredChanged(m_registration != 0);
    // Without autoRegister the call counts as a success, even though nothing is registered.
    return !autoRegister || m_registration != 0;
}

void QHotkey::setActionName(const QString& name)
{
    m_actionName = name;
}

void QHotkey::registerShortcut()
{
    const auto chord = nativeChord(m_shortcut);
    // This reason is used when no chord exists; registerHotkey receives its address and may
    // replace it with its own reason.
    QString why = QStringLiteral("it is not one key with modifiers that a global hotkey can use");
    if (chord) {
        // The callbacks hold a QPointer, so an activation or loss notice that arrives after this
        // object is gone does nothing.
        QPointer<QHotkey> self(this);
        m_registration = hk::registerHotkey(
            *chord,
            [self] {
                if (self)
                    emit self->activated();
            },
            [self](const QString& lostWhy) {
                if (self)
                    self->registrationLost(lostWhy);
            },
            &why);
    }
    // Clearing the notice on success lets a later failure warn again.
    if (m_registration)
        m_notActive.clear();
    else
        tellNotActive(why);
}

void QHotkey::tellNotActive(const QString& why)
{
    // The chord as the user typed it, and what it would have done: the warning is the only
    // place that says so outside the field.
    QString what = QStringLiteral("Global hotkey ") + m_shortcut.toString(QKeySequence::PortableText);
    if (!m_actionName.isEmpty())
        what += QStringLiteral(" (%1)").arg(m_actionName);
    m_notActive.tell(what + QStringLiteral(" is not active: ") + why);
}

bool QHotkey::resetShortcut()
{
    const bool was = m_registration != 0;
    unregisterHotkey();
    m_shortcut = QKeySequence();
    // Clearing m_wanted stops registerAgain from restoring the forgotten sequence.
    m_wanted = false;
    if (was)
        emit registeredChanged(false);
    return true;
}

bool QHotkey::isRegistered() const
{
    // The system may end a registration before its notice arrives.
    return m_registration != 0 && hk::isRegistered(m_registration);
}

QKeySequence QHotkey::shortcut() const
{
    return m_shortcut;
}

bool QHotkey::registerAgain()
{
    // Only a registration that setShortcut asked for is retried; one that still holds is left
    // alone.
    if (m_wanted && !isRegistered())
        setShortcut(m_shortcut, true);
    return isRegistered();
}

void QHotkey::unregisterHotkey()
{
    if (!m_registration)
        return;
    hk::unregisterHotkey(m_registration);
    m_registration = 0;
}

void QHotkey::registrationLost(const QString& why)
{
    // The notice may come after the shortcut was set again.
    if (m_registration == 0 || hk::isRegistered(m_registration))
        return;
    // The handle is zeroed before the warning and the signal, so any slot reacting to them sees
    // isRegistered() as false.
    m_registration = 0;
    tellNotActive(why);
    emit registeredChanged(false);
}
