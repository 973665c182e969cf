#include "shell/mainwindow.h"

#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "display/macgammadisplaycontrol.h"
#include "platform/osxhelper.h"
#include "sysapi/apps.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // "app_exiting" ends the event loop with 0, on a later turn: posted before the loop runs,
    // an immediate quit would be lost and the loop would run on until the guard timer.
    void appExitingQuitsOnNextTurn()
    {
        MainWindow window;
        window.show();
        EventBus::instance()->post(Events::AppExiting);
        QVERIFY(window.isVisible());
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        guard.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(guard.isActive());
    }

    void appExitingFromInsideTheLoop()
    {
        MainWindow window;
        QTimer::singleShot(0, [] { EventBus::instance()->post(Events::AppExiting); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // A window destroyed before the next turn quits nothing.
    void destroyedWindowDoesNotQuit()
    {
        {
            MainWindow window;
            EventBus::instance()->post(Events::AppExiting);
        }
        QTimer::singleShot(50, [] { QCoreApplication::exit(5); });
        QCOMPARE(QCoreApplication::exec(), 5);
    }

    void showForegroundWindowAfterHideAndMinimise()
    {
        MainWindow window;
        window.showMinimized();
        window.hide();
        OSXHelper::hideDockIcon();
        QCOMPARE(sysapi::apps::activationPolicy(), sysapi::apps::ActivationPolicy::Accessory);
        window.ShowForegroundWindow();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QCOMPARE(sysapi::apps::activationPolicy(), sysapi::apps::ActivationPolicy::Regular);
    }

    void closeButtonHides()
    {
        MainWindow window;
        window.show();
        auto* close = window.findChild<QPushButton*>("closeButton");
        QVERIFY(close);
        close->click();
        QVERIFY(!window.isVisible());
    }

    // The window applies the stored display values while it lives and gives the displays back
    // what they had when it goes.
    void displaysTintedWhileTheWindowLives()
    {
        namespace drv = sysapi::testing::displays;
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 5, 2), QTime(12, 0)));
        const auto numbers = drv::numbers();
        QVERIFY(!numbers.isEmpty());
        const auto before = drv::tables(numbers.first());
        {
            MainWindow window;
            // Health by day: 5000 K at 90 %, reached from the neutral values in 30 steps of 50 K.
            const float blue = float(ColorTemperatureToChannels(5000).blue) / 255.0f * 0.9f;
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(drv::tables(numbers.first()).blue.last() - blue) < 1e-6f, 20000);
            QVERIFY(drv::writes(numbers.first()) >= 30);
        }
        const auto after = drv::tables(numbers.first());
        QCOMPARE(after.red, before.red);
        QCOMPARE(after.green, before.green);
        QCOMPARE(after.blue, before.blue);
    }

    void windowSheetIsMainThenCommon()
    {
        MainWindow window;
        QCOMPARE(window.styleSheet(), qhelper::GetQssRes({":/res/qss/main.qss", ":/res/qss/common.qss"}));
        QVERIFY(!window.styleSheet().isEmpty());
        QCOMPARE(window.windowTitle(), QString("Soflumina"));
        QCOMPARE(window.size(), QSize(738, 508));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
