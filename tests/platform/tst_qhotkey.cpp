/*
 * Tests QHotkey against a simulated hotkey system reached through the sysapi testing driver. Each
 * test starts from a reset world, sets shortcuts on QHotkey objects, and then checks the driver's
 * registrations() list and whom press() reports the key press went to. The tests cover how key
 * sequences translate into native chords, registering, replacing and clearing, refusal,
 * once-per-cause warnings, registerAgain, registeredChanged, two hotkeys sharing one chord,
 * delivery from a worker thread, and destruction. An hk::Suspension scope lets another application
 * take a chord of ours. The hotkey hears of that loss through the event loop, which is why those
 * tests use QTRY or processEvents.
 */
#include "platform/qhotkey.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "sysapi/world.h"
#include "tests/common/recordedwarnings.h"

#include <QSignalSpy>
#include <QThread>
#include <QTest>

namespace hk = sysapi::hotkeys;
using sysapi::testing::hotkeys::Delivered;
using sysapi::testing::hotkeys::press;
using sysapi::testing::hotkeys::registrations;

// QTest data columns need a registered metatype, so without this declaration the optional chord
// could not be a column in chords_data.
Q_DECLARE_METATYPE(std::optional<sysapi::hotkeys::Chord>)

namespace {
// These are the native chords expected for "Ctrl+Shift+F" and "Alt+G". The chords rows show that
// Qt's Ctrl maps to the command modifier and Alt maps to the option modifier.
const hk::Chord kCmdShiftF{'F', hk::kModCommand | hk::kModShift};
const hk::Chord kOptG{'G', hk::kModOption};
} // namespace

class TestQHotkey : public QObject {
    Q_OBJECT
private slots:
    // init runs before every test function and every data row. Resetting the world clears
    // registrations, chords held by the other application, and the refusal flag, so no state
    // carries over between tests.
    void init() { sysapi::World::instance().reset(); }

    // Only a single key with modifiers yields a chord; every other row expects nullopt. In the
    // function-key row, F12 is the twelfth function key, so its native key is kKeyF1 + 11.
    void chords_data()
    {
        QTest::addColumn<QKeySequence>("sequence");
        QTest::addColumn<std::optional<hk::Chord>>("chord");
        QTest::newRow("letter with Ctrl+Shift")
            << QKeySequence("Ctrl+Shift+F") << std::optional(kCmdShiftF);
        QTest::newRow("Meta is the Control key, Alt the Option key")
            << QKeySequence("Meta+Alt+1") << std::optional(hk::Chord{'1', hk::kModControl | hk::kModOption});
        QTest::newRow("Escape alone") << QKeySequence(Qt::Key_Escape)
                                      << std::optional(hk::Chord{hk::kKeyEscape, 0});
        QTest::newRow("function key") << QKeySequence("Ctrl+F12")
                                      << std::optional(hk::Chord{hk::kKeyF1 + 11, hk::kModCommand});
        QTest::newRow("punctuation") << QKeySequence("Ctrl+,")
                                     << std::optional(hk::Chord{',', hk::kModCommand});
        QTest::newRow("empty") << QKeySequence() << std::optional<hk::Chord>();
        QTest::newRow("two chords") << QKeySequence("Ctrl+A, Ctrl+B") << std::optional<hk::Chord>();
        QTest::newRow("modifiers only") << QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_unknown))
                                        << std::optional<hk::Chord>();
        QTest::newRow("a key with no key of its own") << QKeySequence("Ctrl+!") << std::optional<hk::Chord>();
    }
    void chords()
    {
        QFETCH(QKeySequence, sequence);
        QFETCH(std::optional<hk::Chord>, chord);
        // nativeChord is checked as a pure conversion first. The same sequence then goes through
        // setShortcut with registration requested, which must succeed exactly when a chord exists.
        QCOMPARE(QHotkey::nativeChord(sequence), chord);

        QHotkey hotkey;
        QCOMPARE(hotkey.setShortcut(sequence, true), chord.has_value());
        QCOMPARE(hotkey.isRegistered(), chord.has_value());
        QCOMPARE(hotkey.shortcut(), sequence);   // kept even when it cannot register
        // registrations() lists every chord the simulated system holds for this process. A single
        // hotkey adds at most one chord to it.
        QCOMPARE(registrations(), chord ? QList<hk::Chord>{*chord} : QList<hk::Chord>{});
    }

    void registerReplaceAndClear()
    {
        QHotkey hotkey;
        QSignalSpy activated(&hotkey, &QHotkey::activated);

        // With false as the second argument, setShortcut stores the sequence and returns true but
        // asks the system for nothing, so a press reaches no one.
        QVERIFY(hotkey.setShortcut(QKeySequence("Ctrl+Shift+F"), false));   // stored only
        QVERIFY(!hotkey.isRegistered());
        QCOMPARE(press(kCmdShiftF), Delivered::Nobody);

        QVERIFY(hotkey.setShortcut(QKeySequence("Ctrl+Shift+F"), true));
        QCOMPARE(press(kCmdShiftF), Delivered::Us);
        QCOMPARE(activated.count(), 1);

        // Replaced: the old chord is released and reaches nobody.
        QVERIFY(hotkey.setShortcut(QKeySequence("Alt+G"), true));
        // Setting a new chord releases the old one first, so only the new chord remains
        // registered.
        QCOMPARE(registrations(), QList<hk::Chord>{kOptG});
        QCOMPARE(press(kCmdShiftF), Delivered::Nobody);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(press(kOptG), Delivered::Us);
        QCOMPARE(activated.count(), 2);

        // Cleared with an empty sequence, then with a reset.
        QVERIFY(!hotkey.setShortcut(QKeySequence(), true));
        QVERIFY(!hotkey.isRegistered());
        QVERIFY(registrations().isEmpty());
        QVERIFY(hotkey.setShortcut(QKeySequence("Alt+G"), true));
        QVERIFY(hotkey.resetShortcut());
        QVERIFY(!hotkey.isRegistered());
        QVERIFY(hotkey.shortcut().isEmpty());
        QVERIFY(registrations().isEmpty());
    }

    void aHeldChordFails()
    {
        // There are two separate causes of failure: the chord is held by another application, or
        // the system refuses every registration. In both cases the sequence itself stays stored.
        QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(kCmdShiftF));
        QHotkey theirs;
        QVERIFY(!theirs.setShortcut(QKeySequence("Ctrl+Shift+F"), true));
        QVERIFY(!theirs.isRegistered());

        QHotkey hotkey;
        sysapi::testing::hotkeys::setRefuseRegistrations(true);
        QVERIFY(!hotkey.setShortcut(QKeySequence("Ctrl+F1"), true));
        QVERIFY(!hotkey.isRegistered());
        QCOMPARE(hotkey.shortcut(), QKeySequence("Ctrl+F1"));
    }

    // A hotkey that is not active is told once per cause, with the chord as typed, its action
    // and the reason, however often it is tried; a registration ends it, so the same failure
    // afterwards is told again. Causes: refused by the system or held by another application at
    // each try, lost while suspended (and refused at each try after), or no chord at all.
    void notActiveIsToldOncePerCause_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("told");
        QTest::newRow("held by another application")
            << "Ctrl+Shift+F" << "Dim" << "held" << "Global hotkey Ctrl+Shift+F (Dim) is not active: another program holds it";
        QTest::newRow("lost while suspended")
            << "Ctrl+Shift+F" << "Dim" << "lost" << "Global hotkey Ctrl+Shift+F (Dim) is not active: another program holds it";
        QTest::newRow("refused, no action named")
            << "Ctrl+F1" << "" << "refused" << "Global hotkey Ctrl+F1 is not active: the system refused it";
        QTest::newRow("two chords")
            << "Ctrl+A, Ctrl+B" << "Both" << "none"
            << "Global hotkey Ctrl+A, Ctrl+B (Both) is not active: it is not one key with modifiers that a global hotkey "
               "can use";
    }
    void notActiveIsToldOncePerCause()
    {
        QFETCH(QString, sequence);
        QFETCH(QString, action);
        QFETCH(QString, cause);
        QFETCH(QString, told);
        // The sequence is parsed as portable text so that it matches how the data rows and the
        // expected warnings spell the keys.
        const QKeySequence keys(sequence, QKeySequence::PortableText);
        RecordedWarnings recorded;
        QHotkey hotkey;
        hotkey.setActionName(action);
        QVERIFY(!hotkey.setShortcut(QKeySequence(), true));   // no hotkey: nothing to tell
        if (cause == "held")
            QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(*QHotkey::nativeChord(keys)));
        sysapi::testing::hotkeys::setRefuseRegistrations(cause == "refused");
        if (cause == "lost") {
            // In the lost row, the chord is registered and then taken while ours are suspended.
            // The loss is reported through the event loop, and that report is the one warning, so
            // the three failing tries below must add nothing.
            QVERIFY(hotkey.setShortcut(keys, true));
            {
                hk::Suspension suspension;
                QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(*QHotkey::nativeChord(keys)));
            }
            QTRY_VERIFY(!recorded.warnings.isEmpty());
        }
        // Three failed tries with an unchanged cause still produce exactly one warning.
        for (int attempt = 0; attempt < 3; ++attempt)
            QVERIFY(!hotkey.setShortcut(keys, true));
        QCOMPARE(recorded.warnings, QStringList{told});

        sysapi::testing::hotkeys::setRefuseRegistrations(false);
        // A successful registration of a different chord ends the earlier failure. Refusal is
        // switched off only for this one call, and the held chord stays held, so the next failing
        // tries report the same cause once more.
        QVERIFY(hotkey.setShortcut(QKeySequence("Alt+G"), true));
        sysapi::testing::hotkeys::setRefuseRegistrations(cause == "refused");
        for (int attempt = 0; attempt < 2; ++attempt)
            QVERIFY(!hotkey.setShortcut(keys, true));
        // Two more failed tries therefore add exactly one warning, giving the same text twice in
        // total.
        QCOMPARE(recorded.warnings, (QStringList{told, told}));
    }

    // registerAgain asks once more for a chord that was asked for and is not held: refused while
    // another application held it, or lost since. A hotkey never asked to register, cleared, or
    // registered already is left as it is; a chord still held elsewhere stays refused.
    void registerAgainTakesWhatWasNotGot_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("otherLetsGo");
        QTest::addColumn<bool>("registered");
        QTest::newRow("refused, then free") << "refused" << true << true;
        QTest::newRow("refused, still held elsewhere") << "refused" << false << false;
        QTest::newRow("lost, then free") << "lost" << true << true;
        QTest::newRow("registered") << "registered" << true << true;
        QTest::newRow("never asked to register") << "kept only" << true << false;
        QTest::newRow("cleared") << "cleared" << true << false;
    }
    void registerAgainTakesWhatWasNotGot()
    {
        QFETCH(QString, before);
        QFETCH(bool, otherLetsGo);
        QFETCH(bool, registered);
        const QKeySequence sequence("Ctrl+Shift+F");
        QHotkey hotkey;
        if (before == "refused") {
            QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(kCmdShiftF));
            // The refused state comes from the other application holding the chord at the time of
            // the request.
            QVERIFY(!hotkey.setShortcut(sequence, true));
        } else if (before == "lost") {
            QVERIFY(hotkey.setShortcut(sequence, true));
            {
                hk::Suspension suspension;
                QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(kCmdShiftF));
            }
            QCoreApplication::processEvents();   // the notice of the loss
        } else if (before == "registered") {
            QVERIFY(hotkey.setShortcut(sequence, true));
        } else if (before == "kept only") {
            QVERIFY(hotkey.setShortcut(sequence, false));
        } else {
            QVERIFY(hotkey.setShortcut(sequence, true));
            QVERIFY(hotkey.resetShortcut());
        }
        // At this point only the registered row holds the chord; each of the other setups leaves
        // the hotkey unregistered.
        QVERIFY(hotkey.isRegistered() == (before == "registered"));
        // Passing false makes the other application release the chord. Its result is ignored
        // because some rows never took the chord.
        if (otherLetsGo)
            sysapi::testing::hotkeys::holdAsOtherApplication(kCmdShiftF, false);

        QSignalSpy changed(&hotkey, &QHotkey::registeredChanged);
        QCOMPARE(hotkey.registerAgain(), registered);
        QCOMPARE(hotkey.isRegistered(), registered);
        QCOMPARE(registrations(), registered ? QList<hk::Chord>{kCmdShiftF} : QList<hk::Chord>{});
        // A chord that is not registered by us reaches Nobody once it has been freed. It reaches
        // OtherApplication when the other application still holds it.
        QCOMPARE(press(kCmdShiftF), registered ? Delivered::Us : otherLetsGo ? Delivered::Nobody : Delivered::OtherApplication);
        // Told when it changed: only a chord got now is news.
        QCOMPARE(changed.size(), registered && before != "registered" ? 1 : 0);
    }

    // registeredChanged tells each change of the registration once: set, refused, replaced,
    // cleared, and ended by the system (a chord another application took while ours were
    // suspended).
    void registeredChangedFollowsTheRegistration()
    {
        QHotkey hotkey;
        QSignalSpy changed(&hotkey, &QHotkey::registeredChanged);
        // Each element of the returned list is the boolean argument of one registeredChanged
        // emission, in the order the emissions happened.
        const auto told = [&changed] {
            QList<bool> out;
            for (const auto& args : std::as_const(changed))
                out << args.at(0).toBool();
            return out;
        };
        QVERIFY(hotkey.setShortcut(QKeySequence("Ctrl+Shift+F"), true));
        // Replacing one registered chord with another keeps the hotkey registered, so nothing new
        // is emitted and the list stays {true}.
        QVERIFY(hotkey.setShortcut(QKeySequence("Alt+G"), true));
        QCOMPARE(told(), QList<bool>{true});

        QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(kCmdShiftF));
        QVERIFY(!hotkey.setShortcut(QKeySequence("Ctrl+Shift+F"), true));
        // A second refusal of the same chord is not a change, so only one false is recorded.
        QVERIFY(!hotkey.setShortcut(QKeySequence("Ctrl+Shift+F"), true));
        QCOMPARE(told(), (QList<bool>{true, false}));
        QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(kCmdShiftF, false));
        QVERIFY(hotkey.setShortcut(QKeySequence("Ctrl+Shift+F"), true));
        QCOMPARE(told(), (QList<bool>{true, false, true}));

        {
            hk::Suspension suspension;
            QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(kCmdShiftF));
        }
        // isRegistered already reads false as soon as the suspension ends. The matching false
        // emission arrives later through the event loop, which is why QTRY_COMPARE waits for it.
        QVERIFY(!hotkey.isRegistered());
        QTRY_COMPARE(told(), (QList<bool>{true, false, true, false}));
        // Resetting a hotkey that is already unregistered emits nothing. The final list shows that
        // only the later Alt+G registration and its reset add entries.
        QVERIFY(hotkey.resetShortcut());
        QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(kCmdShiftF, false));

        QVERIFY(hotkey.setShortcut(QKeySequence("Alt+G"), true));
        QVERIFY(hotkey.resetShortcut());
        QCOMPARE(told(), (QList<bool>{true, false, true, false, true, false}));
    }

    // The notice of a lost registration that arrives after the shortcut was set again changes
    // nothing.
    void aLateNoticeOfALossIsIgnored()
    {
        QHotkey hotkey;
        QVERIFY(hotkey.setShortcut(QKeySequence("Ctrl+Shift+F"), true));
        {
            hk::Suspension suspension;
            QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(kCmdShiftF));
        }
        // The loss notice for Ctrl+Shift+F is still queued when Alt+G is set. processEvents
        // delivers it, and it must neither unregister Alt+G nor emit anything.
        QVERIFY(hotkey.setShortcut(QKeySequence("Alt+G"), true));
        QSignalSpy changed(&hotkey, &QHotkey::registeredChanged);
        QCoreApplication::processEvents();
        QVERIFY(hotkey.isRegistered());
        QVERIFY(changed.isEmpty());
        QCOMPARE(press(kOptG), Delivered::Us);
    }

    // Two hotkeys of one chord share it: each is registered and each gets every press.
    void twoHotkeysShareAChord()
    {
        QHotkey first, second;
        QSignalSpy firstSpy(&first, &QHotkey::activated);
        QSignalSpy secondSpy(&second, &QHotkey::activated);
        QVERIFY(first.setShortcut(QKeySequence("Alt+G"), true));
        QVERIFY(second.setShortcut(QKeySequence("Alt+G"), true));
        QVERIFY(second.isRegistered());
        press(kOptG);
        QCOMPARE(firstSpy.count(), 1);
        QCOMPARE(secondSpy.count(), 1);

        // Resetting one hotkey must leave the shared chord registered for the other hotkey, which
        // still receives later presses.
        QVERIFY(first.resetShortcut());
        press(kOptG);
        QCOMPARE(firstSpy.count(), 1);
        QCOMPARE(secondSpy.count(), 2);
    }

    void onePressDeliversOnceOnTheGuiThread()
    {
        QHotkey hotkey;
        QList<bool> onGui;
        // The direct connection runs the lambda in whichever thread emits activated. Each recorded
        // value therefore shows whether the emission happened on the GUI thread.
        connect(&hotkey, &QHotkey::activated, this,
                [&] { onGui.append(QThread::currentThread() == qApp->thread()); }, Qt::DirectConnection);
        QVERIFY(hotkey.setShortcut(QKeySequence("Ctrl+Shift+F"), true));
        // The press comes from a worker thread, so delivery to the hotkey must cross into the GUI
        // thread.
        std::unique_ptr<QThread> t(QThread::create([] { press(kCmdShiftF); }));
        t->start();
        t->wait();
        QTRY_COMPARE(onGui, QList<bool>{true});
        // After the first delivery, the extra processEvents checks that the press is not delivered
        // a second time.
        QCoreApplication::processEvents();
        QCOMPARE(onGui.size(), 1);
    }

    void destroyingReleasesTheChord()
    {
        {
            QHotkey hotkey;
            // Escape with no modifiers is a valid chord, and the hotkey's destructor must release
            // it.
            QVERIFY(hotkey.setShortcut(QKeySequence(Qt::Key_Escape), true));
            QCOMPARE(registrations().size(), 1);
        }
        QVERIFY(registrations().isEmpty());
        QCOMPARE(press({hk::kKeyEscape, 0}), Delivered::Nobody);
    }

    void aPressQueuedBeforeDestructionIsDropped()
    {
        auto* hotkey = new QHotkey;
        int runs = 0;
        connect(hotkey, &QHotkey::activated, this, [&] { ++runs; });
        QVERIFY(hotkey->setShortcut(QKeySequence("Alt+G"), true));
        // The press is queued from a worker thread while the hotkey still exists. Deleting the
        // hotkey must discard the queued press, so processEvents runs nothing.
        std::unique_ptr<QThread> t(QThread::create([] { press(kOptG); }));
        t->start();
        t->wait();
        delete hotkey;
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which gives the tests an event loop and a main
// thread without any GUI.
QTEST_GUILESS_MAIN(TestQHotkey)
#include "tst_qhotkey.moc"
