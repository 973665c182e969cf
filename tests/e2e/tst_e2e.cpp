// The whole program as a user meets it, started in this process by the same start-up steps as
// main, on two offscreen screens, in a fresh home, with the settable clock and every web
// address on a local server. Each scenario starts the program, does what a user does and ends
// it through the menu's "Exit"; a restart is a second process of this test on the same home.

#include "programrun.h"
#include "leftovers.h"

#include "breaks/floatwindow.h"
#include "breaks/lockscreenwindow.h"
#include "breaks/prebreakreminder.h"
#include "breaks/timer.h"
#include "controls/colorslider.h"
#include "controls/customkeysequenceedit.h"
#include "controls/switch.h"
#include "controls/valuestepper.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "display/display.h"
#include "display/solartimes.h"
#include "focus/focus.h"
#include "focus/focusblursettings.h"
#include "focus/focusreadsettings.h"
#include "focus/focusblurmanager.h"
#include "focus/focusread.h"
#include "focus/focuswindow.h"
#include "options/options.h"
#include "platform/fullscreendetector.h"
#include "platform/mouseinactivitymonitor.h"
#include "platform/qhotkey.h"
#include "menu/menubarstatus.h"
#include "sysapi/testing/ax_driver.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "sysapi/testing/session_driver.h"
#include "sysapi/testing/windows_driver.h"
#include "tests/breaks/timerfixture.h"
#include "tests/common/localendpoints.h"
#include "tests/display/displayctrlfixture.h"
#include "tests/focus/focusfixture.h"
#include "tests/options/optionsfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QSignalSpy>

using namespace e2e;
namespace displays = sysapi::testing::displays;
namespace hotkeys = sysapi::testing::hotkeys;

namespace {

constexpr const char* kRestartedVariable = "SFL_E2E_RESTARTED";

// Noon of a summer Monday; the clock moves only when a scenario moves it.
const QDateTime kNoon(QDate(2024, 8, 5), QTime(12, 0));

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// Puts a switch in the wanted state with a click, as the user would (no click when it is).
void setSwitch(QObject* page, const char* name, bool on)
{
    auto* control = child<Switch>(page, name);
    if (control->isChecked() != on)
        control->click();
}

QString label(QObject* parent, const char* name)
{
    return child<QLabel>(parent, name)->text();
}

// The user at work while the countdown runs: the pointer moves before each half minute the
// clock moves on, so the inactivity monitor never finds a rest, whenever its own timer samples.
void workFor(Timer& timer, int seconds)
{
    for (int done = 0; done < seconds;) {
        const int step = std::min(30, seconds - done);
        timerfixture::moveMouse();
        timerfixture::tick(timer, step);
        done += step;
    }
}

QString menuBarTitle()
{
    const auto item = menuBarItem();
    return item ? item->button.title : QString();
}

sysapi::hotkeys::Chord chordOf(const char* sequence)
{
    return *QHotkey::nativeChord(QKeySequence(QString::fromLatin1(sequence)));
}

template <typename W>
QList<bool> visibility(const QList<W*>& windows)
{
    QList<bool> out;
    for (const W* w : windows)
        out << (w && w->isVisible());
    return out;
}

// Every display's tables, in display order.
QList<displays::Tables> allTables()
{
    QList<displays::Tables> out;
    for (displays::DisplayNumber n : displays::numbers())
        out << displays::tables(n);
    return out;
}

bool sameTables(const QList<displays::Tables>& a, const QList<displays::Tables>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue)
            return false;
    return true;
}

// Every display shows these tables (to float rounding).
bool showsOnEveryDisplay(const displays::Tables& expected)
{
    const QList<displays::Tables> all = allTables();
    return !all.isEmpty() && std::all_of(all.begin(), all.end(), [&](const displays::Tables& t) {
        return DisplayCtrlFixture::sameTables(t, expected);
    });
}

bool isIdentity(const displays::Tables& t)
{
    for (const QVector<float>* ramp : {&t.red, &t.green, &t.blue})
        for (qsizetype i = 0; i < ramp->size(); ++i)
            if (std::abs(ramp->at(i) - float(i) / float(ramp->size() - 1)) > 1e-6f)
                return false;
    return t.red.size() == 256;
}

// Two other applications the user works with on the second screen, a window each.
struct Desk {
    focustest::Number editorWindow = 0;
    focustest::Number browserWindow = 0;
};
const Desk& desk()
{
    static const Desk made = [] {
        using namespace focustest;
        sysapi::testing::apps::addApp(kEditor, QStringLiteral("Editor"), QStringLiteral("com.example.editor"));
        sysapi::testing::apps::addApp(kBrowser, QStringLiteral("Browser"), QStringLiteral("com.example.browser"));
        Desk d;
        d.browserWindow = World::addWindow(kBrowser, QRectF(1920, 0, 900, 700));
        d.editorWindow = World::addWindow(kEditor, QRectF(2000, 100, 900, 700));
        return d;
    }();
    return made;
}

// The user brings the other of the two applications to the front; the Display page then has
// every screen written again at once.
void switchApplication()
{
    desk();
    static bool editorInFront = false;
    editorInFront = !editorInFront;
    QSignalSpy reports(AppActivationMonitor::instance(), &AppActivationMonitor::appActivated);
    sysapi::testing::apps::activate(editorInFront ? focustest::kEditor : focustest::kBrowser);
    QTRY_VERIFY(!reports.isEmpty());
}

QString clockText(PackedTimeOfDay t)
{
    return QStringLiteral("%1:%2").arg(PackedHour(t), 2, 10, QLatin1Char('0')).arg(PackedMinute(t), 2, 10, QLatin1Char('0'));
}

QDateTime at(const QDateTime& day, PackedTimeOfDay t, int plusMinutes = 0)
{
    return QDateTime(day.date(), QTime(int(PackedHour(t)), int(PackedMinute(t)))).addSecs(plusMinutes * 60);
}

// The times the schedule dialog shows, opened from the Display page; answer may work the
// dialog before it goes.
QStringList scheduleDialogTimes(Display& page, const std::function<void(QDialog&)>& answer = {})
{
    QStringList shown;
    dialoghook::answerDialogs([&](QDialog& dialog) {
        shown << label(&dialog, "sunriseTimeLabel") << label(&dialog, "sunsetTimeLabel");
        if (answer)
            answer(dialog);
        return int(QDialog::Rejected);
    });
    child<QAbstractButton>(&page, "config_btn")->click();
    dialoghook::answerDialogs({});
    return shown;
}

// The options page, on the tab of the given number (1 General ... 4 Hotkeys).
Options* openOptionsTab(ProgramRun& run, int tab)
{
    auto* options = run.open<Options>("options_btn");
    child<QAbstractButton>(options, QStringLiteral("tab%1_btn").arg(tab).toLatin1().constData())->click();
    return options;
}

// Runs this test's own program again, as a second start on the same home would, and answers
// how it went: exit code 0 when every check of the named function held.
OwnRun restartWith(const char* function)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRestartedVariable), QStringLiteral("1"));
    // This process still holds the single-instance socket; the second run keeps its own.
    const QString runtime = QDir::home().filePath(QStringLiteral("runtime-restarted"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return runOwnProgram(env, {QString::fromLatin1(function)}, 120000);
}

} // namespace

// ---- the scenarios ----------------------------------------------------------------------------

class Scenarios : public QObject {
    Q_OBJECT
public:
    explicit Scenarios(SingleApplication& app)
        : app(app)
    {
    }

private:
    SingleApplication& app;
    std::unique_ptr<LocalEndpoints> servers;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(displays::numbers().size(), 2);
        servers = std::make_unique<LocalEndpoints>();
    }
    void cleanupTestCase() { servers.reset(); }

    // A fresh home: the settings file made with every default, the window on the Display page,
    // the menu-bar item with its menu, and both displays taken from their identity tables to
    // the default mode's day values and back at the end.
    void firstStart()
    {
        QVERIFY(!QFile::exists(settingsFile()));
        const QList<displays::Tables> identity = allTables();
        for (const displays::Tables& t : identity)
            QVERIFY(isIdentity(t));

        ProgramRun run(app);
        MainWindow& window = run.start();
        QVERIFY(window.isVisible());
        QVERIFY(qobject_cast<Display*>(run.pages()->currentWidget()));
        QVERIFY(child<QAbstractButton>(&window, "display_btn")->isChecked());

        // Every key with its default, and this installation's identifier.
        QCOMPARE(fileValue("screen", "current_screenid"), QStringLiteral("screen"));
        QCOMPARE(fileValue("screen", "health_colortemp"), QStringLiteral("5000"));
        QCOMPARE(fileValue("screen", "health_night_brightness"), QStringLiteral("80"));
        QCOMPARE(fileValue("rest", "easy_work_duration"), QStringLiteral("45"));
        QCOMPARE(fileValue("rest", "lock_station"), QStringLiteral("1"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(fileValue("common", "uuid")).hasMatch());

        const auto item = menuBarItem();
        QVERIFY(item && item->visible && item->button.image);
        QTRY_COMPARE(menuBarEntries().value(0), QStringLiteral("Show window"));
        QCOMPARE(menuBarEntries().last(), QStringLiteral("Exit"));
        QCOMPARE(menuBarEntries().size(), 18);

        // Health by day on both displays.
        const displays::Tables day = DisplayCtrlFixture::expectedTables(5000, 90);
        QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(day), 20000);

        QCOMPARE(run.exitFromMenu(), 0);
        QVERIFY(sameTables(allTables(), identity));

        // The defaults were written once: a second start finds them and leaves them as they are.
        const QByteArray written = readSettingsFile();
        ProgramRun second(app);
        second.start();
        QCOMPARE(second.exitFromMenu(), 0);
        QCOMPARE(readSettingsFile(), written);
    }

    // A day of the schedule in Oslo, where the local geolocation service places the machine:
    // the user lets the schedule follow daylight saving; the clock goes from noon through
    // sunset to midnight and on past sunrise, and both displays follow, a save only where the
    // user changed something.
    void aDay()
    {
        servers->answerGeo(59.91, 10.75);
        CSetting* settings = CSetting::GetInstance();
        const QDateTime noon = kNoon;
        ProgramRun run(app);
        run.start();
        auto* page = qobject_cast<Display*>(run.pages()->currentWidget());
        QVERIFY(page);
        // The page's start-up lookup stores today's times in standard time.
        QTRY_VERIFY_WITH_TIMEOUT(settings->GetSunset() != PackTimeOfDay(18, 0), 10000);
        QTRY_VERIFY(servers->geo[0].records().size() >= 2);   // the window's own lookup too
        const displays::Tables day = DisplayCtrlFixture::expectedTables(5000, 90);
        QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(day), 20000);
        QVERIFY(!page->isNightShown());

        // Daylight saving on in the schedule dialog, then "Save": the times are looked up
        // again and stored an hour later, as the local clock reads them (sunset about 21:35).
        const QStringList standard{clockText(settings->GetSunrise()), clockText(settings->GetSunset())};
        QCOMPARE(scheduleDialogTimes(*page, [](QDialog& dialog) {
                     child<QAbstractButton>(&dialog, "daylightSavingCheckBox")->click();
                     child<QAbstractButton>(&dialog, "saveButton")->click();
                 }),
                 standard);
        QTRY_VERIFY_WITH_TIMEOUT(PackedHour(settings->GetSunset()) == 21, 10000);
        QTRY_VERIFY(servers->geo[0].records().size() >= 3);
        const PackedTimeOfDay sunrise = settings->GetSunrise();
        const PackedTimeOfDay sunset = settings->GetSunset();
        QVERIFY2(PackedHour(sunrise) == 5 && PackedMinute(sunrise) <= 20, qPrintable(clockText(sunrise)));
        QVERIFY2(PackedMinute(sunset) >= 25 && PackedMinute(sunset) <= 45, qPrintable(clockText(sunset)));
        QTRY_COMPARE(fileValue("screen", "new_sunset2"), QString::number(sunset));
        QCOMPARE(fileValue("screen", "daylight_saving_time"), QStringLiteral("1"));
        QCOMPARE(scheduleDialogTimes(*page), (QStringList{clockText(sunrise), clockText(sunset)}));

        // From here on only the clock moves, and the user once: one save, for that.
        SaveCounter saves;
        QVERIFY(saves.valid());

        // Half an hour before sunset the user switches windows: halfway to the night values,
        // ramped in steps.
        const QList<displays::DisplayNumber> numbers = displays::numbers();
        displays::WriteWatch ramp(numbers[0]);
        sysapi::testing::clock::setLocalNow(at(noon, sunset, -30));
        switchApplication();
        QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(DisplayCtrlFixture::expectedTables(4350, 85)), 20000);
        QVERIFY(ramp.count() >= 13);
        QVERIFY(!page->isNightShown());

        // Midnight, no one at the machine: the schedule moves on by itself to the night values,
        // and the page shows the night.
        sysapi::testing::clock::setLocalNow(QDateTime(noon.date().addDays(1), QTime(0, 0)));
        QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(DisplayCtrlFixture::expectedTables(3700, 80)), 20000);
        QTRY_VERIFY(page->isNightShown());
        QVERIFY(child<QAbstractButton>(page, "night_btn")->isChecked());
        QCOMPARE(saves.take(), 0);

        // At night the user dims from the menu-bar menu: the night value changes, once saved.
        QVERIFY(chooseInMenuBar({QStringLiteral("Brightness"), QStringLiteral("50%")}));
        QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(DisplayCtrlFixture::expectedTables(3700, 50)), 20000);
        QCOMPARE(saves.take(), 1);
        QCOMPARE(fileValue("screen", "health_night_brightness"), QStringLiteral("50"));
        QCOMPARE(fileValue("screen", "health_brightness"), QStringLiteral("90"));

        // Half an hour after sunrise, halfway back; an hour after it, the day values again.
        const QDateTime tomorrow = noon.addDays(1);
        sysapi::testing::clock::setLocalNow(at(tomorrow, sunrise, 30));
        switchApplication();
        QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(DisplayCtrlFixture::expectedTables(4350, 70)), 20000);
        QTRY_VERIFY(!page->isNightShown());
        sysapi::testing::clock::setLocalNow(at(tomorrow, sunrise, 61));
        switchApplication();
        QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(day), 20000);
        QCOMPARE(saves.take(), 0);
        // No time of day past 23:59 anywhere.
        for (PackedTimeOfDay t : {settings->GetSunrise(), settings->GetSunset()})
            QVERIFY(PackedHour(t) < 24);

        QCOMPARE(run.exitFromMenu(), 0);
        sysapi::testing::clock::setLocalNow(kNoon);
    }

    // A change on each options tab reaches what it steers, and a second start of the program
    // finds every one of them again in settings.dat.
    void optionsRoundTrip()
    {
        {
            ProgramRun run(app);
            run.start();
            // General: German. The window and the menu-bar menu speak it at once.
            Options* options = openOptionsTab(run, 1);
            auto* languages = child<QComboBox>(options, "comboLanguage");
            languages->setCurrentIndex(languages->findData(QStringLiteral("de_DE")));
            QTRY_COMPARE(menuBarEntries().value(0), QString::fromUtf8("Fenster anzeigen"));
            QCOMPARE(child<QAbstractButton>(&run.window(), "timer_btn")->text(), QStringLiteral(" Pause"));

            // Timer: the mini window, as the strip under the menu bar.
            openOptionsTab(run, 2);
            setSwitch(options, "checkShowMiniWindow", true);
            child<QAbstractButton>(options, "miniProgressBar")->click();
            Timer* timer = run.page<Timer>();
            QVERIFY(timer->floatingWindow() && timer->floatingWindow()->isVisible());
            QCOMPARE(timer->floatingWindow()->floatMode(), FloatWindow::ProgressMode);

            // Display: no smoothing. A colour chosen in the menu-bar menu then reaches each
            // display at once, where smoothing takes twenty steps of 50 K (a few writes more
            // may re-apply the values in force, as the choice asks).
            openOptionsTab(run, 3);
            setSwitch(options, "checkSmoothTransition", false);
            const displays::DisplayNumber first = displays::numbers().first();
            displays::WriteWatch writes(first);
            QVERIFY(chooseInMenuBar({QStringLiteral("Farbtemperatur"), QStringLiteral("4000K")}));
            QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(DisplayCtrlFixture::expectedTables(4000, 90)), 20000);
            QVERIFY2(writes.count() < 10, qPrintable(QString::number(writes.count())));

            // Hotkeys: warmer colours on a chord of the user's, 50 K a press.
            openOptionsTab(run, 4);
            QTest::keyClick(child<CustomKeySequenceEdit>(options, "keyIncreaseColorTemp"), Qt::Key_W,
                            Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(hotkeys::press(chordOf("Ctrl+Alt+W")), hotkeys::Delivered::Us);
            QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(DisplayCtrlFixture::expectedTables(4050, 90)), 20000);

            // The focus tools: a lighter spotlight.
            auto* focusPage = run.open<Focus>("focus_btn");
            child<ColorSlider>(child<FocusBlurSettings>(focusPage, "focus_blur"), "opacity_btn")->setValue(35);
            QVERIFY(qAbs(FocusBlurManager::instance()->currentOpacity() - 0.35) < 1e-6);

            QCOMPARE(run.exitFromMenu(), 0);
        }

        const OwnRun restarted = restartWith("optionsFound");
        QVERIFY2(restarted.exitCode == 0, qPrintable(restarted.output));

        // English again, with smoothing, for the scenarios that follow.
        ProgramRun run(app);
        run.start();
        Options* options = openOptionsTab(run, 1);
        auto* languages = child<QComboBox>(options, "comboLanguage");
        languages->setCurrentIndex(languages->findData(QStringLiteral("en_US")));
        QTRY_COMPARE(menuBarEntries().value(0), QStringLiteral("Show window"));
        openOptionsTab(run, 3);
        setSwitch(options, "checkSmoothTransition", true);
        QCOMPARE(run.exitFromMenu(), 0);
    }

    // A work period of one minute and a break of one minute, with the lock at the end: the
    // notice at 00:30, a snooze from it, a break window on each screen, hold-to-skip, one lock
    // request and a new period, the mini window and the menu-bar title counting along.
    void aWorkPeriod()
    {
        ProgramRun run(app);
        run.start();
        Options* options = openOptionsTab(run, 2);
        setSwitch(options, "checkShowMiniWindow", true);
        child<QAbstractButton>(options, "miniWindow")->click();   // the clock, not the strip
        setSwitch(options, "checkShowTrayCountdownText", true);
        setSwitch(options, "checkLockWindowsAtEnd", true);
        setSwitch(options, "checkAllowDelayTimer", true);

        Timer* timer = run.open<Timer>("timer_btn");
        QVERIFY(timer);
        child<ValueStepper>(timer, "interval_edit")->setValue(1);
        child<ValueStepper>(timer, "rest_edit")->setValue(1);
        const int locksBefore = sysapi::testing::session::lockRequests();
        QTest::mouseClick(child<QAbstractButton>(timer, "start_btn"), Qt::LeftButton);

        QPointer<FloatWindow> mini = timer->floatingWindow();
        QVERIFY(mini && mini->isVisible());
        QCOMPARE(mini->floatMode(), FloatWindow::ClockMode);
        auto* miniTime = child<QLabel>(mini, "timeLabel_w");
        QCOMPARE(label(timer, "timer_text"), QStringLiteral("01:00"));
        QCOMPARE(menuBarTitle(), QStringLiteral("01:00"));
        workFor(*timer, 1);
        QCOMPARE(miniTime->text(), QStringLiteral("00:59"));
        QCOMPARE(menuBarTitle(), QStringLiteral("00:59"));

        // Half a minute in, the notice.
        workFor(*timer, 29);
        QPointer<PreBreakReminder> notice = timer->reminderWindow();
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(menuBarTitle(), QStringLiteral("00:30"));
        QCOMPARE(miniTime->text(), QStringLiteral("00:30"));

        // Two more minutes from the notice: it goes, the count grows, the menu still offers delays.
        QTest::mouseClick(child<QAbstractButton>(notice, "btnAdd2m"), Qt::LeftButton);
        timerfixture::finishNotice(notice);
        QVERIFY(!notice);
        QCOMPARE(label(timer, "timer_text"), QStringLiteral("02:30"));
        QCOMPARE(menuBarTitle(), QStringLiteral("02:30"));
        QCOMPARE(miniTime->text(), QStringLiteral("02:30"));
        QCOMPARE(CSetting::GetInstance()->GetTimerDelayedTimes(), 1u);

        // Through 00:30 again to the end of the period: one break window on each screen.
        workFor(*timer, 120);
        QVERIFY(timer->reminderWindow());
        workFor(*timer, 30);
        timerfixture::finishNotice(timer->reminderWindow());
        const QList<LockScreenWindow*> breakWindows = timer->breakWindows();
        QCOMPARE(breakWindows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(breakWindows[i]->isVisible());
            QCOMPARE(breakWindows[i]->geometry(), QGuiApplication::screens()[i]->geometry());
        }
        QCOMPARE(breakWindows[0]->remainingSeconds(), 60);
        QCOMPARE(timer->countdownTimer()->status(), CountdownTimer::Stopped);

        // Holding the skip button on the second screen ends the break everywhere, locks once
        // and starts the next period.
        QList<QPointer<LockScreenWindow>> gone(breakWindows.begin(), breakWindows.end());
        breakfixture::completeHold(breakWindows[1]);
        QCOMPARE(sysapi::testing::session::lockRequests(), locksBefore + 1);
        QVERIFY(timer->breakWindows().isEmpty());
        QTRY_VERIFY(std::none_of(gone.begin(), gone.end(), [](const auto& w) { return bool(w); }));
        QCOMPARE(timer->countdownTimer()->status(), CountdownTimer::Running);
        QCOMPARE(label(timer, "timer_text"), QStringLiteral("01:00"));
        QCOMPARE(CSetting::GetInstance()->GetTimerDelayedTimes(), 0u);
        workFor(*timer, 1);
        QCOMPARE(menuBarTitle(), QStringLiteral("00:59"));
        QCOMPARE(miniTime->text(), QStringLiteral("00:59"));

        QCOMPARE(run.exitFromMenu(), 0);
        QVERIFY(!mini);
        QCOMPARE(sysapi::testing::session::lockRequests(), locksBefore + 1);
    }

    // The spotlight and the reading band switched on from the menu-bar menu while the user
    // works in an editor on the second screen, and off again by their hotkeys.
    void focus()
    {
        using namespace focustest;
        namespace apps = sysapi::testing::apps;
        sysapi::testing::ax::setTrusted(true);
        const Number editor = desk().editorWindow;

        ProgramRun run(app);
        run.start();
        // The hotkeys, typed into the Focus page's two editors.
        auto* focusPage = run.open<Focus>("focus_btn");
        QVERIFY(focusPage);
        auto* spotlightPage = child<FocusBlurSettings>(focusPage, "focus_blur");
        auto* bandPage = child<FocusReadSettings>(focusPage, "focus_read");
        QTest::keyClick(child<CustomKeySequenceEdit>(spotlightPage, "keySequenceEdit"), Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(child<CustomKeySequenceEdit>(bandPage, "keySequenceEdit"), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);

        // The user goes back to the editor on the second screen.
        sysapi::testing::input::movePointer(centreOfScreen(1));
        QSignalSpy reports(monitor(), &AppActivationMonitor::appActivated);
        apps::activate(kEditor);
        QTRY_VERIFY(!reports.isEmpty());

        FocusBlurManager* spotlight = FocusBlurManager::instance();
        QVERIFY(!spotlight->isEnabled());
        QVERIFY(chooseInMenuBar({QStringLiteral("Spotlight Focus")}));
        QTRY_VERIFY(spotlight->isEnabled());
        QCOMPARE(visibility(spotlight->setA()), (QList<bool>{false, true}));
        QVERIFY(directlyBelow(spotlight->setA()[1], editor));
        QCOMPARE(spotlight->setA()[1]->geometry(), QGuiApplication::screens()[1]->geometry());
        QTRY_VERIFY(menuBarEntry({QStringLiteral("Spotlight Focus")})->state == 1);

        FocusRead* band = FocusRead::instance();
        QVERIFY(chooseInMenuBar({QStringLiteral("Reading Focus")}));
        QTRY_VERIFY(band->isShowingFocusWindow());
        QTRY_COMPARE(visibility(band->windows()), (QList<bool>{false, true}));
        QCOMPARE(band->windows()[1]->geometry(), QGuiApplication::screens()[1]->geometry());
        // The spotlight stays below the editor, under the band.
        QVERIFY(directlyBelow(spotlight->setA()[1], editor));

        QCOMPARE(hotkeys::press(chordOf("Ctrl+Alt+J")), hotkeys::Delivered::Us);
        QTRY_VERIFY(!spotlight->isEnabled());
        QVERIFY(spotlight->setA().isEmpty() || visibility(spotlight->setA()) == (QList<bool>{false, false}));
        QVERIFY(!CSetting::GetInstance()->IsFocusBlurEnable());
        QTRY_VERIFY(menuBarEntry({QStringLiteral("Spotlight Focus")})->state == 0);
        QVERIFY(band->isShowingFocusWindow());

        QCOMPARE(hotkeys::press(chordOf("Ctrl+Alt+K")), hotkeys::Delivered::Us);
        QTRY_VERIFY(!band->isShowingFocusWindow());

        QCOMPARE(run.exitFromMenu(), 0);
        QVERIFY(hotkeys::registrations().isEmpty());
    }

    // "Exit" or SIGTERM: every display gets back the tables it had before the start, the
    // settings are saved (a stepper value too, which has no save of its own), and nothing the
    // program made is left: no window, no timer, no thread, no hotkey, no menu-bar item.
    void quit_data()
    {
        QTest::addColumn<bool>("terminated");
        QTest::newRow("Exit from the menu") << false;
        QTest::newRow("SIGTERM") << true;
    }
    void quit()
    {
        QFETCH(bool, terminated);
        const QList<displays::DisplayNumber> numbers = displays::numbers();
        QList<displays::Tables> originals;
        for (int i = 0; i < numbers.size(); ++i) {
            originals << DisplayCtrlFixture::curve(256, i);
            displays::setTables(numbers[i], originals.last());
        }
        const int threadsBefore = threadCount();
        {
            ObjectWatch made;
            ProgramRun run(app);
            run.start();
            // The program tints both displays.
            QTRY_VERIFY_WITH_TIMEOUT(!sameTables({displays::tables(numbers[0])}, {originals[0]})
                                         && !sameTables({displays::tables(numbers[1])}, {originals[1]}),
                                     20000);
            // A new work length while the cycle is stopped, kept in memory only.
            Timer* timer = run.open<Timer>("timer_btn");
            if (timer->countdownTimer()->status() != CountdownTimer::Stopped)
                QTest::mouseClick(child<QAbstractButton>(timer, "stop_btn"), Qt::LeftButton);
            auto* work = child<ValueStepper>(timer, "interval_edit");
            const QString length = QString::number(work->value() == 37 ? 38 : 37);
            const quint64 savesBefore = CSetting::GetInstance()->SaveRequestCount();
            work->setValue(length.toInt());
            // Not in the file yet, unless a save of another thread (the displays' ramp) took the
            // new value along: the count is read after the file, so it tells.
            const QString stored = fileValue("rest", "easy_work_duration");
            if (CSetting::GetInstance()->SaveRequestCount() == savesBefore)
                QVERIFY(stored != length);
            run.open<QWidget>("display_btn");

            QCOMPARE(terminated ? run.terminate() : run.exitFromMenu(), 0);
            QVERIFY(sameTables(allTables(), originals));
            QCOMPARE(fileValue("rest", "easy_work_duration"), length);

            QTRY_VERIFY2(made.windows().isEmpty(), qPrintable(made.windows().join(", ")));
            // A request still on its way at the quit (the update feed's, after a quick SIGTERM)
            // ends with its reply; nothing else may keep a timer.
            QTRY_VERIFY2(made.withTimers().isEmpty(), qPrintable(made.withTimers().join(", ")));
            QTRY_VERIFY2(threadCount() <= threadsBefore, qPrintable(QString::number(threadCount())));
        }
        QVERIFY(hotkeys::registrations().isEmpty());
        QVERIFY(!menuBarItem()->visible);
        QVERIFY(!MouseInactivityMonitor::GetInstance()->isMonitoring());
        QVERIFY(!FullScreenDetector::GetInstance(nullptr)->isDetecting());
        QCOMPARE(sysapi::World::instance().offGuiThreadCalls(), 0);
    }
};

// ---- what a restart finds -----------------------------------------------------------------------

class AfterRestart : public QObject {
    Q_OBJECT
public:
    explicit AfterRestart(SingleApplication& app)
        : app(app)
    {
    }

private:
    SingleApplication& app;
    std::unique_ptr<LocalEndpoints> servers;

private slots:
    void initTestCase() { servers = std::make_unique<LocalEndpoints>(); }
    void cleanupTestCase() { servers.reset(); }

    // What the options round trip changed, found again.
    void optionsFound()
    {
        displays::WriteWatch writes(displays::numbers().first());
        ProgramRun run(app);
        run.start();
        QTRY_COMPARE(menuBarEntries().value(0), QString::fromUtf8("Fenster anzeigen"));
        QCOMPARE(child<QAbstractButton>(&run.window(), "timer_btn")->text(), QStringLiteral(" Pause"));

        Timer* timer = run.page<Timer>();
        QVERIFY(timer->floatingWindow() && timer->floatingWindow()->isVisible());
        QCOMPARE(timer->floatingWindow()->floatMode(), FloatWindow::ProgressMode);

        // Without smoothing the stored values reach each display at once, where smoothing
        // takes 49 steps from the neutral values.
        QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(DisplayCtrlFixture::expectedTables(4050, 90)), 20000);
        QVERIFY2(writes.count() < 10, qPrintable(QString::number(writes.count())));

        QCOMPARE(hotkeys::press(chordOf("Ctrl+Alt+W")), hotkeys::Delivered::Us);
        QTRY_VERIFY_WITH_TIMEOUT(showsOnEveryDisplay(DisplayCtrlFixture::expectedTables(4100, 90)), 20000);
        QVERIFY(qAbs(FocusBlurManager::instance()->currentOpacity() - 0.35) < 1e-6);

        QCOMPARE(run.exitFromMenu(), 0);
    }
};

int main(int argc, char** argv)
{
    sysapi::testing::clock::setMonotonic(1000000);
    sysapi::testing::clock::setLocalNow(kNoon);

    const std::unique_ptr<SingleApplication> app = startApplication(argc, argv);
    if (app->isRunning())
        return app->refusalExitCode();

    if (qEnvironmentVariableIsSet(kRestartedVariable)) {
        AfterRestart restarted(*app);
        return QTest::qExec(&restarted, argc, argv);
    }
    Scenarios scenarios(*app);
    return QTest::qExec(&scenarios, argc, argv);
}

#include "tst_e2e.moc"
