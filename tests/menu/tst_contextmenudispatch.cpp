/*
 * Checks that ContextMenuModel::Dispatch turns an Action into at most one EventBus post, and only
 * on a later event-loop turn, never inside the call. initTestCase records every post with its data
 * into posted, and init empties it before each case. The data rows give the event each numeric id
 * posts. An id that needs a payload posts nothing when hasPayload is false, and an unused or
 * out-of-range id posts nothing. focusTools covers the two focus toggles. Reading focus shows or
 * hides its band without posting. Spotlight stores and saves the new state and switches the engine
 * before it posts.
 */
#include "menu/contextmenumodel.h"
#include "core/csetting.h"
#include "core/eventbus.h"
#include "focus/focusblurmanager.h"
#include "focus/focusread.h"

#include <QFileInfo>

#include <QTest>

using Action = ContextMenuModel::Action;

class TestContextMenuDispatch : public QObject {
    Q_OBJECT
    QList<QPair<QString, QVariant>> posted;

private slots:
    void initTestCase()
    {
        connect(EventBus::instance(), &EventBus::eventPosted, this,
                [this](const QString& name, const QVariant& data) { posted.append({name, data}); });
    }
    void init() { posted.clear(); }

    // The ids are plain ints, so unused (15) and out-of-range (17) values can be sent as well as
    // the named ones.
    void actions_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("payload");
        QTest::addColumn<bool>("hasPayload");
        QTest::addColumn<QString>("event");   // empty: nothing posted
        QTest::addColumn<QVariant>("data");
        QTest::newRow("show window") << 1 << 0 << false << "float_lclick" << QVariant();
        QTest::newRow("pause 10") << 2 << 10 << true << "timer_paused" << QVariant(10);
        QTest::newRow("pause without payload") << 2 << 10 << false << "" << QVariant();
        QTest::newRow("resume") << 3 << 0 << false << "timer_resume" << QVariant();
        QTest::newRow("restart") << 4 << 0 << false << "timer_restart" << QVariant();
        // Posts timer_break with no data even though a payload is given.
        QTest::newRow("break now, payload ignored") << 5 << 9 << true << "timer_break" << QVariant();
        QTest::newRow("colour temperature") << 6 << 4500 << true << "display_colortemp_changed" << QVariant(4500);
        QTest::newRow("colour temperature without payload") << 6 << 4500 << false << "" << QVariant();
        QTest::newRow("brightness") << 7 << 40 << true << "display_brightness_changed" << QVariant(40);
        QTest::newRow("brightness without payload") << 7 << 40 << false << "" << QVariant();
        QTest::newRow("display mode") << 8 << 0 << true << "display_mode_changed" << QVariant(0);
        QTest::newRow("display mode without payload") << 8 << 3 << false << "" << QVariant();
        QTest::newRow("delay") << 9 << 5 << true << "timer_delay" << QVariant(5);
        QTest::newRow("delay without payload") << 9 << 5 << false << "" << QVariant();
        QTest::newRow("options") << 12 << 0 << false << "ui_options" << QVariant();
        QTest::newRow("feedback") << 13 << 0 << false << "ui_feedback" << QVariant();
        QTest::newRow("updates") << 14 << 0 << false << "update_manual_check" << QVariant();
        QTest::newRow("exit") << 16 << 0 << false << "app_exiting" << QVariant();
        QTest::newRow("no action") << 0 << 0 << false << "" << QVariant();
        QTest::newRow("unused id") << 15 << 1 << true << "" << QVariant();
        QTest::newRow("beyond the table") << 17 << 1 << true << "" << QVariant();
    }
    void actions()
    {
        QFETCH(int, id);
        QFETCH(int, payload);
        QFETCH(bool, hasPayload);
        QFETCH(QString, event);
        QFETCH(QVariant, data);
        ContextMenuModel::Dispatch(Action{id, payload, hasPayload});
        QVERIFY(posted.isEmpty());   // never inside the caller
        // Dispatch only queued its work; waiting and processing events here lets it run.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        if (event.isEmpty()) {
            QVERIFY(posted.isEmpty());
            return;
        }
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted[0].first, event);
        QCOMPARE(posted[0].second, data);
        // Pins the posted data's type to int, on top of the value comparison above.
        if (data.isValid())
            QCOMPARE(posted[0].second.metaType(), QMetaType::fromType<int>());
    }

    void focusTools()
    {
        FocusRead* band = FocusRead::instance();
        FocusBlurManager* spotlight = FocusBlurManager::instance();
        ContextMenuModel::Dispatch(Action{ContextMenuModel::ToggleReadingFocus, 0, false});
        // The toggle is deferred like every other dispatch.
        QVERIFY(!band->isShowingFocusWindow());   // never inside the caller
        QTRY_VERIFY(band->isShowingFocusWindow());
        ContextMenuModel::Dispatch(Action{ContextMenuModel::ToggleReadingFocus, 0, false});
        QTRY_VERIFY(!band->isShowingFocusWindow());
        // Showing and hiding the reading band posts no event.
        QVERIFY(posted.isEmpty());

        // Each toggle stores the new state and saves the file, then switches the engine, then posts.
        CSetting* settings = CSetting::GetInstance();
        QVERIFY(!settings->IsFocusBlurEnable());
        // Saves reach the disk on the writer's thread: what must come first is the request.
        quint64 saves = settings->SaveRequestCount();
        QList<bool> savedAtPost, engineAtPost;
        QObject receiver;
        EventBus::instance()->subscribe("focus_config_changed", &receiver, [&](const QVariant&) {
            savedAtPost << (settings->SaveRequestCount() > saves);
            saves = settings->SaveRequestCount();
            engineAtPost << spotlight->isEnabled();
        });
        ContextMenuModel::Dispatch(Action{ContextMenuModel::ToggleSpotlightFocus, 0, false});
        QTRY_COMPARE(posted.size(), 1);
        QVERIFY(settings->IsFocusBlurEnable());
        QVERIFY(!spotlight->setA().isEmpty());
        ContextMenuModel::Dispatch(Action{ContextMenuModel::ToggleSpotlightFocus, 0, false});
        QTRY_COMPARE(posted.size(), 2);
        QVERIFY(!settings->IsFocusBlurEnable());
        QVERIFY(spotlight->setA().isEmpty());
        // The engine was already switched at each post: on after the first toggle, off after the
        // second.
        QCOMPARE(engineAtPost, (QList<bool>{true, false}));
        QCOMPARE(savedAtPost, (QList<bool>{true, true}));
        QCOMPARE(posted[0], qMakePair(QString("focus_config_changed"), QVariant(true)));
        QCOMPARE(posted[1], qMakePair(QString("focus_config_changed"), QVariant(false)));
    }
};

QTEST_MAIN(TestContextMenuDispatch)
#include "tst_contextmenudispatch.moc"
