// The Display page's sliders stepped from the keyboard, on two screens: each step shows on the
// screens at once, and the run's end stores it for the shown period as a slider released there
// is, for the chosen monitor or for all of them; a held key is one run, saved once, when it has
// stayed up or the slider loses the keyboard, however its repeats come; the period not in force
// is previewed through the whole run, put back at its end, said by the slider, and its values
// stay in the labels; the steps ramp as a release does, the label never going back to a value
// the run has left; the wheel changes nothing. The clock stands still unless a test moves it,
// so a run ends only when a test lets it.

#include "displaypagefixture.h"

#include "colorbrightnesspercentconvert.h"
#include "controls/tiplabel.h"
#include "core/eventnames.h"
#include "sysapi/testing/input_driver.h"
#include "tests/core/settingsfixture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWheelEvent>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace pagefixture;

namespace {

// Every monitor's target is these values.
bool everyTargetIs(Display& page, double kelvin, double brightness)
{
    for (const QString& id : screenIds(page)) {
        const ScreenValue v = target(page.displayController(), id);
        if (v.colorTemp != kelvin || v.brightness != brightness)
            return false;
    }
    return true;
}

void sendKey(QWidget* w, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(w, &e);
}

// Counts the events of one type an object receives.
class EventWatch : public QObject {
public:
    EventWatch(QObject* target, QEvent::Type type, int& count)
        : m_type(type)
        , m_count(count)
    {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int& m_count;
};

// The next table write of every display waits at its gate until let go, at the latest when
// this goes.
class HeldWrites {
public:
    HeldWrites()
        : m_displays(drv::numbers())
    {
        for (quint32 d : std::as_const(m_displays))
            drv::holdNextWrite(d);
    }
    ~HeldWrites() { letGo(); }
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;
    void letGo()
    {
        for (quint32 d : std::as_const(m_displays))
            drv::releaseWrite(d);
    }

private:
    QList<quint32> m_displays;
};

// The transition thread kept in a task of the test's, where it makes a smoothing pass each time
// the test asks and nothing else, until this goes.
class PassesOnRequest {
public:
    explicit PassesOnRequest(DisplayCtrl& ctrl)
        : m_ctrl(ctrl)
        , m_runner([this] { m_ctrl.RunOnTransitionSync([this] { serve(); }); })
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_serving; });
    }
    ~PassesOnRequest()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_leave = true;
        }
        m_changed.notify_all();
        m_runner.join();
    }
    PassesOnRequest(const PassesOnRequest&) = delete;
    PassesOnRequest& operator=(const PassesOnRequest&) = delete;

    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const int asked = ++m_asked;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_done == asked; });
    }

private:
    void serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_serving = true;
        m_changed.notify_all();
        for (;;) {
            m_changed.wait(lock, [this] { return m_leave || m_asked > m_done; });
            if (m_asked == m_done)
                return;
            lock.unlock();
            m_ctrl.SmoothChangeColorTemp();
            lock.lock();
            ++m_done;
            m_changed.notify_all();
        }
    }

    DisplayCtrl& m_ctrl;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_serving = false;
    bool m_leave = false;
    int m_asked = 0;
    int m_done = 0;
    std::thread m_runner;   // last: it starts once the rest is built
};

// Every order of a run's three key presses ('P'), three smoothing passes ('S') and two
// deliveries of the reports queued so far ('D').
QStringList everyOrder()
{
    QString order = QStringLiteral("DDPPPSSS");
    QStringList out;
    do
        out << order;
    while (std::next_permutation(order.begin(), order.end()));
    return out;
}

// Everything a page test starts from, with the clock standing still.
void resetStill(const QDateTime& now)
{
    resetAll(now);
    sysapi::testing::clock::setMonotonic(1000);
}

// The run's key stays up for the wait: the run ends.
void keyStaysUp()
{
    sysapi::testing::clock::advance(ColorSlider::keyUpWaitMs());
}

// Long enough for a run to end wrongly, if it were to.
void letTimePass()
{
    QTest::qWait(3 * ColorSlider::keyUpWaitMs());
}

} // namespace

class TestDisplayPageKeys : public QObject {
    Q_OBJECT

    // The monitor whose values the page shows: "All Monitors" or the second one, chosen in
    // the list.
    static QString choose(Display& page, bool all)
    {
        if (all)
            return kAll;
        monitorList(page)->setCurrentIndex(2);
        emit monitorList(page)->activated(2);
        return screenIds(page)[1];
    }

    // Label, stored value and the targets of the edited monitors (every one for "All
    // Monitors") agree on the value at the slider's position, for both dimensions.
    static void agree(Display& page, const QString& id, bool night, bool colorTemp)
    {
        DisplayCtrl& ctrl = page.displayController();
        const int value = valueAt(colorTemp, sliderOf(page, colorTemp)->value());
        QCOMPARE(labelOf(page, colorTemp), labelFor(colorTemp, value));
        QCOMPARE(storedValue(id, DM_Health, night, colorTemp), value);
        const int t = storedValue(id, DM_Health, night, true);
        const int b = storedValue(id, DM_Health, night, false);
        const QStringList edited = id == kAll ? screenIds(page) << kAll : QStringList{id};
        for (const QString& e : edited) {
            QCOMPARE(target(ctrl, e).colorTemp, double(t));
            QCOMPARE(target(ctrl, e).brightness, double(b));
        }
    }

private slots:
    void init() { resetStill(kNoon); }
    void cleanup()
    {
        dialoghook::clearAnswers();
        sysapi::testing::clock::useRealTime();
    }

    // A run of single keys, the period shown being the one in force: each step is shown, stored
    // and the target at once, and saved once its key stayed up; settled, the screens show it and
    // the label stays.
    void eachStepAppliesAndSaves_data()
    {
        QTest::addColumn<bool>("colorTemp");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("night");
        for (const bool colorTemp : {true, false})
            for (const bool all : {true, false})
                for (const bool night : {false, true})
                    QTest::addRow("%s, %s, %s", colorTemp ? "colour" : "brightness",
                                  all ? "all monitors" : "one monitor", night ? "night" : "day")
                        << colorTemp << all << night;
    }
    void eachStepAppliesAndSaves()
    {
        QFETCH(bool, colorTemp);
        QFETCH(bool, all);
        QFETCH(bool, night);
        resetStill(night ? kMidnight : kNoon);
        settings()->EnableSmooth(false);   // one write per step; the ramp has a test of its own
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        QCOMPARE(page.isNightShown(), night);
        const QString id = choose(page, all);
        ColorSlider* s = sliderOf(page, colorTemp);
        QCOMPARE(valueAt(colorTemp, s->value()), health(night, colorTemp));
        PostCounter stateChanged(Events::DisplayStateChanged);

        const int keys[] = {Qt::Key_Left, Qt::Key_Left,  Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Up,
                            Qt::Key_Down, Qt::Key_Home,  Qt::Key_Right, Qt::Key_End,      Qt::Key_Left,
                            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Down};
        int steps = 0;
        for (const int key : keys) {
            const int expected = stepped(*s, key);
            const int before = savedValue(id, night, colorTemp);
            QTest::keyClick(s, Qt::Key(key));
            ++steps;
            QCOMPARE(s->value(), expected);
            PAGE_CHECKED(agree(page, id, night, colorTemp));
            QCOMPARE(savedValue(id, night, colorTemp), before);
            QCOMPARE(stateChanged.count, steps - 1);
            keyStaysUp();
            QVERIFY(QTest::qWaitFor([&] { return stateChanged.count == steps; }));
            PAGE_CHECKED(agree(page, id, night, colorTemp));
            QCOMPARE(savedValue(id, night, colorTemp), valueAt(colorTemp, expected));
        }
        // The other period and the other dimension stay as they were.
        QCOMPARE(storedValue(id, DM_Health, !night, colorTemp), health(!night, colorTemp));
        QCOMPARE(storedValue(id, DM_Health, night, !colorTemp), health(night, !colorTemp));

        PAGE_SETTLE(ctrl);
        PAGE_CHECKED(agree(page, id, night, colorTemp));
        const int t = storedValue(id, DM_Health, night, true);
        const int b = storedValue(id, DM_Health, night, false);
        const auto displays = drv::numbers();
        QVERIFY(tablesShow(displays[1], t, b));
        // The first monitor shows the value too, or, with the second one chosen, its own.
        const int ownT = health(night, true);
        const int ownB = health(night, false);
        QVERIFY(t != ownT || b != ownB);
        QVERIFY(all ? tablesShow(displays[0], t, b) : tablesShow(displays[0], ownT, ownB));
    }

    // A report of the screens queued before a step and handled after it, while the screens have
    // not yet taken the step, leaves the step's value on its label; the report of the step that
    // follows says it again.
    void aReportQueuedBeforeAStepLeavesItsValue_data()
    {
        QTest::addColumn<bool>("colorTemp");
        QTest::newRow("colour") << true;
        QTest::newRow("brightness") << false;
    }
    void aReportQueuedBeforeAStepLeavesItsValue()
    {
        QFETCH(bool, colorTemp);
        settings()->EnableSmooth(false);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        ColorSlider* s = sliderOf(page, colorTemp);
        const int value = valueAt(colorTemp, s->value() - 1);
        PostCounter stateChanged(Events::DisplayStateChanged);
        HeldWrites held;

        // Queued as a pass of the transition thread queues it.
        emit ctrl.UpdateDisplayTips(true);
        sendKey(s, QEvent::KeyPress, Qt::Key_Left);
        QCOMPARE(labelOf(page, colorTemp), labelFor(colorTemp, value));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(labelOf(page, colorTemp), labelFor(colorTemp, value));

        held.letGo();
        sendKey(s, QEvent::KeyRelease, Qt::Key_Left);
        keyStaysUp();
        QVERIFY(QTest::qWaitFor([&] { return stateChanged.count == 1; }));
        PAGE_SETTLE(ctrl);
        const double t = colorTemp ? value : kDayT;
        const double b = colorTemp ? kDayB : value;
        for (quint32 d : drv::numbers())
            QVERIFY(tablesShow(d, t, b));
        QCOMPARE(labelOf(page, colorTemp), labelFor(colorTemp, value));
        QCOMPARE(labelOf(page, !colorTemp), labelFor(!colorTemp, health(false, !colorTemp)));
    }

    // Quick presses outrun the screens' ramp, whose reports then tell of values the handle has
    // left. Whatever the order of presses, passes and reports, the label never goes back to a
    // value the slider left in the run, and shows the last one at its end.
    void theLabelNeverGoesBackInARun_data()
    {
        QTest::addColumn<bool>("colorTemp");
        QTest::newRow("colour") << true;
        QTest::newRow("brightness") << false;
    }
    void theLabelNeverGoesBackInARun()
    {
        QFETCH(bool, colorTemp);
        settings()->EnableSmooth(true);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        ColorSlider* s = sliderOf(page, colorTemp);
        QString order;
        QStringList left;    // the run's values so far, the slider's last one at the end
        QStringList shown;   // the label after every press and every report
        QStringList wrong;
        const auto record = [&] {
            const QString text = labelOf(page, colorTemp);
            shown << text;
            if (left.mid(0, left.size() - 1).contains(text))
                wrong << QStringList{order + ':', shown.join(' '), "after", left.join(' ')}.join(' ');
        };
        connect(&ctrl, &DisplayCtrl::UpdateDisplayTips, &page, record, Qt::QueuedConnection);
        PassesOnRequest passes(ctrl);

        // Runs down and up in turn: a press of the other key ends a run and begins the next.
        bool down = true;
        for (const QString& actions : everyOrder()) {
            order = actions;
            const int key = down ? Qt::Key_Left : Qt::Key_Right;
            left = QStringList{labelFor(colorTemp, valueAt(colorTemp, s->value()))};
            shown.clear();
            for (const QChar action : actions) {
                if (action == 'P') {
                    sendKey(s, QEvent::KeyPress, key, left.size() > 1);
                    left << labelFor(colorTemp, valueAt(colorTemp, s->value()));
                    record();
                } else if (action == 'S') {
                    passes.pass();
                } else {
                    QCoreApplication::sendPostedEvents();
                }
            }
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    passes.pass();
                    QCoreApplication::sendPostedEvents();
                    return settled(ctrl);
                }(),
                20000);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
            QCOMPARE(labelOf(page, colorTemp), left.last());
            down = !down;
        }
    }

    // A held key repeats, as presses alone, as presses and releases marked as repeats, or, as a
    // real X server sends them, as releases and presses the toolkit mostly leaves unmarked. The
    // screens follow every step; the file takes the value once, when the key has stayed up for
    // the wait or the keyboard goes elsewhere first.
    void aHeldKeySavesOnceAtItsEnd_data()
    {
        QTest::addColumn<bool>("colorTemp");
        QTest::addColumn<int>("repeats");   // 0 presses alone, 1 marked releases, 2 unmarked ones
        QTest::addColumn<bool>("released");
        for (const bool colorTemp : {true, false}) {
            const char* name = colorTemp ? "colour" : "brightness";
            QTest::addRow("%s, presses alone, key up", name) << colorTemp << 0 << true;
            QTest::addRow("%s, marked releases, key up", name) << colorTemp << 1 << true;
            QTest::addRow("%s, unmarked releases, key up", name) << colorTemp << 2 << true;
            QTest::addRow("%s, unmarked releases, focus elsewhere", name) << colorTemp << 2 << false;
        }
    }
    void aHeldKeySavesOnceAtItsEnd()
    {
        QFETCH(bool, colorTemp);
        QFETCH(int, repeats);
        QFETCH(bool, released);
        settings()->EnableSmooth(false);
        Display page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        ColorSlider* s = sliderOf(page, colorTemp);
        s->setFocus();
        QVERIFY(s->hasFocus());
        const int start = s->value();
        const int before = valueAt(colorTemp, start);
        PostCounter stateChanged(Events::DisplayStateChanged);
        const quint64 saves = settings()->SaveRequestCount();

        sendKey(s, QEvent::KeyPress, Qt::Key_Left);
        for (int i = 1; i <= 5; ++i) {
            if (i > 1) {
                if (repeats > 0) {
                    sendKey(s, QEvent::KeyRelease, Qt::Key_Left, repeats == 1);
                    // Time passes between repeats, never the whole wait.
                    sysapi::testing::clock::advance(ColorSlider::keyUpWaitMs() - 1);
                    letTimePass();
                }
                sendKey(s, QEvent::KeyPress, Qt::Key_Left, true);
            }
            QCOMPARE(s->value(), start - i);
            PAGE_CHECKED(agree(page, kAll, false, colorTemp));
            QCOMPARE(savedValue(kAll, false, colorTemp), before);
            QCOMPARE(stateChanged.count, 0);
            QCOMPARE(settings()->SaveRequestCount(), saves);
        }
        PAGE_SETTLE(ctrl);
        const double t = colorTemp ? valueAt(true, start - 5) : kDayT;
        const double b = colorTemp ? kDayB : valueAt(false, start - 5);
        QVERIFY(everyTargetIs(page, t, b));
        for (quint32 d : drv::numbers())
            QVERIFY(tablesShow(d, t, b));

        if (released) {
            sendKey(s, QEvent::KeyRelease, Qt::Key_Left);
            sysapi::testing::clock::advance(ColorSlider::keyUpWaitMs() - 1);
            letTimePass();
            QCOMPARE(stateChanged.count, 0);
            sysapi::testing::clock::advance(1);
            QVERIFY(QTest::qWaitFor([&] { return stateChanged.count == 1; }));
            QVERIFY(s->hasFocus());
        } else {
            monitorList(page)->setFocus();
            QCOMPARE(stateChanged.count, 1);
        }
        QCOMPARE(settings()->SaveRequestCount(), saves + 1);
        QCOMPARE(savedValue(kAll, false, colorTemp), valueAt(colorTemp, start - 5));
        PAGE_CHECKED(agree(page, kAll, false, colorTemp));
        // The run is over: a later release is no second end.
        sendKey(s, QEvent::KeyRelease, Qt::Key_Left);
        keyStaysUp();
        letTimePass();
        QCOMPARE(stateChanged.count, 1);
    }

    // The night shown by day, a key held as a real X server repeats it: through the whole run
    // the screens show the night's step, never the day; at its end the step stays stored, the
    // day values come back, the bubble says once that it was a preview, by the slider, far from
    // the pointer; the labels keep the night's values, also once the screens are back.
    void nightStepByDayPreviewsAndRestores_data()
    {
        QTest::addColumn<bool>("colorTemp");
        QTest::addColumn<bool>("smooth");
        QTest::newRow("colour") << true << false;
        QTest::newRow("brightness") << false << false;
        QTest::newRow("colour, smooth") << true << true;
    }
    void nightStepByDayPreviewsAndRestores()
    {
        QFETCH(bool, colorTemp);
        QFETCH(bool, smooth);
        settings()->EnableSmooth(smooth);
        Display page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        click(page, "night_btn");
        ColorSlider* s = sliderOf(page, colorTemp);
        s->setFocus();
        const int start = s->value();
        // The pointer on the other screen, nowhere near the slider.
        const QRect other = QGuiApplication::screens().last()->geometry();
        QVERIFY(!other.contains(s->mapToGlobal(QPoint())));
        sysapi::testing::input::movePointer(other.center());
        auto* tip = child<TipLabel>(&page, "previewTip");
        int tipShown = 0;
        EventWatch shows(tip, QEvent::Show, tipShown);
        PostCounter stateChanged(Events::DisplayStateChanged);
        const quint64 saves = settings()->SaveRequestCount();

        constexpr int kSteps = 4;
        sendKey(s, QEvent::KeyPress, Qt::Key_PageDown);
        for (int i = 1; i <= kSteps; ++i) {
            if (i > 1) {
                sendKey(s, QEvent::KeyRelease, Qt::Key_PageDown);
                sysapi::testing::clock::advance(ColorSlider::keyUpWaitMs() - 1);
                letTimePass();
                sendKey(s, QEvent::KeyPress, Qt::Key_PageDown, true);
            }
            const int value = valueAt(colorTemp, start - 10 * i);
            QVERIFY(everyTargetIs(page, colorTemp ? value : kNightT, colorTemp ? kNightB : value));
            QCOMPARE(labelOf(page, colorTemp), labelFor(colorTemp, value));
            QCOMPARE(labelOf(page, !colorTemp), labelFor(!colorTemp, health(true, !colorTemp)));
            QCOMPARE(tipShown, 0);
            QCOMPARE(stateChanged.count, 0);
        }
        const int value = valueAt(colorTemp, start - 10 * kSteps);
        const double t = colorTemp ? value : kNightT;
        const double b = colorTemp ? kNightB : value;
        PAGE_SETTLE(ctrl);
        for (quint32 d : drv::numbers())
            QVERIFY(tablesShow(d, t, b));

        sendKey(s, QEvent::KeyRelease, Qt::Key_PageDown);
        keyStaysUp();
        QVERIFY(QTest::qWaitFor([&] { return stateChanged.count == 1; }));
        QCOMPARE(settings()->SaveRequestCount(), saves + 1);
        QCOMPARE(storedValue(kAll, DM_Health, true, colorTemp), value);
        QCOMPARE(savedValue(kAll, true, colorTemp), value);
        QCOMPARE(storedValue(kAll, DM_Health, false, colorTemp), health(false, colorTemp));
        QCOMPARE(tipShown, 1);
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->text(), QString("Preview mode"));
        // Below the handle, as after a drag that ended there.
        const QRect slider(s->mapToGlobal(QPoint()), s->size());
        const int handleX = s->mapToGlobal(s->handleRect().center()).x();
        const QRect bubble = tip->geometry();
        QVERIFY2(bubble.left() <= handleX && bubble.right() >= handleX, qPrintable(QString::number(bubble.left())));
        QVERIFY2(bubble.top() > slider.bottom() && bubble.top() < slider.bottom() + 40,
                 qPrintable(QString::number(bubble.top())));
        QVERIFY(everyTargetIs(page, kDayT, kDayB));
        PAGE_SETTLE(ctrl);
        for (quint32 d : drv::numbers())
            QVERIFY(tablesShow(d, kDayT, kDayB));
        // The night is still what the page shows and edits, beside its handles.
        QVERIFY(page.isNightShown());
        QCOMPARE(s->value(), start - 10 * kSteps);
        QCOMPARE(labelOf(page, colorTemp), labelFor(colorTemp, value));
        QCOMPARE(labelOf(page, !colorTemp), labelFor(!colorTemp, health(true, !colorTemp)));
        QCOMPARE(tipShown, 1);
    }

    // With the smooth option on the screens ramp to a step's value in 50 K passes, as to a
    // released value; off, they take it in one write.
    void aStepRampsAsAReleaseDoes_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::newRow("smooth") << true;
        QTest::newRow("at once") << false;
    }
    void aStepRampsAsAReleaseDoes()
    {
        QFETCH(bool, smooth);
        settings()->EnableSmooth(smooth);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        const quint32 display = drv::numbers().first();
        ColorSlider* s = sliderOf(page, true);
        const int start = valueAt(true, s->value());
        drv::WriteWatch watch(display);
        QTest::keyClick(s, Qt::Key_End);
        const int end = valueAt(true, s->value());
        QVERIFY(end - start >= 500);
        PAGE_SETTLE(ctrl);
        QVERIFY(tablesShow(display, end, kDayB));
        if (smooth)
            QVERIFY2(watch.count() >= (end - start) / 50, qPrintable(QString::number(watch.count())));
        else
            // One write, and perhaps one more of the same tables from a pass asked for before.
            QVERIFY2(watch.count() <= 2, qPrintable(QString::number(watch.count())));
        QCOMPARE(labelOf(page, true), labelFor(true, end));
    }

    // The wheel moves neither slider: nothing shown, stored or applied changes.
    void theWheelChangesNothing()
    {
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        for (const bool colorTemp : {true, false}) {
            ColorSlider* s = sliderOf(page, colorTemp);
            const int position = s->value();
            for (const int delta : {120, -120, 480}) {
                const QPointF at = s->rect().center();
                QWheelEvent wheel(at, s->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(s, &wheel);
                QCOMPARE(s->value(), position);
            }
            QCOMPARE(labelOf(page, colorTemp), labelFor(colorTemp, health(false, colorTemp)));
            QCOMPARE(storedValue(kAll, DM_Health, false, colorTemp), health(false, colorTemp));
        }
        QVERIFY(everyTargetIs(page, kDayT, kDayB));
    }
};

QTEST_MAIN(TestDisplayPageKeys)
#include "tst_displaypagekeys.moc"
