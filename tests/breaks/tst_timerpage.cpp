// The Timer page: its form and sheet, the Start and Stop buttons, the mode switch, the six
// duration steppers and how they follow the countdown and a language change.

#include "timerfixture.h"

#include "breaks/roundedprogressbar.h"
#include "controls/switch.h"
#include "controls/tiplabel.h"
#include "controls/valuestepper.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "tests/controls/test_translator.h"
#include "tests/core/eventrecorder.h"
#include "tests/core/settingsfixture.h"

#include <QLineEdit>
#include <QToolButton>
#include <QTest>

#include <memory>

using namespace timerfixture;

namespace {

ValueStepper* stepper(QWidget* page, const char* name)
{
    // Looks the stepper up by object name anywhere below the page; a name that matches nothing
    // gives null, which the callers below dereference without checking.
    return page->findChild<ValueStepper*>(QString::fromLatin1(name));
}

// The order here is the table order: the stored and shown columns, the ranges and the units lists
// all index these six names by position, so adding or reordering a stepper means changing every
// one of those lists together.
const char* const kSteppers[] = {"interval_edit", "rest_edit", "pomodoro_interval_edit",
                                 "long_interval_edit", "short_interval_edit", "cycles_edit"};

// Collects the names of steppers whose editing is switched off, in kSteppers order, so a fully
// locked page compares equal to allSteppers() and an unlocked one to an empty list.
QStringList lockedSteppers(QWidget* page)
{
    QStringList locked;
    for (const char* name : kSteppers)
        if (!stepper(page, name)->editableEnabled())
            locked << QString::fromLatin1(name);
    return locked;
}

QStringList allSteppers()
{
    QStringList names;
    for (const char* name : kSteppers)
        names << QString::fromLatin1(name);
    return names;
}

// True only for a fixed size, where minimum and maximum both equal the expected size; a widget
// that merely happens to have that size right now does not pass.
bool fixedAt(QWidget* w, const QSize& size)
{
    return w->minimumSize() == size && w->maximumSize() == size;
}

// Uses isHidden rather than isVisible, so the answer reflects the widget's own show or hide state
// even while the Timer window itself was never shown; a missing child counts as not shown.
bool shown(QWidget* page, const char* name)
{
    QWidget* w = page->findChild<QWidget*>(QString::fromLatin1(name));
    return w && !w->isHidden();
}

} // namespace

class TestTimerPage : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot, so each test builds its Timer from the state resetAll leaves
    // behind.
    void init()
    {
        resetAll();
    }
    void cleanup()
    {
        closeLeftovers();
    }

    void formAndSheet()
    {
        Timer t;
        QCOMPARE(t.styleSheet(), qhelper::GetQssRes({QStringLiteral(":/res/qss/timer.qss")}));
        QCOMPARE(t.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(button(&t, "start_btn")->text(), QStringLiteral("Start"));
        QCOMPARE(button(&t, "stop_btn")->text(), QStringLiteral("Stop"));
        // Sizes are checked only after polishing, so any minimum and maximum sizes coming from the
        // style sheet are already in place.
        t.ensurePolished();
        QVERIFY(fixedAt(button(&t, "start_btn"), QSize(164, 42)));
        QVERIFY(fixedAt(button(&t, "stop_btn"), QSize(164, 42)));
        QCOMPARE(button(&t, "start_btn")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(t.findChild<Switch*>(QStringLiteral("mode_btn"))->text(), QStringLiteral("Pomodoro Settings"));
        auto* bar = t.findChild<RoundedProgressBar*>(QStringLiteral("timer_progressBar"));
        QVERIFY(fixedAt(bar, QSize(300, 4)));
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->chunkColor(), QColor(0x16, 0x9E, 0xB2));
        QCOMPARE(t.findChild<QLabel*>(QStringLiteral("timer_text"))->font().pointSize(), 50);
        QCOMPARE(t.findChild<QFrame*>(QStringLiteral("top_frame"))->property("box").toBool(), true);
        QCOMPARE(t.findChild<QFrame*>(QStringLiteral("bottom_frame"))->property("box").toBool(), true);
        QVERIFY(!t.findChild<QLabel*>(QStringLiteral("ico_pomodoro"))->pixmap().isNull());
        QVERIFY(fixedAt(stepper(&t, "cycles_edit"), QSize(140, 30)));
        QVERIFY(fixedAt(stepper(&t, "interval_edit"), QSize(128, 30)));
    }

    // Start-up with the cycle off: 00:00, Start, an empty bar and editable steppers.
    void startUpWithTheCycleOff()
    {
        Timer t;
        QCOMPARE(t.countdownTimer()->status(), CountdownTimer::Stopped);
        QCOMPARE(timeText(t), QStringLiteral("00:00"));
        QVERIFY(shown(&t, "start_btn"));
        QVERIFY(!shown(&t, "stop_btn"));
        QCOMPARE(t.findChild<RoundedProgressBar*>()->value(), 0);
        QCOMPARE(lockedSteppers(&t), QStringList());
        // Simple mode: its frame only, no tomato.
        QVERIFY(shown(&t, "normal_frame"));
        QVERIFY(!shown(&t, "pomodoro_frame"));
        QVERIFY(!shown(&t, "ico_pomodoro"));
        QVERIFY(!shown(&t, "text_cycles"));
    }

    void startUpWithTheCycleOn()
    {
        CSetting::GetInstance()->EnableRestTimer(true);
        Timer t;
        // With the cycle already enabled in the settings, constructing the page alone starts the
        // countdown; no button is clicked.
        QCOMPARE(t.countdownTimer()->status(), CountdownTimer::Running);
        QCOMPARE(timeText(t), QStringLiteral("45:00"));
        QVERIFY(!shown(&t, "start_btn"));
        QVERIFY(shown(&t, "stop_btn"));
        QCOMPARE(lockedSteppers(&t), allSteppers());
        // 27 of the 45 minutes have passed: 27 / 45 = 60 % on the bar, and 45:00 minus 27:00
        // leaves 18:00.
        tick(t, 27 * 60);
        QCOMPARE(t.findChild<RoundedProgressBar*>()->value(), 60);
        QCOMPARE(timeText(t), QStringLiteral("18:00"));
    }

    // Each stepper gets its range before the stored value; what is out of range shows clamped.
    void steppersShowTheSettings_data()
    {
        QTest::addColumn<QList<int>>("stored");   // in table order
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("defaults") << QList<int>{45, 5, 25, 15, 5, 4} << QList<int>{45, 5, 25, 15, 5, 4};
        QTest::newRow("upper ends") << QList<int>{120, 30, 120, 30, 300, 10} << QList<int>{120, 30, 120, 30, 300, 10};
        QTest::newRow("beyond") << QList<int>{121, 31, 500, 31, 301, 11} << QList<int>{120, 30, 120, 30, 300, 10};
        // Zero is below every minimum of 1, so every stepper shows 1.
        QTest::newRow("zero") << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{1, 1, 1, 1, 1, 1};
        // Negative or beyond a day: the settings give the defaults.
        QTest::newRow("negative") << QList<int>{-5, -5, -5, -5, -5, -5} << QList<int>{45, 5, 25, 15, 5, 1};
        // 1441 minutes and 86401 seconds are each one unit beyond a day (1440 min, 86400 s), so
        // the first five fall back to their defaults; the cycles value of 4 stays in range.
        QTest::newRow("over a day") << QList<int>{1441, 1441, 1441, 1441, 86401, 4} << QList<int>{45, 5, 25, 15, 5, 4};
    }
    void steppersShowTheSettings()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, shown);
        CSetting* s = CSetting::GetInstance();
        // unsigned() turns the negative rows into very large values, which is how they reach the
        // beyond-a-day fallback.
        s->SetEasyWorkDuration(unsigned(stored[0]));
        s->SetEasyShortDuration(unsigned(stored[1]));
        s->SetWorkDuration(unsigned(stored[2]));
        s->SetLongDuration(unsigned(stored[3]));
        s->SetShortDuration(unsigned(stored[4]));
        s->SetLongDelay(unsigned(stored[5]));
        Timer t;
        QList<int> values;
        for (const char* name : kSteppers)
            values << stepper(&t, name)->value();
        QCOMPARE(values, shown);
        // Loading writes nothing back.
        QCOMPARE(int(s->GetEasyWorkDuration()), stored[0] < 0 || stored[0] > 1440 ? 45 : stored[0]);
    }

    void rangesAndUnits()
    {
        Timer t;
        // Each pair lines up with kSteppers; the short interval is in seconds, hence its wider
        // upper end of 300.
        const QList<QPair<int, int>> ranges{{1, 120}, {1, 30}, {1, 120}, {1, 30}, {1, 300}, {1, 10}};
        const QStringList units{"min", "min", "min", "min", "s", "cycles"};
        int i = 0;
        for (const char* name : kSteppers) {
            ValueStepper* e = stepper(&t, name);
            QCOMPARE(qMakePair(e->minimum(), e->maximum()), ranges[i]);
            QCOMPARE(e->unitText(), units[i]);
            QCOMPARE(e->disabledTooltip(), QStringLiteral("Stop the break to change settings"));
            ++i;
        }
    }

    // A change while stopped is stored at once and saved with the next save of anyone.
    void stepperChangesAreStored()
    {
        CSetting* s = CSetting::GetInstance();
        // Saving first makes the file hold the default 45, so the file checks below can tell an
        // in-memory change from a saved one.
        s->SaveSetting();
        Timer t;
        // The recorder is created after the Timer, so only events posted from here on are counted.
        EventRecorder recorder;
        const QList<std::pair<const char*, unsigned int (CSetting::*)() const>> rows{
            {"interval_edit", &CSetting::GetEasyWorkDuration}, {"rest_edit", &CSetting::GetEasyShortDuration},
            {"pomodoro_interval_edit", &CSetting::GetWorkDuration}, {"long_interval_edit", &CSetting::GetLongDuration},
            {"short_interval_edit", &CSetting::GetShortDuration}, {"cycles_edit", &CSetting::GetLongDelay}};
        for (const auto& [name, getter] : rows) {
            // 7 lies inside every range (the smallest upper end is 10), so no stepper clamps it
            // and each getter must return exactly 7.
            stepper(&t, name)->setValue(7);
            QCOMPARE((s->*getter)(), 7u);
        }
        QVERIFY(recorder.posted.isEmpty());
        QCOMPARE(fileValue("rest", "easy_work_duration"), QStringLiteral("45"));
        s->SaveSetting();
        QCOMPARE(fileValue("rest", "easy_work_duration"), QStringLiteral("7"));
        QCOMPARE(fileValue("rest", "short_duration"), QStringLiteral("7"));
    }

    // While the cycle runs the steppers refuse input and say why.
    void lockedStepperExplains()
    {
        CSetting::GetInstance()->EnableRestTimer(true);
        Timer t;
        // The page is shown and exposed because the mouse clicks and the tip label need a real
        // on-screen widget.
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        ValueStepper* e = stepper(&t, "interval_edit");
        auto* edit = e->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(!e->isEditing());
        // QTRY_VERIFY retries until its timeout, since the tip may appear only after the click has
        // been processed.
        QTRY_VERIFY(e->tipLabel()->isVisible());
        QCOMPARE(e->tipLabel()->text(), QStringLiteral("Stop the break to change settings"));
        // The plus button is refused as well: both the stepper and the stored setting stay at 45.
        QTest::mouseClick(e->findChild<QToolButton*>(QStringLiteral("btnPlus")), Qt::LeftButton);
        QCOMPARE(e->value(), 45);
        QCOMPARE(CSetting::GetInstance()->GetEasyWorkDuration(), 45u);
        button(&t, "stop_btn")->click();
        QCOMPARE(lockedSteppers(&t), QStringList());
    }

    void startAndStopButtons()
    {
        CSetting* s = CSetting::GetInstance();
        s->SaveSetting();
        Timer t;
        EventRecorder recorder;
        button(&t, "start_btn")->click();
        QVERIFY(s->IsEnableRestTimer());
        QCOMPARE(fileValue("rest", "enable_rest_timer"), QStringLiteral("1"));
        // Start posts exactly one event, TimerConfigChanged, with an empty payload; it also stores
        // the enabled flag and writes it to the file right away.
        QCOMPARE(recorder.posted.size(), 1);
        QCOMPARE(recorder.posted[0].first, Events::TimerConfigChanged);
        QVERIFY(!recorder.posted[0].second.isValid());
        QCOMPARE(t.countdownTimer()->status(), CountdownTimer::Running);
        QVERIFY(shown(&t, "stop_btn"));

        tick(t, 60);
        // A pause of 5 leaves the page running: Stop stays shown and all steppers stay locked.
        post(Events::TimerPaused, 5);
        QVERIFY(shown(&t, "stop_btn"));   // a pause keeps the buttons
        QCOMPARE(lockedSteppers(&t), allSteppers());
        // Stop reverses every step of Start: the flag is stored off and saved, a second
        // TimerConfigChanged is posted, the countdown resets to 00:00, and the pause flag is
        // cleared.
        button(&t, "stop_btn")->click();
        QVERIFY(!s->IsEnableRestTimer());
        QCOMPARE(fileValue("rest", "enable_rest_timer"), QStringLiteral("0"));
        QCOMPARE(recorder.posted.last().first, Events::TimerConfigChanged);
        QCOMPARE(t.countdownTimer()->status(), CountdownTimer::Stopped);
        QCOMPARE(timeText(t), QStringLiteral("00:00"));
        QVERIFY(shown(&t, "start_btn"));
        QVERIFY(!CSetting::GetInstance()->IsTimerPaused());
    }

    // During a break Start is shown; with the cycle on it stores off and still starts work. The
    // break windows stay until their own end, which starts the period again.
    void startDuringABreak()
    {
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(true);
        Timer t;
        // A break unlocks the steppers and shows Start, even though the cycle is still enabled in
        // the settings.
        post(Events::TimerBreak);
        QVERIFY(shown(&t, "start_btn"));
        QCOMPARE(lockedSteppers(&t), QStringList());
        button(&t, "start_btn")->click();
        QVERIFY(!s->IsEnableRestTimer());
        QCOMPARE(t.countdownTimer()->status(), CountdownTimer::Running);
        // Starting work does not close the two open break windows; runBreakOut lets them end on
        // their own, and that end starts a fresh 45:00 period.
        QCOMPARE(t.breakWindows().size(), 2);
        tick(t, 60);
        runBreakOut(t);
        QCOMPARE(timeText(t), QStringLiteral("45:00"));
    }

    // Switching to pomodoro while running restarts with work_duration and shows the tomato.
    void modeSwitchWhileRunning()
    {
        CSetting* s = CSetting::GetInstance();
        s->SaveSetting();
        s->EnableRestTimer(true);
        Timer t;
        tick(t, 60);
        post(Events::TimerBreak);
        runBreakOut(t);
        QCOMPARE(t.pomodoroWorkCount(), 1u);   // simple mode does not count
        auto* mode = t.findChild<Switch*>(QStringLiteral("mode_btn"));
        // Checking the switch while running stores and saves pomodoro mode and restarts at once
        // with the default work duration of 25 minutes.
        mode->setChecked(true);
        QVERIFY(s->IsEnablePomodoro());
        QCOMPARE(fileValue("rest", "enable_pomodoro"), QStringLiteral("1"));
        QCOMPARE(timeText(t), QStringLiteral("25:00"));
        QCOMPARE(t.countdownTimer()->status(), CountdownTimer::Running);
        QVERIFY(shown(&t, "ico_pomodoro"));
        QVERIFY(shown(&t, "text_cycles"));
        QVERIFY(shown(&t, "pomodoro_frame"));
        QVERIFY(!shown(&t, "normal_frame"));
        QCOMPARE(t.findChild<QLabel*>(QStringLiteral("text_cycles"))->text(), QStringLiteral("#1(1)"));

        // Two breaks, then back to simple mode and again to pomodoro: the count starts over.
        for (int i = 0; i < 2; ++i) {
            // Each pass is one full 25-minute work period followed by its break, so two passes
            // raise the work count from 1 to 3.
            tick(t, 25 * 60);
            runBreakOut(t);
        }
        QCOMPARE(t.pomodoroWorkCount(), 3u);
        // Turning pomodoro off while running restarts at the simple 45:00 and resets the count and
        // the cycle position to 1.
        mode->setChecked(false);
        QCOMPARE(timeText(t), QStringLiteral("45:00"));
        QVERIFY(!shown(&t, "ico_pomodoro"));
        QCOMPARE(t.pomodoroWorkCount(), 1u);
        QCOMPARE(t.pomodoroCyclePosition(), 1u);
        // The label keeps its last text until the next break.
        QCOMPARE(t.findChild<QLabel*>(QStringLiteral("text_cycles"))->text(), QStringLiteral("#3(3)"));

        // Stopped, a switch only changes the mode.
        button(&t, "stop_btn")->click();
        mode->setChecked(true);
        // Once stopped, checking the switch neither restarts the countdown nor changes the 00:00
        // display.
        QCOMPARE(t.countdownTimer()->status(), CountdownTimer::Stopped);
        QCOMPARE(timeText(t), QStringLiteral("00:00"));
    }

    void startUpInPomodoroMode()
    {
        CSetting::GetInstance()->EnablePomodoro(true);
        Timer t;
        QVERIFY(t.findChild<Switch*>(QStringLiteral("mode_btn"))->isChecked());
        QVERIFY(shown(&t, "pomodoro_frame"));
        QVERIFY(shown(&t, "ico_pomodoro"));
        QCOMPARE(t.findChild<QLabel*>(QStringLiteral("text_cycles"))->text(), QStringLiteral("#1(1)"));
    }

    // A language change retranslates the form; the steppers keep their state, and stay as
    // they were while paused.
    void languageChange()
    {
        MapTranslator translator;
        translator.add("Timer", "Start", QStringLiteral("Los"));
        translator.add("Timer", "Work time", QStringLiteral("Arbeitszeit"));
        translator.add("Timer", "s", QStringLiteral("Sek."));
        translator.add("Timer", "cycles", QStringLiteral("Runden"));
        translator.add("Timer", "Stop the break to change settings", QStringLiteral("Erst die Pause beenden"));
        translator.add("ValueStepper", "min", QStringLiteral("Min."));

        CSetting::GetInstance()->EnableRestTimer(true);
        Timer t;
        tick(t, 60);
        // The translator is installed after the Timer is built, so every text shown below must
        // come from retranslation and not from construction.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // Delivers the pending LanguageChange events right away, so the checks after it need no
        // running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(button(&t, "start_btn")->text(), QStringLiteral("Los"));
        QCOMPARE(t.findChild<QLabel*>(QStringLiteral("label_2"))->text(), QStringLiteral("Arbeitszeit"));
        // Retranslating does not touch the countdown: 60 s into 45:00 still shows 44:00, and the
        // steppers stay locked.
        QCOMPARE(timeText(t), QStringLiteral("44:00"));
        QCOMPARE(lockedSteppers(&t), allSteppers());
        QCOMPARE(stepper(&t, "short_interval_edit")->unitText(), QStringLiteral("Sek."));
        QCOMPARE(stepper(&t, "cycles_edit")->unitText(), QStringLiteral("Runden"));
        QCOMPARE(stepper(&t, "interval_edit")->unitText(), QStringLiteral("Min."));
        QCOMPARE(stepper(&t, "rest_edit")->disabledTooltip(), QStringLiteral("Erst die Pause beenden"));

        // Paused: the form changes, the steppers are left as they are.
        post(Events::TimerPaused, 5);
        // The setting changes to 50 while paused, yet the stepper must still show 45: a language
        // change during a pause does not reload the steppers from the settings.
        CSetting::GetInstance()->SetEasyWorkDuration(50);
        QCoreApplication::removeTranslator(&translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(button(&t, "start_btn")->text(), QStringLiteral("Start"));
        QCOMPARE(stepper(&t, "interval_edit")->value(), 45);
        QCOMPARE(lockedSteppers(&t), allSteppers());
    }

private:
    // Posts through the shared EventBus, so the Timer and any EventRecorder alive at that moment
    // receive it; without a payload an empty QVariant is sent.
    static void post(const QString& event, const QVariant& payload = QVariant())
    {
        EventBus::instance()->post(event, payload);
    }
};

// Creates the application object and runs every private slot as a test, with init before each one
// and cleanup after it.
QTEST_MAIN(TestTimerPage)
#include "tst_timerpage.moc"
