#include "shell/mainwindow.h"

#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/csetting.h"
#include "core/qhelper.h"
#include "focus/focus.h"
#include "focus/focusblurmanager.h"
#include "platform/qhotkey.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "platform/osxhelper.h"
#include "sysapi/apps.h"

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

    void windowSheetIsMainThenCommon()
    {
        MainWindow window;
        QCOMPARE(window.styleSheet(), qhelper::GetQssRes({":/res/qss/main.qss", ":/res/qss/common.qss"}));
        QVERIFY(!window.styleSheet().isEmpty());
        QCOMPARE(window.windowTitle(), QString("Soflumina"));
        QCOMPARE(window.size(), QSize(738, 508));
    }

    // The Focus page is built with the window: its stored hotkeys register and a stored
    // spotlight switches itself on.
    void focusPageStartsTheFocusTools()
    {
        CSetting* settings = CSetting::GetInstance();
        settings->EnableFocusBlur(true);
        settings->SetFocusHotKey("Ctrl+Shift+R");
        {
            MainWindow window;
            QVERIFY(window.findChild<Focus*>());
            QVERIFY(FocusBlurManager::instance()->isEnabled());
            QCOMPARE(sysapi::testing::hotkeys::registrations(),
                     QList<sysapi::hotkeys::Chord>{*QHotkey::nativeChord(QKeySequence("Ctrl+Shift+R"))});
        }
        settings->EnableFocusBlur(false);
        settings->SetFocusHotKey(QString());
        FocusBlurManager::instance()->setEnabled(false);
        QVERIFY(sysapi::testing::hotkeys::registrations().isEmpty());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
