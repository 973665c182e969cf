#pragma once
// A system-wide hotkey: one key with any modifiers, registered with the system while set and
// asked for. Its activations arrive as the signal activated() on the GUI thread. A sequence that
// cannot be registered, or a registration the system ends, is a warning that names the chord as
// typed, the action and the reason, once per cause until the hotkey is registered again.

#include "sysapi/failurenotice.h"
#include "sysapi/hotkeys.h"

#include <QKeySequence>
#include <QObject>
#include <optional>

class QHotkey : public QObject {
    Q_OBJECT
public:
    explicit QHotkey(QObject* parent = nullptr);
    ~QHotkey() override;

    // Drops the current registration, keeps the sequence and, with autoRegister, registers it.
    // Only one chord with a key can register; an empty sequence stays unregistered. Answers
    // whether the hotkey is registered afterwards (true without autoRegister).
    bool setShortcut(const QKeySequence& shortcut, bool autoRegister = false);
    // Unregisters and forgets the sequence.
    bool resetShortcut();
    // False as well once the system has ended the registration (a chord lost to a keyboard map
    // change, or taken by another application while our hotkeys were suspended); setShortcut
    // registers it anew.
    bool isRegistered() const;
    QKeySequence shortcut() const;
    // What the hotkey does, in English, for its warnings ("Decrease brightness").
    void setActionName(const QString& name);
    // Asks once more for a registration that setShortcut asked for and did not get (another
    // application held the chord) or that ended since. Answers whether it is registered now.
    bool registerAgain();

    // The system's chord for a sequence; nullopt when it has none (empty, several chords, no key,
    // or a key the system does not know). Qt's Ctrl is the Command key and Meta the Control key.
    static std::optional<sysapi::hotkeys::Chord> nativeChord(const QKeySequence& sequence);

signals:
    void activated();
    // The registration began or ended: by setShortcut or resetShortcut, or ended by the system.
    void registeredChanged(bool registered);

private:
    void registerShortcut();
    void unregisterHotkey();
    void registrationLost(const QString& why);
    void tellNotActive(const QString& why);

    QKeySequence m_shortcut;
    QString m_actionName;
    bool m_wanted = false;   // registration asked for
    sysapi::hotkeys::Registration m_registration = 0;
    sysapi::FailureNotice m_notActive;
};
