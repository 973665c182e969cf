/*
 * Tests global hotkey registration through sysapi's hotkeys calls against a simulated system. Its
 * driver can hold chords as another application, refuse registrations, and press a chord,
 * reporting whether it reached us, another application or nobody. A registration is an id, 0 when
 * refused, with the reason written to an optional string. Several registrations of ours may share
 * a chord, but only one application holds it. Suspension objects nest and let go of our chords
 * until the last one ends; a chord taken meanwhile is then lost through a queued callback, and
 * init's World reset ends suspensions and releases every registration.
 */
#include "sysapi/hotkeys.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "sysapi/world.h"

#include <QThread>
#include <QTest>
#include <memory>

using namespace sysapi;
using hotkeys::Chord;
using testing::hotkeys::Delivered;

// Registers Chord with Qt's meta-type system, which QTest::addColumn and QFETCH need for the chord
// column.
Q_DECLARE_METATYPE(sysapi::hotkeys::Chord)

namespace {
// Both F chords share the key and differ only by Shift, so one held elsewhere does not block the
// other.
const Chord kCmdF{'F', hotkeys::kModCommand};
const Chord kCmdShiftF{'F', hotkeys::kModCommand | hotkeys::kModShift};
const Chord kEscape{hotkeys::kKeyEscape, 0};
} // namespace

class TestHotkeys : public QObject {
    Q_OBJECT
private slots:
    void init() { World::instance().reset(); }
    void cleanup() { QCOMPARE(World::instance().offGuiThreadCalls(), 0); }

    void aChordHasOneHolderApplication()
    {
        int ours = 0;
        const auto id = hotkeys::registerHotkey(kCmdF, [&] { ++ours; });
        QVERIFY(id);
        QVERIFY(hotkeys::isRegistered(id));
        // Another application cannot take it, but may take a different chord, which we then
        // cannot take.
        QVERIFY(!testing::hotkeys::holdAsOtherApplication(kCmdF));
        QVERIFY(testing::hotkeys::holdAsOtherApplication(kCmdShiftF));
        QCOMPARE(hotkeys::registerHotkey(kCmdShiftF, [] {}), hotkeys::Registration(0));
        // registrations() lists only ours; the other application's kCmdShiftF is not in it.
        QCOMPARE(testing::hotkeys::registrations(), QList<Chord>{kCmdF});

        // press answers who the chord was delivered to. Only the Us press runs our handler, so
        // ours stays 1.
        QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Us);
        QCOMPARE(testing::hotkeys::press(kCmdShiftF), Delivered::OtherApplication);
        QCOMPARE(testing::hotkeys::press(kEscape), Delivered::Nobody);
        QCOMPARE(ours, 1);

        hotkeys::unregisterHotkey(id);
        // The second release finds nothing: only one hotkeys.unregister call is recorded below.
        hotkeys::unregisterHotkey(id);   // twice: nothing more
        QVERIFY(!hotkeys::isRegistered(id));
        QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Nobody);
        QCOMPARE(ours, 1);
        QVERIFY(testing::hotkeys::registrations().isEmpty());
        QCOMPARE(World::instance().calls("hotkeys.unregister").size(), 1);

        // Released by the other application: ours to take.
        QVERIFY(testing::hotkeys::holdAsOtherApplication(kCmdShiftF, false));
        QVERIFY(hotkeys::registerHotkey(kCmdShiftF, [] {}));
    }

    // Registered twice by us: both hold it, a press reaches each in registration order, and it
    // stays ours until the last one lets go.
    void aChordOfOursIsShared()
    {
        QStringList runs;
        const auto first = hotkeys::registerHotkey(kCmdF, [&] { runs << "first"; });
        const auto second = hotkeys::registerHotkey(kCmdF, [&] { runs << "second"; });
        QVERIFY(first);
        QVERIFY(second);
        QVERIFY(first != second);
        // The chord is listed once per registration, and a press runs the handlers in registration
        // order.
        QCOMPARE(testing::hotkeys::registrations(), (QList<Chord>{kCmdF, kCmdF}));
        QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Us);
        QCOMPARE(runs, (QStringList{"first", "second"}));

        hotkeys::unregisterHotkey(first);
        QVERIFY(!hotkeys::isRegistered(first));
        QVERIFY(hotkeys::isRegistered(second));
        // With one registration left the chord stays ours, so another application still cannot
        // take it.
        QVERIFY(!testing::hotkeys::holdAsOtherApplication(kCmdF));
        QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Us);
        QCOMPARE(runs, (QStringList{"first", "second", "second"}));

        hotkeys::unregisterHotkey(second);
        QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Nobody);
        QVERIFY(testing::hotkeys::holdAsOtherApplication(kCmdF));
    }

    // A handler that releases the other registration of its chord: the other one is not run.
    void aHandlerMayReleaseAnotherHolder()
    {
        QStringList runs;
        // Captured by reference, so the first handler releases the id assigned below.
        hotkeys::Registration second = 0;
        QVERIFY(hotkeys::registerHotkey(kCmdF, [&] {
            runs << "first";
            hotkeys::unregisterHotkey(second);
        }));
        second = hotkeys::registerHotkey(kCmdF, [&] { runs << "second"; });
        QVERIFY(second);
        QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Us);
        // Both held the chord when it was pressed, yet the second did not run once the first
        // released it.
        QCOMPARE(runs, QStringList{"first"});
    }

    // A refused registration says why, in the words of our warnings.
    void refusedRegistrations_data()
    {
        QTest::addColumn<Chord>("chord");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("heldByAnother");
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<QString>("why");
        QTest::newRow("system refuses") << kCmdF << true << false << true << QString(hotkeys::kSystemRefused);
        QTest::newRow("another application holds it")
            << kCmdF << false << true << true << QString(hotkeys::kHeldByAnotherProgram);
        // A key of 0, an unknown modifier and an empty handler are all answered with kNotAChord.
        QTest::newRow("no key") << Chord{0, hotkeys::kModCommand} << false << false << true << QString(hotkeys::kNotAChord);
        QTest::newRow("unknown modifier") << Chord{'F', 0x100} << false << false << true << QString(hotkeys::kNotAChord);
        QTest::newRow("no handler") << kCmdF << false << false << false << QString(hotkeys::kNotAChord);
    }
    void refusedRegistrations()
    {
        QFETCH(Chord, chord);
        QFETCH(bool, refuse);
        QFETCH(bool, heldByAnother);
        QFETCH(bool, withHandler);
        QFETCH(QString, why);
        testing::hotkeys::setRefuseRegistrations(refuse);
        if (heldByAnother)
            QVERIFY(testing::hotkeys::holdAsOtherApplication(chord));
        std::function<void()> handler;
        if (withHandler)
            handler = [] {};
        // Starts as a sentinel, so the comparison shows that registerHotkey wrote the reason.
        QString told = QStringLiteral("untouched");
        // The third argument is the lost callback, unused here; the fourth receives the refusal
        // reason.
        QCOMPARE(hotkeys::registerHotkey(chord, handler, {}, &told), hotkeys::Registration(0));
        QCOMPARE(told, why);
        QVERIFY(testing::hotkeys::registrations().isEmpty());
        // No refusal, whether the system's or ours, leaves a recorded hotkeys.register call.
        QVERIFY(World::instance().calls("hotkeys.register").isEmpty());
    }

    // While a copy of ours that is quitting runs, a chord held elsewhere is told as held by that
    // copy, when it is refused and when it is lost; other reasons, and a chord held after that
    // copy ended, are told as ever.
    void whoHoldsAChordWhileACopyQuits_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("why");
        const QString quitting = QStringLiteral("the copy of tst_hotkeys that is quitting holds it");
        QTest::newRow("held, no copy quits") << "none" << "held" << QString(hotkeys::kHeldByAnotherProgram);
        QTest::newRow("held while a copy quits") << "quits" << "held" << quitting;
        QTest::newRow("lost while a copy quits") << "quits" << "lost" << quitting;
        QTest::newRow("refused while a copy quits") << "quits" << "refused" << QString(hotkeys::kSystemRefused);
        QTest::newRow("held once that copy ended") << "ended" << "held" << QString(hotkeys::kHeldByAnotherProgram);
    }
    void whoHoldsAChordWhileACopyQuits()
    {
        QFETCH(QString, copy);
        QFETCH(QString, how);
        QFETCH(QString, why);
        // The ended row starts a quitting copy and then ends it, so only that copy's end is in
        // effect.
        hotkeys::setQuittingCopyRuns(copy != "none");
        if (copy == "ended")
            hotkeys::setQuittingCopyRuns(false);
        QString told = QStringLiteral("untouched");
        if (how == "lost") {
            // For the lost row, a suspension lets the other application take the chord. When it
            // ends the registration is lost, and the callback, run from the event loop, stores the
            // reason.
            QVERIFY(hotkeys::registerHotkey(kCmdF, [] {}, [&told](const QString& lostWhy) { told = lostWhy; }));
            {
                hotkeys::Suspension suspension;
                QVERIFY(testing::hotkeys::holdAsOtherApplication(kCmdF));
            }
            QTRY_COMPARE(told, why);
            return;
        }
        // Refusal is set for the refused row only; there the system's reason is told even while a
        // copy quits.
        testing::hotkeys::setRefuseRegistrations(how == "refused");
        if (how == "held")
            QVERIFY(testing::hotkeys::holdAsOtherApplication(kCmdF));
        QCOMPARE(hotkeys::registerHotkey(kCmdF, [] {}, {}, &told), hotkeys::Registration(0));
        QCOMPARE(told, why);
    }

    void aResetReleasesEverything()
    {
        QVERIFY(hotkeys::registerHotkey(kEscape, [] {}));
        testing::hotkeys::holdAsOtherApplication(kCmdF);
        testing::hotkeys::setRefuseRegistrations(true);
        // The reset drops our kEscape registration, the other application's hold on kCmdF and the
        // refusal switch, so kCmdF registers again.
        World::instance().reset();
        QVERIFY(testing::hotkeys::registrations().isEmpty());
        QVERIFY(hotkeys::registerHotkey(kCmdF, [] {}));
    }

    // While suspended we hold no chord: presses of ours reach nobody, another application may
    // take one, and registrations are answered as ever. The end of the last suspension takes
    // every chord again; one taken meanwhile ends its registrations, each told once, queued,
    // with the reason.
    void aSuspensionLetsGoOfOurChords()
    {
        int presses = 0;
        QStringList lost;
        const auto loses = [&lost](const char* name) {
            return [&lost, name](const QString& why) { lost << QStringLiteral("%1: %2").arg(QLatin1String(name), why); };
        };
        const auto f = hotkeys::registerHotkey(kCmdF, [&] { ++presses; }, loses("f"));
        const auto f2 = hotkeys::registerHotkey(kCmdF, [&] { ++presses; }, loses("f2"));
        const auto escape = hotkeys::registerHotkey(kEscape, [&] { ++presses; }, loses("escape"));
        QVERIFY(f && f2 && escape);
        hotkeys::Registration shiftF = 0;
        {
            hotkeys::Suspension outer;
            {
                hotkeys::Suspension inner;
                // Nested suspensions reach the system once: one suspend call for two objects, and
                // no resume when the inner one ends.
                QCOMPARE(World::instance().calls("hotkeys.suspend").size(), 1);
            }
            QVERIFY(World::instance().calls("hotkeys.resume").isEmpty());
            QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Nobody);
            QCOMPARE(testing::hotkeys::press(kEscape), Delivered::Nobody);
            QVERIFY(testing::hotkeys::holdAsOtherApplication(kCmdF));
            QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::OtherApplication);
            // kCmdF is held elsewhere, so this is refused as ever. kCmdShiftF is free and
            // registers, but its press reaches nobody until the suspension ends.
            QCOMPARE(hotkeys::registerHotkey(kCmdF, [] {}), hotkeys::Registration(0));
            shiftF = hotkeys::registerHotkey(kCmdShiftF, [&] { ++presses; });
            QVERIFY(shiftF);
            QCOMPARE(testing::hotkeys::press(kCmdShiftF), Delivered::Nobody);
            QVERIFY(hotkeys::isRegistered(f));   // until the suspension ends
        }
        QCOMPARE(World::instance().calls("hotkeys.resume").size(), 1);
        // One hotkeys.lost call for the chord, though two registrations lose it; escape and shiftF
        // are taken again.
        const QList<CallRecord> lostCalls = World::instance().calls("hotkeys.lost");
        QCOMPARE(lostCalls.size(), 1);
        QCOMPARE(lostCalls.first().detail, hotkeys::describe(kCmdF));
        QVERIFY(!hotkeys::isRegistered(f));
        QVERIFY(!hotkeys::isRegistered(f2));
        QVERIFY(hotkeys::isRegistered(escape));
        QVERIFY(hotkeys::isRegistered(shiftF));
        // The lost callbacks are queued, so nothing is told until the event loop runs; then f and
        // f2 are each told once.
        QVERIFY(lost.isEmpty());   // queued to the event loop
        QTRY_COMPARE(lost, (QStringList{"f: another program holds it", "f2: another program holds it"}));
        QCOMPARE(testing::hotkeys::press(kEscape), Delivered::Us);
        QCOMPARE(testing::hotkeys::press(kCmdShiftF), Delivered::Us);
        QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::OtherApplication);
        // Only the two presses after the end ran a handler, escape and shiftF; every press during
        // the suspension reached nobody.
        QCOMPARE(presses, 2);
        // A further pass of the event loop must not tell the losses a second time.
        QCoreApplication::processEvents();
        QCOMPARE(lost.size(), 2);
    }

    // A reset ends every suspension: ours are pressed again, and a suspension ending after it
    // changes nothing.
    void aResetEndsSuspensions()
    {
        // Held on the heap so it can be destroyed after the reset below.
        auto suspension = std::make_unique<hotkeys::Suspension>();
        World::instance().reset();
        QVERIFY(hotkeys::registerHotkey(kCmdF, [] {}));
        QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Us);
        // Ending it after the reset records no resume and leaves kCmdF delivered to us.
        suspension.reset();
        QVERIFY(World::instance().calls("hotkeys.resume").isEmpty());
        {
            hotkeys::Suspension again;
            QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Nobody);
        }
        QCOMPARE(testing::hotkeys::press(kCmdF), Delivered::Us);
    }

    void aPressFromAnotherThreadRunsOnTheGuiThread()
    {
        QList<bool> onGui;
        QVERIFY(hotkeys::registerHotkey(kCmdF, [&] { onGui.append(QThread::currentThread() == qApp->thread()); }));
        Delivered answer = Delivered::Nobody;
        std::unique_ptr<QThread> t(QThread::create([&] { answer = testing::hotkeys::press(kCmdF); }));
        t->start();
        t->wait();
        // press answers on the pressing thread, but the handler itself is queued to the GUI
        // thread.
        QCOMPARE(answer, Delivered::Us);
        QVERIFY(onGui.isEmpty());   // queued, not run on the pressing thread
        QTRY_COMPARE(onGui, QList<bool>{true});
    }

    void aHandlerMayReleaseItsOwnChord()
    {
        hotkeys::Registration id = 0;
        int runs = 0;
        id = hotkeys::registerHotkey(kEscape, [&] {
            ++runs;
            // Releasing the chord from its own handler is allowed, and the next press reaches
            // nobody.
            hotkeys::unregisterHotkey(id);
        });
        QCOMPARE(testing::hotkeys::press(kEscape), Delivered::Us);
        QCOMPARE(testing::hotkeys::press(kEscape), Delivered::Nobody);
        QCOMPARE(runs, 1);
    }

    void aPressQueuedBeforeTheReleaseIsDropped()
    {
        int runs = 0;
        const auto id = hotkeys::registerHotkey(kCmdF, [&] { ++runs; });
        // The press queues the handler, and the release below comes before the event loop runs it,
        // so the queued run is dropped and runs stays 0.
        std::unique_ptr<QThread> t(QThread::create([] { testing::hotkeys::press(kCmdF); }));
        t->start();
        t->wait();
        hotkeys::unregisterHotkey(id);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QTEST_GUILESS_MAIN(TestHotkeys)
#include "tst_hotkeys.moc"
