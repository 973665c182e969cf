// Global hotkeys on a real X server: keys typed with xdotool reach the QHotkey that holds the
// chord, and the chords are real key grabs that another X client meets. The keyboard map is
// changed as users do (setxkbmap, xmodmap, xkbcomp) and the grabs follow.

#include "platform/qhotkey.h"
#include "sysapi/hotkeys_state.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "sysapi/world.h"
#include "sysapi/x11hotkeys.h"
#include "tests/common/x11otherclient.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>

namespace hx = sysapi::hotkeys::x11;

namespace {

// Runs xdotool with the given arguments; a nonzero exit status is recorded as a failure of the
// running test.
void type(const QStringList& arguments)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

// Returns the program's exit status as QProcess::execute reports it: -2 when the program cannot be
// started, -1 when it crashes.
int run(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments);
}

// Core X modifier bits for the Ctrl+Alt chords that the other client grabs; Alt is on Mod1 on this
// server.
constexpr quint16 kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// other.grab returns 0 when its grab succeeds, or else the X error code. 10 is the core protocol's
// BadAccess, which the server sends when another client already holds that key and modifier
// combination.
constexpr int kBadAccess = 10;
// The lock variants of a chord while Num Lock is on Mod2, as the server starts.
constexpr std::array<quint16, 4> kLockVariants{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                               XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Portable chords whose Command and Option modifiers stand for Ctrl and Alt on X; keycodeOf looks
// grabs up by these.
constexpr sysapi::hotkeys::Chord kCtrlAltQ{'Q', sysapi::hotkeys::kModCommand | sysapi::hotkeys::kModOption};
constexpr sysapi::hotkeys::Chord kCtrlAltA{'A', sysapi::hotkeys::kModCommand | sysapi::hotkeys::kModOption};
constexpr sysapi::hotkeys::Chord kCtrlAltK{'K', sysapi::hotkeys::kModCommand | sysapi::hotkeys::kModOption};

// Reads the X11 grab table from the shared hotkey state under the world lock and returns a raw
// pointer to it. The lock is released on return, and callers check the pointer for null.
hx::Grabs* desktopGrabs()
{
    // The guard keeps the world locked only while the pointer is read.
    auto g = sysapi::World::instance().lock();
    return sysapi::hotkeys::detail::state().grabs.data();
}

} // namespace

// Runs on the live X server. other is a second X client that looks up keycodes and tries the same
// grabs, so a BadAccess from it proves that one of our grabs exists.
class TestX11Hotkeys : public QObject {
    Q_OBJECT
    OtherClient other;
    // Set by any test that changes the keyboard map, so cleanup restores the us layout exactly
    // once.
    bool keyboardChanged = false;

    // Changes the keyboard map: "fr" swaps Q and A (and W and Z), "swap q w" trades the keys of q
    // and w with xmodmap, "drop q" takes q off the keyboard.
    void changeKeyboard(const QString& change)
    {
        // Set before any command runs, so a change that fails halfway is still undone in cleanup.
        keyboardChanged = true;
        // Both keycodes are read before the change, so "swap q w" trades the keys' original
        // places.
        const QString q = QString::number(other.keycode('q'));
        const QString w = QString::number(other.keycode('w'));
        const QString xmodmap = QStringLiteral("xmodmap");
        const QString e = QStringLiteral("-e");
        if (change == QLatin1String("fr"))
            QCOMPARE(run(QStringLiteral("setxkbmap"), {QStringLiteral("fr")}), 0);
        else if (change == QLatin1String("swap q w"))
            QCOMPARE(run(xmodmap, {e, QStringLiteral("keycode %1 = w W").arg(q), e, QStringLiteral("keycode %1 = q Q").arg(w)}), 0);
        else if (change == QLatin1String("drop q"))
            QCOMPARE(run(xmodmap, {e, QStringLiteral("keycode %1 = NoSymbol").arg(q)}), 0);
        else
            QFAIL("unknown change");
    }

private slots:
    // Every test needs the xcb platform and a connected second client.
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(other.ok());
    }
    // Each test starts with no registrations, no grabs and no recorded calls.
    void init() { sysapi::World::instance().reset(); }
    // The second client's grabs are dropped first, or the next test's registrations would be
    // refused.
    void cleanup()
    {
        other.ungrabAll();
        if (keyboardChanged) {
            keyboardChanged = false;
            // Reloading the us layout replaces the whole keymap, so xmodmap and xkbcomp edits are
            // undone as well.
            QCOMPARE(run(QStringLiteral("setxkbmap"), {QStringLiteral("us")}), 0);
        }
    }

    // Each chord is given both as a QKeySequence and in xdotool's spelling, and is run with and
    // without Num Lock: ten rows.
    void typedChordsReachTheHotkey_data()
    {
        QTest::addColumn<QKeySequence>("sequence");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("numLock");
        const QList<std::pair<QKeySequence, QString>> chords{
            {QKeySequence(QStringLiteral("Ctrl+Alt+K")), QStringLiteral("ctrl+alt+k")},
            {QKeySequence(QStringLiteral("Ctrl+Shift+F5")), QStringLiteral("ctrl+shift+F5")},
            {QKeySequence(QStringLiteral("Meta+1")), QStringLiteral("super+1")},
            {QKeySequence(QStringLiteral("Alt+,")), QStringLiteral("alt+comma")},
            {QKeySequence(Qt::Key_Escape), QStringLiteral("Escape")},
        };
        for (const auto& [sequence, keys] : chords)
            for (const bool numLock : {false, true})
                QTest::addRow("%s%s", qPrintable(keys), numLock ? " with Num Lock" : "") << sequence << keys << numLock;
    }
    void typedChordsReachTheHotkey()
    {
        QFETCH(QKeySequence, sequence);
        QFETCH(QString, keys);
        QFETCH(bool, numLock);
        QHotkey hotkey;
        QSignalSpy activated(&hotkey, &QHotkey::activated);
        // With true the hotkey registers at once, as isRegistered confirms.
        QVERIFY(hotkey.setShortcut(sequence, true));
        QVERIFY(hotkey.isRegistered());
        // Num Lock is switched on before the chord and off after it, so the chord arrives with the
        // lock bit set and the next row starts with Num Lock off.
        if (numLock)
            type({QStringLiteral("key"), QStringLiteral("Num_Lock")});
        type({QStringLiteral("key"), keys});
        if (numLock)
            type({QStringLiteral("key"), QStringLiteral("Num_Lock")});
        // Exactly one activation: a single typed chord must not fire twice.
        QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 1, 10000);
    }

    // A key held down repeats as the server sends it: as release and press pairs of one time,
    // or as presses alone. The hotkey fires once per press of the key.
    void aHeldKeyActivatesOnce()
    {
        QHotkey held;
        QSignalSpy activated(&held, &QHotkey::activated);
        QVERIFY(held.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+K")), true));
        // The grab table is read under the lock so that events can be fed straight to it, with no
        // server timing involved.
        hx::Grabs* grabs = nullptr;
        {
            auto g = sysapi::World::instance().lock();
            grabs = sysapi::hotkeys::detail::state().grabs.data();
        }
        QVERIFY(grabs);
        const quint8 k = other.keycode('k');
        // The state carries Num Lock's Mod2 bit as well as Ctrl+Alt, so matching must ignore lock
        // bits.
        const auto send = [&](quint8 type, quint32 time) {
            xcb_key_press_event_t e{};
            e.response_type = type;
            e.detail = k;
            e.time = time;
            e.state = kCtrlAlt | XCB_MOD_MASK_2;
            grabs->handle(reinterpret_cast<const xcb_generic_event_t*>(&e));
        };
        // Press at 1 fires. The release and press pair both at 5 is a repeat. The press at 6 with
        // no release before it is a repeat. After the release at 9, the press at 20 fires again:
        // two in all.
        send(XCB_KEY_PRESS, 1);
        send(XCB_KEY_RELEASE, 5);
        send(XCB_KEY_PRESS, 5);
        send(XCB_KEY_PRESS, 6);
        send(XCB_KEY_RELEASE, 9);
        send(XCB_KEY_PRESS, 20);
        send(XCB_KEY_RELEASE, 24);   // up again for the tests that follow
        // Delivers any events that handle() posted, so the spy has counted them before the
        // compare.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(activated.size(), 2);
    }

    // Feeds the repeat filter alone, on key 1, with no server involved.
    void pressesFilteredForRepeats_data()
    {
        // Each step: 'p' press or 'r' release of key 1 at the time that follows.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<int>("activations");
        QTest::newRow("two separate presses") << "prpr" << QList<int>{1, 2, 3, 4} << 2;
        // p1 fires; r5 and p5 share a time, so p5 is a repeat; r6 and p6 likewise; one activation.
        QTest::newRow("repeats as release and press pairs") << "prprpr" << QList<int>{1, 5, 5, 6, 6, 9} << 1;
        // p5 and p6 arrive with no release after p1, so both are repeats.
        QTest::newRow("repeats as presses alone") << "pppr" << QList<int>{1, 5, 6, 9} << 1;
        // p1 fires and p5 repeats after r5; after r9 the press at 12 comes at a later time than
        // any release, so it fires: 2.
        QTest::newRow("press again after a repeat") << "prprp" << QList<int>{1, 5, 5, 9, 12} << 2;
    }
    void pressesFilteredForRepeats()
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, times);
        QFETCH(int, activations);
        hx::PressFilter filter;
        int fired = 0;
        for (int i = 0; i < steps.size(); ++i) {
            if (steps[i] == QLatin1Char('p'))
                fired += filter.press(1, quint32(times[i])) ? 1 : 0;
            else
                filter.release(1, quint32(times[i]));
        }
        QCOMPARE(fired, activations);
    }

    // Caps Lock, Num Lock's Mod2 and pointer button bits are removed from the modifier state.
    void lockBitsDoNotTellChordsApart()
    {
        const quint16 numLock = XCB_MOD_MASK_2;
        QCOMPARE(hx::chordModifiers(kCtrlAlt | XCB_MOD_MASK_LOCK | numLock | XCB_BUTTON_MASK_1), kCtrlAlt);
        // Shift and Mod4 are real chord modifiers and pass through unchanged.
        QCOMPARE(hx::chordModifiers(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4), quint16(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4));
    }

    // Another client took the chord first (without the lock variants): ours is refused, says
    // why, and leaves none of its four grabs behind.
    void aChordHeldByAnotherClientIsRefused()
    {
        // 0 would mean the keyboard has no key for j.
        const quint8 j = other.keycode('j');
        QVERIFY(j);
        // The other client takes only the plain variant, without any lock bits.
        QCOMPARE(other.grab(j, kCtrlAlt), 0);
        QHotkey hotkey;
        hotkey.setActionName(QStringLiteral("Jump"));
        // The warning must name the chord and the action name set above.
        QTest::ignoreMessage(QtWarningMsg, "Global hotkey Ctrl+Alt+J (Jump) is not active: another program holds it");
        QVERIFY(!hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+J")), true));
        QVERIFY(!hotkey.isRegistered());
        // The failed registration must leave nothing in the driver's list either.
        QVERIFY(!sysapi::testing::hotkeys::isRegistered({'J', sysapi::hotkeys::kModCommand | sysapi::hotkeys::kModOption}));
        // The lock variants are still free, so the refused registration released any variant it
        // had grabbed.
        QCOMPARE(other.grab(j, kCtrlAlt | XCB_MOD_MASK_LOCK), 0);
        QCOMPARE(other.grab(j, kCtrlAlt | XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK), 0);

        // Free again: ours to take.
        other.ungrabAll();
        // Once the other client lets go, the same hotkey object can register.
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+J")), true));
    }

    void unregisteringFreesTheChord_data()
    {
        QTest::addColumn<bool>("byReset");
        QTest::newRow("reset shortcut") << false;
        QTest::newRow("world reset") << true;
    }
    void unregisteringFreesTheChord()
    {
        QFETCH(bool, byReset);
        const quint8 j = other.keycode('j');
        QHotkey hotkey;
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+J")), true));
        // While registered, both the plain and the Caps Lock variants belong to us.
        for (const int lock : {0, int(XCB_MOD_MASK_LOCK)})
            QCOMPARE(other.grab(j, quint16(kCtrlAlt | lock)), kBadAccess);
        // Resetting the world must release the grabs just as resetShortcut does.
        if (byReset)
            sysapi::World::instance().reset();
        else
            QVERIFY(hotkey.resetShortcut());
        for (const int lock : {0, int(XCB_MOD_MASK_LOCK)})
            QCOMPARE(other.grab(j, quint16(kCtrlAlt | lock)), 0);
    }

    // Two hotkeys of one chord share its grab: a press reaches both, and the grab stays until the
    // last one lets go.
    void twoHotkeysShareOneGrab()
    {
        const quint8 l = other.keycode('l');
        QHotkey a, b;
        QSignalSpy aSpy(&a, &QHotkey::activated);
        QSignalSpy bSpy(&b, &QHotkey::activated);
        QVERIFY(a.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")), true));
        QVERIFY(b.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")), true));
        // A single typed chord reaches both hotkeys.
        type({QStringLiteral("key"), QStringLiteral("ctrl+alt+l")});
        QTRY_COMPARE_WITH_TIMEOUT(aSpy.size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(bSpy.size(), 1, 10000);

        // The driver's press is reported as delivered to us and, like the typed one, reaches both
        // hotkeys.
        QCOMPARE(sysapi::testing::hotkeys::press({'L', sysapi::hotkeys::kModCommand | sysapi::hotkeys::kModOption}),
                 sysapi::testing::hotkeys::Delivered::Us);
        QTRY_COMPARE_WITH_TIMEOUT(aSpy.size(), 2, 10000);
        QCOMPARE(bSpy.size(), 2);

        // With b still holding the chord, the grab must survive a's reset.
        QVERIFY(a.resetShortcut());
        QVERIFY(b.isRegistered());
        QCOMPARE(other.grab(l, kCtrlAlt), kBadAccess);
        // Only b still hears the chord; a stays at two.
        type({QStringLiteral("key"), QStringLiteral("ctrl+alt+l")});
        QTRY_COMPARE_WITH_TIMEOUT(bSpy.size(), 3, 10000);
        QCOMPARE(aSpy.size(), 2);

        // The last holder lets go, so the key is free for the other client.
        QVERIFY(b.resetShortcut());
        QCOMPARE(other.grab(l, kCtrlAlt), 0);
    }

    // Q moves to another key: the grab follows it, and the key it left is free for others.
    void aGrabFollowsItsKeyToANewPlace_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("setxkbmap fr") << QStringLiteral("fr");
        QTest::newRow("xmodmap") << QStringLiteral("swap q w");
    }
    void aGrabFollowsItsKeyToANewPlace()
    {
        QFETCH(QString, change);
        const quint8 oldKey = other.keycode('q');
        QHotkey hotkey;
        QSignalSpy activated(&hotkey, &QHotkey::activated);
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q")), true));
        hx::Grabs* grabs = desktopGrabs();
        QVERIFY(grabs);
        // Before the change the grab sits on q's old keycode.
        QCOMPARE(grabs->keycodeOf(kCtrlAltQ), std::optional<quint8>(oldKey));

        changeKeyboard(change);
        const quint8 newKey = other.keycode('q');
        QVERIFY(newKey && newKey != oldKey);
        // The grab table moves some time after the change command returns, so it is polled.
        QTRY_COMPARE_WITH_TIMEOUT(grabs->keycodeOf(kCtrlAltQ), std::optional<quint8>(newKey), 10000);
        QVERIFY(hotkey.isRegistered());
        // All four lock variants must leave the old key and be held on the new one.
        for (const quint16 variant : kLockVariants) {
            QCOMPARE(other.grab(oldKey, kCtrlAlt | variant), 0);
            QCOMPARE(other.grab(newKey, kCtrlAlt | variant), kBadAccess);
        }
        // Drops the second client's grabs on the old key so they cannot take the typed chord.
        other.ungrabAll();

        type({QStringLiteral("key"), QStringLiteral("ctrl+alt+q")});
        QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 1, 10000);
    }

    // Under fr, Q and A trade keys: each chord is found on its own new key.
    void chordsThatTradeKeysKeepTheirOwn()
    {
        QHotkey q, a;
        QSignalSpy qSpy(&q, &QHotkey::activated);
        QSignalSpy aSpy(&a, &QHotkey::activated);
        QVERIFY(q.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q")), true));
        QVERIFY(a.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+A")), true));
        const quint8 qKey = other.keycode('q');
        const quint8 aKey = other.keycode('a');
        hx::Grabs* grabs = desktopGrabs();
        QVERIFY(grabs);

        changeKeyboard(QStringLiteral("fr"));
        // Under fr, q sits on the key that gave a before.
        QCOMPARE(other.keycode('q'), aKey);
        QTRY_COMPARE_WITH_TIMEOUT(grabs->keycodeOf(kCtrlAltQ), std::optional<quint8>(aKey), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(grabs->keycodeOf(kCtrlAltA), std::optional<quint8>(qKey), 10000);
        for (const quint16 variant : kLockVariants) {
            // Both keys are still ours in every variant, each now grabbed for the other letter's
            // chord.
            QCOMPARE(other.grab(qKey, kCtrlAlt | variant), kBadAccess);
            QCOMPARE(other.grab(aKey, kCtrlAlt | variant), kBadAccess);
        }

        type({QStringLiteral("key"), QStringLiteral("ctrl+alt+q")});
        // Waits for any activation, then checks that it went to the q hotkey.
        QTRY_COMPARE_WITH_TIMEOUT(qSpy.size() + aSpy.size(), 1, 10000);
        QCOMPARE(qSpy.size(), 1);
        type({QStringLiteral("key"), QStringLiteral("ctrl+alt+a")});
        QTRY_COMPARE_WITH_TIMEOUT(aSpy.size(), 1, 10000);
        QCOMPARE(qSpy.size(), 1);
    }

    // After the change the chord cannot be grabbed: it ends as a refused registration would,
    // leaves no grab behind and stays ended when the old map comes back.
    void aChordThatCannotFollowIsLost_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("newKeyHeld");
        QTest::addColumn<QString>("why");
        // The other client first takes plain Ctrl+Alt on a's key, which q moves onto under fr, so
        // following the key fails.
        QTest::newRow("another client holds its new key")
            << QStringLiteral("fr") << true << QString(sysapi::hotkeys::kHeldByAnotherProgram);
        // xmodmap takes q off every key, so no keycode is left to grab.
        QTest::newRow("no key gives it") << QStringLiteral("drop q") << false << QString(sysapi::hotkeys::kNoKeyGivesIt);
    }
    void aChordThatCannotFollowIsLost()
    {
        QFETCH(QString, change);
        QFETCH(bool, newKeyHeld);
        QFETCH(QString, why);
        const quint8 oldKey = other.keycode('q');
        if (newKeyHeld)
            QCOMPARE(other.grab(other.keycode('a'), kCtrlAlt), 0);
        QHotkey lost, kept;
        QSignalSpy keptSpy(&kept, &QHotkey::activated);
        QVERIFY(lost.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q")), true));
        // A chord on a key that neither change touches must come through unharmed.
        QVERIFY(kept.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F6")), true));
        QVERIFY(lost.isRegistered());
        // Created after registration, so the spy records only the loss.
        QSignalSpy lostChanged(&lost, &QHotkey::registeredChanged);

        // The warning text ends with the reason given by the row.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Global hotkey Ctrl+Alt+Q is not active: " + why));
        changeKeyboard(change);
        QTRY_VERIFY_WITH_TIMEOUT(!lost.isRegistered(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(lostChanged.size(), 1, 10000);
        QVERIFY(kept.isRegistered());
        // The driver's registrations hold only the kept chord.
        QCOMPARE(sysapi::testing::hotkeys::registrations(),
                 QList<sysapi::hotkeys::Chord>{*QHotkey::nativeChord(QKeySequence(QStringLiteral("Ctrl+Shift+F6")))});
        // One loss is recorded for the lost chord.
        QCOMPARE(sysapi::World::instance().calls("hotkeys.lost").size(), 1);
        QVERIFY(!desktopGrabs()->keycodeOf(kCtrlAltQ));
        // Every lock variant of the old key is free: the loss left no partial grab.
        for (const quint16 variant : kLockVariants)
            QCOMPARE(other.grab(oldKey, kCtrlAlt | variant), 0);
        other.ungrabAll();
        type({QStringLiteral("key"), QStringLiteral("ctrl+shift+F6")});
        QTRY_COMPARE_WITH_TIMEOUT(keptSpy.size(), 1, 10000);

        // The old map back: the lost chord stays ended until it is set again.
        QCOMPARE(run(QStringLiteral("setxkbmap"), {QStringLiteral("us")}), 0);
        // Waits until the restored map has put q back on its old key.
        QTRY_COMPARE_WITH_TIMEOUT(other.keycode('q'), oldKey, 10000);
        // A chord that was lost is not taken again when its key returns.
        QVERIFY(!lost.isRegistered());
        // Setting it again grabs the old key once more.
        QVERIFY(lost.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q")), true));
        QCOMPARE(other.grab(oldKey, kCtrlAlt), kBadAccess);
    }

    // Num Lock moved to another modifier: the grabs taken with the old bit go, and the chord
    // fires with Num Lock on under the new one.
    void numLockOnAnotherModifier()
    {
        const quint8 k = other.keycode('k');
        QHotkey hotkey;
        QSignalSpy activated(&hotkey, &QHotkey::activated);
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+K")), true));
        // As the server starts, Num Lock is Mod2 and that variant is ours.
        QCOMPARE(other.grab(k, kCtrlAlt | XCB_MOD_MASK_2), kBadAccess);

        // The keymap as the server has it, with Num Lock's key on Mod3 instead of Mod2.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("keymap.xkb"));
        const QString display = qEnvironmentVariable("DISPLAY");
        // xkbcomp -xkb dumps the server's current keymap into the file.
        QCOMPARE(run(QStringLiteral("xkbcomp"), {QStringLiteral("-xkb"), display, file}), 0);
        QFile keymap(file);
        QVERIFY(keymap.open(QIODevice::ReadOnly));
        QByteArray text = keymap.readAll();
        keymap.close();
        // The exact line must be present, or the edit below would change nothing.
        const QByteArray from = "modifier_map Mod2 { <NMLK> };";
        QVERIFY(text.contains(from));
        text.replace(from, "modifier_map Mod3 { <NMLK> };");
        QVERIFY(keymap.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(keymap.write(text), text.size());
        keymap.close();
        // Set before the upload, so cleanup restores the map even if the upload fails.
        keyboardChanged = true;
        // Uploads the edited map with warnings turned off.
        QCOMPARE(run(QStringLiteral("xkbcomp"), {QStringLiteral("-w0"), file, display}), 0);

        // The Mod2 variants are released once the grabs follow the change, so this is polled.
        QTRY_COMPARE_WITH_TIMEOUT(other.grab(k, kCtrlAlt | XCB_MOD_MASK_2), 0, 10000);
        QCOMPARE(other.grab(k, kCtrlAlt | XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK), 0);
        // The Mod3 variants are now ours.
        QTRY_COMPARE_WITH_TIMEOUT(other.grab(k, kCtrlAlt | XCB_MOD_MASK_3), kBadAccess, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(other.grab(k, kCtrlAlt | XCB_MOD_MASK_3 | XCB_MOD_MASK_LOCK), kBadAccess, 10000);
        // Drops the Mod2 grabs the other client just took before typing.
        other.ungrabAll();

        // Num Lock now sets Mod3, and the chord must still fire.
        type({QStringLiteral("key"), QStringLiteral("Num_Lock")});
        type({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")});
        type({QStringLiteral("key"), QStringLiteral("Num_Lock")});
        QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 1, 10000);
    }

    // A suspension lets go of every grab, so the keys reach the focused window; a chord set
    // meanwhile is granted when it could be grabbed, yet not grabbed. The end of the suspension
    // grabs every chord again; one another client took meanwhile is lost, and its hotkey hears.
    void aSuspensionLetsGoOfTheGrabs()
    {
        const quint8 k = other.keycode('k');
        const quint8 l = other.keycode('l');
        const quint8 m = other.keycode('m');
        const quint8 n = other.keycode('n');
        QHotkey kept, taken, takenBySimulation, setMeanwhile, refused;
        QSignalSpy keptFired(&kept, &QHotkey::activated);
        QSignalSpy takenChanged(&taken, &QHotkey::registeredChanged);
        QVERIFY(kept.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+K")), true));
        QVERIFY(taken.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")), true));
        QVERIFY(takenBySimulation.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+N")), true));
        // Registering emits registeredChanged once, which sets the baseline of 1.
        QCOMPARE(takenChanged.size(), 1);
        // The other client holds only the Caps Lock variant of M; that is enough to refuse M
        // later.
        QCOMPARE(other.grab(m, kCtrlAlt | XCB_MOD_MASK_LOCK), 0);
        {
            // While this object lives, our grabs are released; its destruction at the closing
            // brace grabs again.
            sysapi::hotkeys::Suspension suspension;
            // Suspended, K has no keycode in the grab table.
            QVERIFY(!desktopGrabs()->keycodeOf(kCtrlAltK));
            for (const quint16 variant : kLockVariants)
                QCOMPARE(other.grab(k, kCtrlAlt | variant), 0);
            other.ungrabAll();
            // The other client takes plain L; the test expects taken to learn of this only when
            // the suspension ends.
            QCOMPARE(other.grab(l, kCtrlAlt), 0);
            // Taken again because the ungrabAll above released it.
            QCOMPARE(other.grab(m, kCtrlAlt | XCB_MOD_MASK_LOCK), 0);

            QVERIFY(setMeanwhile.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+J")), true));
            // The chord set meanwhile was granted but not grabbed, so the other client can take J.
            QCOMPARE(other.grab(other.keycode('j'), kCtrlAlt), 0);
            // Releases J, L and M together; L and M are then taken back.
            other.ungrabAll();
            QCOMPARE(other.grab(l, kCtrlAlt), 0);
            QCOMPARE(other.grab(m, kCtrlAlt | XCB_MOD_MASK_LOCK), 0);
            QTest::ignoreMessage(QtWarningMsg, "Global hotkey Ctrl+Alt+M is not active: another program holds it");
            // Even while suspended, a registration is checked against the server and refused when
            // another client holds a variant.
            QVERIFY(!refused.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+M")), true));
            // Still registered: the taken grab is found only at the end of the suspension.
            QVERIFY(taken.isRegistered());
            // The driver's other application takes one too.
            QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(*QHotkey::nativeChord(takenBySimulation.shortcut())));
            // These two warnings are emitted when the suspension ends at the closing brace.
            QTest::ignoreMessage(QtWarningMsg, "Global hotkey Ctrl+Alt+L is not active: another program holds it");
            QTest::ignoreMessage(QtWarningMsg, "Global hotkey Ctrl+Alt+N is not active: another program holds it");
        }
        // After the suspension: K and J are grabbed, L and N are lost with a
        // registeredChanged(false), and two losses are recorded.
        QVERIFY(kept.isRegistered());
        QVERIFY(setMeanwhile.isRegistered());
        QVERIFY(!taken.isRegistered());
        QTRY_COMPARE(takenChanged.size(), 2);
        QCOMPARE(takenChanged.last().at(0).toBool(), false);
        QVERIFY(!takenBySimulation.isRegistered());
        QCOMPARE(sysapi::World::instance().calls("hotkeys.lost").size(), 2);
        // Every lock variant of K and J is ours again.
        for (const quint16 variant : kLockVariants) {
            QCOMPARE(other.grab(k, kCtrlAlt | variant), kBadAccess);
            QCOMPARE(other.grab(other.keycode('j'), kCtrlAlt | variant), kBadAccess);
        }
        // The lost chords left no grab of ours behind.
        QCOMPARE(other.grab(l, kCtrlAlt | XCB_MOD_MASK_LOCK), 0);
        // No variant of N is ours after its loss.
        for (const quint16 variant : kLockVariants)
            QCOMPARE(other.grab(n, kCtrlAlt | variant), 0);

        type({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")});
        QTRY_COMPARE_WITH_TIMEOUT(keptFired.size(), 1, 10000);
    }

    // The test driver still stands in for the user on a real desktop.
    void theDriverStillPresses()
    {
        QHotkey hotkey;
        QSignalSpy activated(&hotkey, &QHotkey::activated);
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+P")), true));
        // The driver's press is delivered and counted at once, with no polling.
        QCOMPARE(sysapi::testing::hotkeys::press({'P', sysapi::hotkeys::kModCommand | sysapi::hotkeys::kModOption}),
                 sysapi::testing::hotkeys::Delivered::Us);
        QCOMPARE(activated.size(), 1);
    }
};

QTEST_MAIN(TestX11Hotkeys)
#include "tst_x11hotkeys.moc"
