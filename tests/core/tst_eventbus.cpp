#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/hotkeytype.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

class TestEventBus : public QObject {
    Q_OBJECT
private slots:
    void postWithoutSubscribersOnlyEmits()
    {
        EventBus bus;
        QSignalSpy spy(&bus, &EventBus::eventPosted);
        bus.post(Events::TimerBreak, 5);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("timer_break"));
        QCOMPARE(spy.at(0).at(1).toInt(), 5);
        QVERIFY(bus.eventTypes().isEmpty());
        QCOMPARE(bus.subscriberCount(Events::TimerBreak), 0);
    }

    void handlersRunInOrderWithPayload()
    {
        EventBus bus;
        QObject a, b;
        QStringList calls;
        bus.subscribe("timer_delay", &a, [&](const QVariant& v) { calls << "a1:" + v.toString(); });
        bus.subscribe("timer_delay", &b, [&](const QVariant& v) { calls << "b:" + v.toString(); });
        bus.subscribe("timer_delay", &a, [&](const QVariant& v) { calls << "a2:" + v.toString(); });
        bus.subscribe("Timer_Delay", &a, [&](const QVariant&) { calls << "wrong case"; });
        bus.subscribe("timer_paused", &a, [&](const QVariant&) { calls << "other name"; });

        bus.post("timer_delay", 5);
        QCOMPARE(calls, (QStringList{"a1:5", "b:5", "a2:5"}));

        calls.clear();
        bus.post("TIMER_DELAY", 5);
        bus.post("timer_delay ", 5);
        QVERIFY(calls.isEmpty());
    }

    void nestedPostFinishesBeforeNextHandler()
    {
        EventBus bus;
        QObject r;
        QStringList calls;
        bus.subscribe("display_mode_changed", &r, [&](const QVariant&) {
            calls << "mode";
            bus.post("display_state_changed");
        });
        bus.subscribe("display_mode_changed", &r, [&](const QVariant&) { calls << "mode2"; });
        bus.subscribe("display_state_changed", &r, [&](const QVariant& v) { calls << (v.isValid() ? "state:payload" : "state"); });
        bus.post("display_mode_changed", 3);
        QCOMPARE(calls, (QStringList{"mode", "state", "mode2"}));
    }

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
        QCOMPARE(bus.subscriberCount("app_tray"), 3);

        gone.reset();
        QCOMPARE(bus.subscriberCount("app_tray"), 1);
        QCOMPARE(bus.eventTypes(), QStringList{"app_tray"});   // its last receiver gone, the name goes too

        bus.post("app_tray", true);
        bus.post("ui_options");
        QCOMPARE(goneCalls, 0);
        QCOMPARE(keepCalls, 1);
    }

    void subscribeDuringPostWaitsForNextPost()
    {
        EventBus bus;
        QObject r;
        int late = 0;
        int early = 0;
        bus.subscribe("timer_restart", &r, [&](const QVariant&) {
            if (++early == 1)
                bus.subscribe("timer_restart", &r, [&](const QVariant&) { ++late; });
        });
        bus.post("timer_restart");
        QCOMPARE(early, 1);
        QCOMPARE(late, 0);
        bus.post("timer_restart");
        QCOMPARE(early, 2);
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
        bus.subscribe("timer_break", victim.get(), [&](const QVariant&) { calls << "victim"; });
        bus.subscribe("timer_break", &last, [&](const QVariant&) { calls << "last"; });

        bus.post("timer_break");
        QCOMPARE(calls, (QStringList{"first", "last"}));
        QCOMPARE(bus.subscriberCount("timer_break"), 1);

        calls.clear();
        bus.post("timer_break");
        QCOMPARE(calls, QStringList{"last"});
    }

    void subscribeAndDestroyInsideOneHandler()
    {
        EventBus bus;
        QObject host;
        auto temp = std::make_unique<QObject>();
        int tempCalls = 0;
        bus.subscribe("focus_config_changed", &host, [&](const QVariant&) {
            // a new receiver joins and dies again while the post runs
            auto* transient = new QObject;
            bus.subscribe("focus_config_changed", transient, [&](const QVariant&) { ++tempCalls; });
            delete transient;
            temp.reset();
        });
        bus.subscribe("focus_config_changed", temp.get(), [&](const QVariant&) { ++tempCalls; });
        bus.post("focus_config_changed", true);
        bus.post("focus_config_changed", false);
        QCOMPARE(tempCalls, 0);
        QCOMPARE(bus.subscriberCount("focus_config_changed"), 1);
    }

    void nullReceiverOrEmptyHandlerChangesNothing()
    {
        EventBus bus;
        QObject r;
        bool called = false;
        bus.subscribe("app_close", nullptr, [&](const QVariant&) { called = true; });
        bus.subscribe("app_close", &r, EventBus::Handler());
        QVERIFY(bus.eventTypes().isEmpty());
        bus.post("app_close");
        QVERIFY(!called);
    }

    void instanceIsOneBus()
    {
        QCOMPARE(EventBus::instance(), EventBus::instance());
        QObject r;
        int value = 0;
        EventBus::instance()->subscribe(Events::DisplayHotkey, &r, [&](const QVariant& v) { value = v.toInt(); });
        EventBus::instance()->post(Events::DisplayHotkey, QVariant::fromValue(ToggleReadingMode));
        QCOMPARE(value, 0x100B);
    }

    void hotKeyTypeIsKnownByName()
    {
        EventBus bus;   // the bus registers the payload type
        const QMetaType type = QMetaType::fromName("HotKeyType");
        QVERIFY(type.isValid());
        QCOMPARE(type, QMetaType::fromType<HotKeyType>());
        const QVariant v = QVariant::fromValue(IncreaseColorTemp);
        QCOMPARE(v.metaType(), type);
        QCOMPARE(v.toInt(), 0x1000);
    }

    void eventNamesAreTheFixedSet()
    {
        const auto& all = Events::catalogue();
        QCOMPARE(all.size(), 66);
        QSet<QString> names;
        int reserved = 0, updates = 0, reservedUpdates = 0;
        static const QRegularExpression lowerSnake("^[a-z]+(_[a-z]+)*$");
        for (const auto& e : all) {
            QVERIFY2(lowerSnake.match(*e.name).hasMatch(), qPrintable(*e.name));
            names.insert(*e.name);
            const bool update = e.name->startsWith("update_") && *e.name != "update_manual_check";
            reserved += e.reserved && !update;
            updates += update;
            reservedUpdates += e.reserved && update;
            if (update)
                QCOMPARE(e.payload, Events::Payload::Map);
        }
        QCOMPARE(names.size(), 66);
        QCOMPARE(reserved, 13);
        QCOMPARE(updates, 24);
        QCOMPARE(reservedUpdates, 7);

        QCOMPARE(Events::DisplayColorTempChanged, QStringLiteral("display_colortemp_changed"));
        QCOMPARE(Events::FloatLClick, QStringLiteral("float_lclick"));
        QCOMPARE(Events::SettingTrayCountdownTextChanged, QStringLiteral("setting_tray_countdown_text_changed"));
        QCOMPARE(Events::UpdateUserChoice, QStringLiteral("update_user_choice"));
        QCOMPARE(DisplayConfigOption::WiderColorTemp, QStringLiteral("wider_colortemp"));
        QCOMPARE(DisplayConfigOption::BackgroundColor, QStringLiteral("background_color"));
    }
};

QTEST_GUILESS_MAIN(TestEventBus)
#include "tst_eventbus.moc"
