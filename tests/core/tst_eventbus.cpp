/*
 * Checks the event bus the rest of the program talks through. A receiver QObject subscribes a
 * handler to an event name, and post() hands the payload to every handler of exactly that name,
 * one after another in subscription order; eventPosted is emitted for each post even when no one
 * subscribes. Destroying a receiver drops all its subscriptions, even in the middle of a post, and
 * a subscription made during a post only takes part from the next post. The shared instance, the
 * HotKeyType payload type and the catalogue of event names with their payload kinds are checked
 * against fixed values.
 */
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/hotkeytype.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The catalogue rows store a pointer to each name constant, and QTest data columns only accept
// types known to the meta-type system, so the pointer type is declared here.
Q_DECLARE_METATYPE(const QString*)

class TestEventBus : public QObject {
    Q_OBJECT
private slots:
    // A post nobody listens to still emits eventPosted once, with name and payload as its two
    // arguments, and leaves no trace in the bus's bookkeeping.
    void postWithoutSubscribersOnlyEmits()
    {
        EventBus bus;
        // Each emission is recorded as a list of its arguments, so at(0).at(0) below is the first
        // emission's first argument, the event name.
        QSignalSpy spy(&bus, &EventBus::eventPosted);
        bus.post(Events::TimerBreak, 5);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("timer_break"));
        QCOMPARE(spy.at(0).at(1).toInt(), 5);
        // eventTypes lists only names that have a live subscriber, so posting alone adds none and
        // the count stays 0.
        QVERIFY(bus.eventTypes().isEmpty());
        QCOMPARE(bus.subscriberCount(Events::TimerBreak), 0);
    }

    // Handlers of one name run in the order they were subscribed, across receivers, and names
    // match only exactly.
    void handlersRunInOrderWithPayload()
    {
        EventBus bus;
        QObject a, b;
        QStringList calls;
        bus.subscribe("timer_delay", &a, [&](const QVariant& v) { calls << "a1:" + v.toString(); });
        bus.subscribe("timer_delay", &b, [&](const QVariant& v) { calls << "b:" + v.toString(); });
        // Receiver a subscribes a second handler to the same name; both are kept, not merged, so a
        // holds two places in the list, before and after b.
        bus.subscribe("timer_delay", &a, [&](const QVariant& v) { calls << "a2:" + v.toString(); });
        // These differ from "timer_delay" only in case or are another name, so neither may run on
        // the post below.
        bus.subscribe("Timer_Delay", &a, [&](const QVariant&) { calls << "wrong case"; });
        bus.subscribe("timer_paused", &a, [&](const QVariant&) { calls << "other name"; });

        bus.post("timer_delay", 5);
        // a2 comes after b although it belongs to a: the order is that of the subscribe calls, not
        // grouped by receiver, and each handler sees the same payload 5.
        QCOMPARE(calls, (QStringList{"a1:5", "b:5", "a2:5"}));

        calls.clear();
        // Upper case and a trailing space each miss, so names are compared as exact strings with
        // no case folding or trimming.
        bus.post("TIMER_DELAY", 5);
        bus.post("timer_delay ", 5);
        QVERIFY(calls.isEmpty());
    }

    // A post made from inside a handler runs to its end before the outer post moves on.
    void nestedPostFinishesBeforeNextHandler()
    {
        EventBus bus;
        QObject r;
        QStringList calls;
        bus.subscribe("display_mode_changed", &r, [&](const QVariant&) {
            calls << "mode";
            // Posted without a payload: the state handler sees an invalid QVariant, not the outer
            // post's 3, which is why it records "state" and not "state:payload".
            bus.post("display_state_changed");
        });
        bus.subscribe("display_mode_changed", &r, [&](const QVariant&) { calls << "mode2"; });
        bus.subscribe("display_state_changed", &r, [&](const QVariant& v) { calls << (v.isValid() ? "state:payload" : "state"); });
        bus.post("display_mode_changed", 3);
        // Trace: mode runs and posts display_state_changed, whose handler adds state at once; only
        // then does mode2 run, so nested posts are delivered synchronously, not queued.
        QCOMPARE(calls, (QStringList{"mode", "state", "mode2"}));
    }

    // Destroying a receiver removes every subscription it made, on every name.
    void destroyedReceiverIsDropped()
    {
        EventBus bus;
        QObject keep;
        auto gone = std::make_unique<QObject>();
        int keepCalls = 0, goneCalls = 0;
        bus.subscribe("app_tray", gone.get(), [&](const QVariant&) { ++goneCalls; });
        bus.subscribe("app_tray", gone.get(), [&](const QVariant&) { ++goneCalls; });
        bus.subscribe("app_tray", &keep, [&](const QVariant&) { ++keepCalls; });
        bus.subscribe("ui_options", gone.get(), [&](const QVariant&) { ++goneCalls; });
        // The count is of subscriptions, not receivers: gone's two plus keep's one make 3.
        QCOMPARE(bus.subscriberCount("app_tray"), 3);

        gone.reset();
        // Deleting gone drops both of its app_tray entries, leaving keep's 1.
        QCOMPARE(bus.subscriberCount("app_tray"), 1);
        QCOMPARE(bus.eventTypes(), QStringList{"app_tray"});   // its last receiver gone, the name goes too

        // Had any handler of gone survived, goneCalls would rise here; only keep's handler runs,
        // once.
        bus.post("app_tray", true);
        bus.post("ui_options");
        QCOMPARE(goneCalls, 0);
        QCOMPARE(keepCalls, 1);
    }

    // A handler subscribed while a post is running is not reached by that post, only by later
    // ones.
    void subscribeDuringPostWaitsForNextPost()
    {
        EventBus bus;
        QObject r;
        int late = 0;
        int early = 0;
        bus.subscribe("timer_restart", &r, [&](const QVariant&) {
            // The counter guard adds the late handler on the first call only, so the second post
            // does not add a third handler.
            if (++early == 1)
                bus.subscribe("timer_restart", &r, [&](const QVariant&) { ++late; });
        });
        bus.post("timer_restart");
        QCOMPARE(early, 1);
        // Trace of the first post: early becomes 1 and the late handler is added, but late stays 0
        // because the running post does not pick it up.
        QCOMPARE(late, 0);
        bus.post("timer_restart");
        QCOMPARE(early, 2);
        // Second post: early becomes 2 and the handler added last time runs once, so late is 1.
        QCOMPARE(late, 1);
    }

    // Receivers that die while a post is running: the loop must neither touch freed memory
    // nor call handlers of receivers that are already gone.
    void destroyDuringPost()
    {
        EventBus bus;
        auto first = std::make_unique<QObject>();
        auto victim = std::make_unique<QObject>();
        QObject last;
        QStringList calls;
        bus.subscribe("timer_break", first.get(), [&](const QVariant&) {
            calls << "first";
            victim.reset();   // kill a receiver later in the list
            first.reset();    // and the one whose handler is running
        });
        // victim's handler sits after first's in the list, so the loop reaches it only after
        // first's handler has already destroyed victim.
        bus.subscribe("timer_break", victim.get(), [&](const QVariant&) { calls << "victim"; });
        bus.subscribe("timer_break", &last, [&](const QVariant&) { calls << "last"; });

        bus.post("timer_break");
        // Trace: first runs and deletes both receivers; victim is skipped as dead; last still
        // runs, so the loop neither stops early nor calls a dead receiver's handler.
        QCOMPARE(calls, (QStringList{"first", "last"}));
        // Both deleted receivers' subscriptions are gone once the post is over; only last's
        // remains.
        QCOMPARE(bus.subscriberCount("timer_break"), 1);

        calls.clear();
        bus.post("timer_break");
        QCOMPARE(calls, QStringList{"last"});
    }

    // A receiver that subscribes and dies inside one handler, and a later receiver destroyed by
    // that handler, are never called.
    void subscribeAndDestroyInsideOneHandler()
    {
        EventBus bus;
        QObject host;
        auto temp = std::make_unique<QObject>();
        int tempCalls = 0;
        bus.subscribe("focus_config_changed", &host, [&](const QVariant&) {
            // a new receiver joins and dies again while the post runs
            auto* transient = new QObject;
            // transient's handler shares tempCalls with temp's, so a call to either would show in
            // the count below.
            bus.subscribe("focus_config_changed", transient, [&](const QVariant&) { ++tempCalls; });
            delete transient;
            temp.reset();
        });
        // Subscribed after host, so its turn comes only after host's handler has reset temp.
        bus.subscribe("focus_config_changed", temp.get(), [&](const QVariant&) { ++tempCalls; });
        bus.post("focus_config_changed", true);
        // On the second post host's handler runs again, making and deleting another transient;
        // reset on the now-empty temp does nothing.
        bus.post("focus_config_changed", false);
        QCOMPARE(tempCalls, 0);
        // Both transients and temp are gone; only host's subscription is left.
        QCOMPARE(bus.subscriberCount("focus_config_changed"), 1);
    }

    // A subscribe with a null receiver or an empty handler is ignored.
    void nullReceiverOrEmptyHandlerChangesNothing()
    {
        EventBus bus;
        QObject r;
        bool called = false;
        bus.subscribe("app_close", nullptr, [&](const QVariant&) { called = true; });
        // A default-constructed Handler holds nothing to call.
        bus.subscribe("app_close", &r, EventBus::Handler());
        // Neither call registered anything, so no name appears.
        QVERIFY(bus.eventTypes().isEmpty());
        bus.post("app_close");
        QVERIFY(!called);
    }

    // instance() returns the same bus each time, and that shared bus delivers payloads like any
    // other.
    void instanceIsOneBus()
    {
        QCOMPARE(EventBus::instance(), EventBus::instance());
        // r lives only in this function; as destroyedReceiverIsDropped shows, its subscription on
        // the shared bus goes with it when the function returns.
        QObject r;
        int value = 0;
        EventBus::instance()->subscribe(Events::DisplayHotkey, &r, [&](const QVariant& v) { value = v.toInt(); });
        // The payload is a HotKeyType value read back with toInt; ToggleReadingMode must be
        // 0x100B, the same number hotKeyTypeValues checks.
        EventBus::instance()->post(Events::DisplayHotkey, QVariant::fromValue(ToggleReadingMode));
        QCOMPARE(value, 0x100B);
    }

    void hotKeyTypeIsKnownByName()
    {
        EventBus bus;   // the bus registers the payload type
        // fromName finds only types registered under that name; an unregistered name gives an
        // invalid QMetaType.
        const QMetaType type = QMetaType::fromName("HotKeyType");
        QVERIFY(type.isValid());
        // The type found by name must be the very one known at compile time, not a second
        // registration.
        QCOMPARE(type, QMetaType::fromType<HotKeyType>());
        const QVariant v = QVariant::fromValue(IncreaseColorTemp);
        QCOMPARE(v.metaType(), type);
        // The enum value converts to its number, 0x1000 for IncreaseColorTemp.
        QCOMPARE(v.toInt(), 0x1000);
    }

    // Every event name with its text, payload kind, place in the catalogue and whether it is
    // ever posted.
    void eventNameTable_data()
    {
        // Holds the address of each constant so eventNameTable can check that the catalogue points
        // at that same object.
        QTest::addColumn<const QString*>("constant");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("payload");
        QTest::addColumn<bool>("reserved");
        // Each row's tag is the exact event text, the index is its place in the catalogue from 0
        // to 65, and the payload kind is stored as int because the column is int.
        QTest::newRow("app_started") << &Events::AppStarted << 0 << int(Events::Payload::None) << true;
        QTest::newRow("app_exiting") << &Events::AppExiting << 1 << int(Events::Payload::None) << false;
        QTest::newRow("app_close") << &Events::AppClose << 2 << int(Events::Payload::None) << false;
        QTest::newRow("language_changed") << &Events::LanguageChanged << 3 << int(Events::Payload::None) << true;
        QTest::newRow("theme_changed") << &Events::ThemeChanged << 4 << int(Events::Payload::None) << true;
        QTest::newRow("system_locked") << &Events::SystemLocked << 5 << int(Events::Payload::None) << false;
        QTest::newRow("system_unlocked") << &Events::SystemUnlocked << 6 << int(Events::Payload::None) << false;
        QTest::newRow("app_tray") << &Events::AppTray << 7 << int(Events::Payload::Bool) << false;
        QTest::newRow("app_auto_update") << &Events::AppAutoUpdate << 8 << int(Events::Payload::None) << false;
        QTest::newRow("app_auto_run") << &Events::AppAutoRun << 9 << int(Events::Payload::Bool) << false;
        QTest::newRow("setting_tray_visibility_changed") << &Events::SettingTrayVisibilityChanged << 10 << int(Events::Payload::Bool) << false;
        QTest::newRow("setting_tray_countdown_text_changed") << &Events::SettingTrayCountdownTextChanged << 11 << int(Events::Payload::Bool) << false;
        QTest::newRow("ui_options") << &Events::UiOptions << 12 << int(Events::Payload::None) << false;
        QTest::newRow("ui_feedback") << &Events::UiFeedback << 13 << int(Events::Payload::None) << false;
        QTest::newRow("config_changed") << &Events::ConfigChanged << 14 << int(Events::Payload::None) << true;
        QTest::newRow("timer_config_changed") << &Events::TimerConfigChanged << 15 << int(Events::Payload::None) << false;
        QTest::newRow("focus_config_changed") << &Events::FocusConfigChanged << 16 << int(Events::Payload::Bool) << false;
        QTest::newRow("timer_started") << &Events::TimerStarted << 17 << int(Events::Payload::None) << true;
        QTest::newRow("timer_paused") << &Events::TimerPaused << 18 << int(Events::Payload::Int) << false;
        QTest::newRow("timer_resume") << &Events::TimerResume << 19 << int(Events::Payload::None) << false;
        QTest::newRow("timer_stopped") << &Events::TimerStopped << 20 << int(Events::Payload::None) << true;
        QTest::newRow("timer_finished") << &Events::TimerFinished << 21 << int(Events::Payload::None) << true;
        QTest::newRow("timer_delay") << &Events::TimerDelay << 22 << int(Events::Payload::Int) << false;
        QTest::newRow("timer_break") << &Events::TimerBreak << 23 << int(Events::Payload::None) << false;
        QTest::newRow("timer_restart") << &Events::TimerRestart << 24 << int(Events::Payload::None) << false;
        QTest::newRow("float_lclick") << &Events::FloatLClick << 25 << int(Events::Payload::None) << false;
        QTest::newRow("float_rclick") << &Events::FloatRClick << 26 << int(Events::Payload::None) << true;
        QTest::newRow("timer_reminder_preview") << &Events::TimerReminderPreview << 27 << int(Events::Payload::None) << false;
        QTest::newRow("display_mode_changed") << &Events::DisplayModeChanged << 28 << int(Events::Payload::Int) << false;
        QTest::newRow("display_colortemp_changed") << &Events::DisplayColorTempChanged << 29 << int(Events::Payload::Int) << false;
        QTest::newRow("display_brightness_changed") << &Events::DisplayBrightnessChanged << 30 << int(Events::Payload::Int) << false;
        QTest::newRow("display_config_changed") << &Events::DisplayConfigChanged << 31 << int(Events::Payload::String) << false;
        QTest::newRow("display_state_changed") << &Events::DisplayStateChanged << 32 << int(Events::Payload::None) << false;
        QTest::newRow("display_hotkey") << &Events::DisplayHotkey << 33 << int(Events::Payload::Int) << false;
        QTest::newRow("user_inactive") << &Events::UserInactive << 34 << int(Events::Payload::None) << true;
        QTest::newRow("user_active") << &Events::UserActive << 35 << int(Events::Payload::None) << true;
        QTest::newRow("fullscreen_app_detected") << &Events::FullscreenAppDetected << 36 << int(Events::Payload::None) << false;
        QTest::newRow("fullscreen_app_exited") << &Events::FullscreenAppExited << 37 << int(Events::Payload::None) << false;
        QTest::newRow("sunrise_time_updated") << &Events::SunriseTimeUpdated << 38 << int(Events::Payload::None) << true;
        QTest::newRow("sunset_time_updated") << &Events::SunsetTimeUpdated << 39 << int(Events::Payload::None) << true;
        QTest::newRow("day_night_mode_changed") << &Events::DayNightModeChanged << 40 << int(Events::Payload::None) << true;
        QTest::newRow("update_manual_check") << &Events::UpdateManualCheck << 41 << int(Events::Payload::None) << false;
        QTest::newRow("update_check_started") << &Events::UpdateCheckStarted << 42 << int(Events::Payload::Map) << false;
        QTest::newRow("update_check_finished") << &Events::UpdateCheckFinished << 43 << int(Events::Payload::Map) << false;
        QTest::newRow("update_found") << &Events::UpdateFound << 44 << int(Events::Payload::Map) << false;
        QTest::newRow("update_not_found") << &Events::UpdateNotFound << 45 << int(Events::Payload::Map) << false;
        QTest::newRow("update_error") << &Events::UpdateError << 46 << int(Events::Payload::Map) << true;
        QTest::newRow("update_download_started") << &Events::UpdateDownloadStarted << 47 << int(Events::Payload::Map) << true;
        QTest::newRow("update_download_progress") << &Events::UpdateDownloadProgress << 48 << int(Events::Payload::Map) << true;
        QTest::newRow("update_download_finished") << &Events::UpdateDownloadFinished << 49 << int(Events::Payload::Map) << false;
        QTest::newRow("update_download_failed") << &Events::UpdateDownloadFailed << 50 << int(Events::Payload::Map) << false;
        QTest::newRow("update_download_cancelled") << &Events::UpdateDownloadCancelled << 51 << int(Events::Payload::Map) << false;
        QTest::newRow("update_will_extract") << &Events::UpdateWillExtract << 52 << int(Events::Payload::Map) << false;
        QTest::newRow("update_did_extract") << &Events::UpdateDidExtract << 53 << int(Events::Payload::Map) << false;
        QTest::newRow("update_ready_to_install") << &Events::UpdateReadyToInstall << 54 << int(Events::Payload::Map) << false;
        QTest::newRow("update_will_install") << &Events::UpdateWillInstall << 55 << int(Events::Payload::Map) << false;
        QTest::newRow("update_install_on_quit") << &Events::UpdateInstallOnQuit << 56 << int(Events::Payload::Map) << false;
        QTest::newRow("update_will_relaunch") << &Events::UpdateWillRelaunch << 57 << int(Events::Payload::Map) << false;
        QTest::newRow("update_cancelled") << &Events::UpdateCancelled << 58 << int(Events::Payload::Map) << false;
        QTest::newRow("update_aborted") << &Events::UpdateAborted << 59 << int(Events::Payload::Map) << false;
        QTest::newRow("update_cycle_finished") << &Events::UpdateCycleFinished << 60 << int(Events::Payload::Map) << false;
        QTest::newRow("update_permission_request") << &Events::UpdatePermissionRequest << 61 << int(Events::Payload::Map) << true;
        QTest::newRow("update_permission_granted") << &Events::UpdatePermissionGranted << 62 << int(Events::Payload::Map) << true;
        QTest::newRow("update_permission_denied") << &Events::UpdatePermissionDenied << 63 << int(Events::Payload::Map) << true;
        QTest::newRow("update_user_choice") << &Events::UpdateUserChoice << 64 << int(Events::Payload::Map) << false;
        QTest::newRow("update_scheduled") << &Events::UpdateScheduled << 65 << int(Events::Payload::Map) << true;
    }
    void eventNameTable()
    {
        QFETCH(const QString*, constant);
        QFETCH(int, index);
        QFETCH(int, payload);
        QFETCH(bool, reserved);
        // currentDataTag is the name given to newRow, so every constant must read exactly like its
        // tag.
        QCOMPARE(*constant, QString::fromLatin1(QTest::currentDataTag()));
        const auto& all = Events::catalogue();
        // QVERIFY returns from the function on failure, so the index below is never read past the
        // end.
        QVERIFY(index < all.size());
        // Compares pointers, not text: the catalogue entry must refer to the named constant
        // itself.
        QCOMPARE(all[index].name, constant);
        QCOMPARE(int(all[index].payload), payload);
        QCOMPARE(all[index].reserved, reserved);
    }

    // The seven hotkey actions keep their numbers through the bus.
    void hotKeyTypeValues_data()
    {
        // type is the enum value as int and value the number it must equal.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value");
        // Tags here are descriptive only; nothing compares them with a name.
        QTest::newRow("colour temperature up") << int(IncreaseColorTemp) << 0x1000;
        QTest::newRow("colour temperature down") << int(DecreaseColorTemp) << 0x1001;
        QTest::newRow("brightness up") << int(IncreaseBrightness) << 0x1002;
        QTest::newRow("brightness down") << int(DecreaseBrightness) << 0x1003;
        QTest::newRow("toggle pause") << int(ToggleColorTemp) << 0x1004;
        QTest::newRow("toggle editing") << int(ToggleEditingMode) << 0x100A;
        QTest::newRow("toggle reading") << int(ToggleReadingMode) << 0x100B;
    }
    void hotKeyTypeValues()
    {
        QFETCH(int, type);
        QFETCH(int, value);
        // The enumerator's number is checked before it travels through the bus.
        QCOMPARE(type, value);
        EventBus bus;
        QObject receiver;
        QVariant received;
        bus.subscribe(Events::DisplayHotkey, &receiver, [&](const QVariant& v) { received = v; });
        // HotKeyType(type) turns the int back into the enum, so the payload carries the enum type,
        // not int.
        bus.post(Events::DisplayHotkey, QVariant::fromValue(HotKeyType(type)));
        // The received QVariant still names its type HotKeyType, so the bus passes the payload on
        // without converting it.
        QCOMPARE(QByteArray(received.metaType().name()), QByteArray("HotKeyType"));
        QCOMPARE(received.toInt(), value);
    }

    // The catalogue holds 66 distinct lower-case snake names, and its reserved flags and payload
    // kinds follow fixed counts.
    void eventNamesAreTheFixedSet()
    {
        const auto& all = Events::catalogue();
        QCOMPARE(all.size(), 66);
        QSet<QString> names;
        int reserved = 0, updates = 0, reservedUpdates = 0;
        // One or more runs of lower-case letters joined by single underscores:
        // "display_colortemp_changed" matches, while "Timer_Delay", a digit or a doubled or
        // trailing underscore would not.
        static const QRegularExpression lowerSnake("^[a-z]+(_[a-z]+)*$");
        for (const auto& e : all) {
            QVERIFY2(lowerSnake.match(*e.name).hasMatch(), qPrintable(*e.name));
            names.insert(*e.name);
            // The update group is every name starting with update_ except update_manual_check,
            // which carries no payload; by the table these are indices 42 to 65, 24 names.
            const bool update = e.name->startsWith("update_") && *e.name != "update_manual_check";
            // A bool adds as 0 or 1; from the table, 13 reserved names lie outside the update
            // group and 7 inside it.
            reserved += e.reserved && !update;
            updates += update;
            reservedUpdates += e.reserved && update;
            // Every name in the update group must carry a Map payload.
            if (update)
                QCOMPARE(e.payload, Events::Payload::Map);
        }
        // The set's size equals the catalogue size only if no name occurs twice.
        QCOMPARE(names.size(), 66);
        QCOMPARE(reserved, 13);
        QCOMPARE(updates, 24);
        QCOMPARE(reservedUpdates, 7);

        // The pattern accepts either spelling of joined words, so a few names are pinned as whole
        // text, such as colortemp and lclick written without an underscore.
        QCOMPARE(Events::DisplayColorTempChanged, QStringLiteral("display_colortemp_changed"));
        QCOMPARE(Events::FloatLClick, QStringLiteral("float_lclick"));
        QCOMPARE(Events::SettingTrayCountdownTextChanged, QStringLiteral("setting_tray_countdown_text_changed"));
        QCOMPARE(Events::UpdateUserChoice, QStringLiteral("update_user_choice"));
        // The display config option names follow the same lower-case snake form.
        QCOMPARE(DisplayConfigOption::WiderColorTemp, QStringLiteral("wider_colortemp"));
        QCOMPARE(DisplayConfigOption::BackgroundColor, QStringLiteral("background_color"));
    }
};

// Runs each private slot as a test under a QCoreApplication without GUI; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestEventBus)
#include "tst_eventbus.moc"
