#include "shell/mainwindow.h"

#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/languagemanager.h"
#include "core/qhelper.h"
#include "display/display.h"
#include "display/macgammadisplaycontrol.h"
#include "focus/focus.h"
#include "focus/focusblurmanager.h"
#include "options/options.h"
#include "platform/qhotkey.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "platform/osxhelper.h"
#include "shell/menu/menubarstatus.h"
#include "sysapi/apps.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/statusbar_driver.h"
#include "tests/display/geoservices.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

namespace drv = sysapi::testing::statusbar;

namespace {
drv::StatusItemInfo trayItem()
{
    const auto items = drv::statusItems();
    return items.isEmpty() ? drv::StatusItemInfo{} : *drv::statusItem(items.first());
}

QString firstMenuEntry(int index)
{
    const auto entries = drv::items(trayItem().menu);
    return index < entries.size() ? entries[index].title : QString();
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    // The Display page looks the location up when it starts: never on the internet.
    std::unique_ptr<FakeGeoServices> geo;

private slots:
    void initTestCase()
    {
        geo = std::make_unique<FakeGeoServices>();
        for (int i = 0; i < 4; ++i)
            (*geo)[i].setMode(FakeGeoService::Mode::Close);
    }
    void cleanupTestCase() { geo.reset(); }

    // The Display page comes first and shows; it alone holds the display controller.
    void displayPageFirstAndShown()
    {
        MainWindow window;
        auto* pages = window.findChild<QStackedWidget*>();
        QVERIFY(pages);
        auto* display = qobject_cast<Display*>(pages->widget(0));
        QVERIFY(display);
        QCOMPARE(pages->currentWidget(), display);
        QCOMPARE(window.findChildren<Display*>().size(), 1);
        const auto controllers = window.findChildren<DisplayCtrl*>();
        QCOMPARE(controllers.size(), 1);
        QCOMPARE(controllers.first()->parent(), display);
    }

    // The Options page lives in the window, so its settings and hotkeys are live in the program.
    void holdsTheOptionsPage()
    {
        MainWindow window;
        QCOMPARE(window.findChildren<Options*>().size(), 1);
    }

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

    // The window sets up the menu-bar item with the shared menu and keeps it in line with the settings.
    void menuBarItem()
    {
        CSetting* settings = CSetting::GetInstance();
        settings->EnableClose2Tray(true);
        settings->EnableShowTrayCountdownText(false);
        settings->SetTimerPaused(false);
        auto window = std::make_unique<MainWindow>();
        MenuBarStatus* status = MenuBarStatus::instance();
        QVERIFY(status->isVisible());
        QVERIFY(trayItem().visible);
        QCOMPARE(status->displayMode(), MenuBarStatus::IconOnly);
        QVERIFY(trayItem().button.image);
        QVERIFY(trayItem().button.image->isTemplate);
        QCOMPARE(firstMenuEntry(0), QString("Show window"));

        // The countdown option takes effect at once; switching it off clears the text.
        settings->EnableShowTrayCountdownText(true);
        EventBus::instance()->post(Events::SettingTrayCountdownTextChanged, true);
        QCOMPARE(status->displayMode(), MenuBarStatus::IconAndText);
        status->setTitle("24:59");
        settings->EnableShowTrayCountdownText(false);
        EventBus::instance()->post(Events::SettingTrayCountdownTextChanged, false);
        QCOMPARE(status->title(), QString());
        settings->EnableClose2Tray(false);
        EventBus::instance()->post(Events::AppTray, false);
        QVERIFY(!trayItem().visible);
        settings->EnableClose2Tray(true);
        EventBus::instance()->post(Events::AppTray, true);
        QVERIFY(trayItem().visible);

        // A timer event re-reads the menu on the next turn.
        settings->SetTimerPaused(true);
        EventBus::instance()->post(Events::TimerPaused, 10);
        QCOMPARE(firstMenuEntry(1), QString("Pause"));
        QTRY_COMPARE(firstMenuEntry(1), QString("Resume timer"));
        settings->SetTimerPaused(false);

        // A language switch rebuilds the menu in the new language.
        QVERIFY(LanguageManager::instance()->applyLanguage("de_DE"));
        QTRY_COMPARE(firstMenuEntry(0), QString::fromUtf8("Fenster anzeigen"));
        QVERIFY(LanguageManager::instance()->applyLanguage("en_US"));
        QTRY_COMPARE(firstMenuEntry(0), QString("Show window"));

        // Gone with the window: no menu, no item shown.
        window.reset();
        QCOMPARE(trayItem().menu, drv::Menu(0));
        QVERIFY(!trayItem().visible);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
