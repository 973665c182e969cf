// The Display page on a real X server (Xvfb, one RandR output): its sliders stepped with keys
// typed through XTEST. The output's CRTC shows every step's value, for the colour temperature
// and for the brightness alike. A key held down is repeated by the server itself, as a release
// and a press each time: the hold is one run, saved once, the screen never going back to the
// tint in force during it; "Preview mode" shows once, by the slider; the labels keep the values
// of the period shown. A display hotkey, typed while the page shows the period not in force,
// acts on the period the screen shows. The schedule switched off at night shows the day at once.

#include "displaypagefixture.h"

#include "colorbrightnesspercentconvert.h"
#include "controls/tiplabel.h"
#include "core/eventnames.h"
#include "options/optionshotkey.h"
#include "sysapi/testing/x11server_driver.h"
#include "tests/core/settingsfixture.h"
#include "tests/platform/x11desktop.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>

#include <cmath>
#include <cstdlib>

#include <xcb/xcb.h>

namespace x11 = sysapi::testing::x11;

namespace {

// Whether a ramp is what the gamma backend writes for a colour and brightness.
bool rampShows(const x11::Ramp& shown, double kelvin, double brightness)
{
    const drv::Tables t = DisplayCtrlFixture::expectedTables(kelvin, brightness, int(shown.red.size()));
    const auto same = [](const QVector<quint16>& levels, const QVector<float>& table) {
        if (levels.size() != table.size())
            return false;
        for (qsizetype i = 0; i < levels.size(); ++i)
            if (std::abs(int(levels[i]) - int(std::lround(double(table[i]) * 65535.0))) > 1)
                return false;
        return true;
    };
    return same(shown.red, t.red) && same(shown.green, t.green) && same(shown.blue, t.blue);
}

bool crtcShows(quint32 crtc, double kelvin, double brightness)
{
    return rampShows(x11::gamma(crtc), kelvin, brightness);
}

// The Left key's events as the slider gets them.
class KeyLog : public QObject {
public:
    explicit KeyLog(QObject* target) { target->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Left) {
                up = event->type() == QEvent::KeyRelease;
                if (!up)
                    ++presses;
                else if (!key->isAutoRepeat())
                    ++unmarkedReleases;
            }
        }
        return false;
    }
    int presses = 0;
    int unmarkedReleases = 0;   // releases the toolkit did not mark as a repeat's
    bool up = false;            // the last event was a release
};

// A Health value of all monitors as the settings file holds it.
int fileValueOf(bool night, bool colorTemp)
{
    CSetting::WaitForAllSaves();
    return pagefixture::savedValue(pagefixture::kAll, night, colorTemp);
}

// A point in the stream of events the server sends the program: a property of the program's
// window changed over a connection of the test's own, which the server reports to the program
// after every event it sent it before.
class StreamMark : public QAbstractNativeEventFilter {
public:
    explicit StreamMark(WId window)
        : m_window(xcb_window_t(window))
        , m_c(xcb_connect(nullptr, nullptr))
    {
        static const char name[] = "SFL_TEST_STREAM_MARK";
        if (auto* reply = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, sizeof name - 1, name), nullptr)) {
            m_atom = reply->atom;
            std::free(reply);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~StreamMark() override
    {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_disconnect(m_c);
    }
    StreamMark(const StreamMark&) = delete;
    StreamMark& operator=(const StreamMark&) = delete;

    bool ok() const { return m_atom != XCB_ATOM_NONE; }
    void post()
    {
        ++m_posted;
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, m_atom, XCB_ATOM_CARDINAL, 32, 1, &m_posted);
        xcb_flush(m_c);
    }
    // The program has handled the last mark posted.
    bool reached() const { return m_seen >= m_posted; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (changed->window == m_window && changed->atom == m_atom)
                ++m_seen;
        }
        return false;
    }

private:
    xcb_window_t m_window;
    xcb_connection_t* m_c;
    xcb_atom_t m_atom = XCB_ATOM_NONE;
    quint32 m_posted = 0;
    quint32 m_seen = 0;
};

// Lets the program run for ms while the key is held. Busy, it reads its input the way a program
// does that waits on other work for a while and handles the input that came meanwhile after it:
// each repeat's release is then handled apart from its press, and the toolkit, which marks a
// release as a repeat's only when it sees the press waiting behind it, leaves it unmarked, as it
// left most of them where a held key was seen to end its run at every repeat. Every key event
// the server sent up to the end of each wait is set aside with the rest, however late a busy
// machine lets it arrive. A release is never left without its press behind it.
// False when the server's mark did not come back in time.
bool run(int ms, bool busy, const KeyLog& keys, StreamMark& mark)
{
    if (!busy) {
        QTest::qWait(ms);
        return true;
    }
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < ms) {
        const QDeadlineTimer waiting(100);
        while (!waiting.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(5);
        }
        mark.post();
        while (!mark.reached() && running.elapsed() < 10 * ms) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(1);
        }
        if (!mark.reached())
            return false;
        do
            QCoreApplication::processEvents();
        while (keys.up && running.elapsed() < 10 * ms);
    }
    return true;
}

bool xset(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xset"), arguments) == 0;
}

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

class TestX11DisplayPageKeys : public QObject {
    Q_OBJECT
    x11::Head head;

    // Late at night, the schedule on and the "Increase brightness" hotkey stored.
    static void atNightWithTheHotkey()
    {
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 3, 12), QTime(23, 30)));
        CSetting* settings = CSetting::GetInstance();
        settings->SetEnableSunset(true);
        settings->SetBrightnessIncHotKey(QStringLiteral("Ctrl+Alt+B"));
    }
    // The page shown, the night's values on the output and the night on the page.
    bool showsTheNight(Display& page) const
    {
        page.show();
        return QTest::qWaitForWindowExposed(&page, 20000)
            && QTest::qWaitFor([&] { return crtcShows(head.crtc, 3700, 80); }, 20000) && page.isNightShown();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const auto heads = x11::heads();   // none without RandR
        QCOMPARE(heads.size(), 1);
        head = heads.first();
        QVERIFY(x11::setGamma(head.crtc, x11::identityRamp(x11::gammaSize(head.crtc))));
        sysapi::World::instance().reset();
    }
    void init()
    {
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 3, 12), QTime(12, 0)));
        DisplayCtrlFixture::resetSettings();
        CSetting::GetInstance()->EnableSmooth(false);
    }
    void cleanupTestCase() { sysapi::testing::clock::useRealTime(); }

    void theTableFollowsTheKeys()
    {
        Display page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, 20000));
        // No window manager here: the window takes the keyboard itself.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(crtcShows(head.crtc, 5000, 90), 20000);

        const struct {
            bool colorTemp;
            int key;
            const char* typed;   // xdotool's name of the key
        } steps[] = {{true, Qt::Key_Left, "Left"},      {true, Qt::Key_PageDown, "Next"}, {true, Qt::Key_End, "End"},
                     {true, Qt::Key_Left, "Left"},      {false, Qt::Key_PageDown, "Next"},
                     {false, Qt::Key_Left, "Left"},     {false, Qt::Key_Home, "Home"},    {false, Qt::Key_Up, "Up"}};
        for (const auto& step : steps) {
            ColorSlider* s = pagefixture::slider(page, step.colorTemp ? "colortemp_slider" : "brightness_slider");
            s->setFocus();
            QTRY_VERIFY(s->hasFocus());
            const int expected = pagefixture::stepped(*s, step.key);
            QVERIFY(x11desktop::typeChord(step.typed));
            QTRY_COMPARE_WITH_TIMEOUT(s->value(), expected, 20000);
            int kelvin = 0, percent = 0;
            DisplayCtrl::StoredValues(QStringLiteral("screen"), DM_Health, page.isNightShown(), kelvin, percent);
            QCOMPARE(step.colorTemp ? kelvin : percent,
                     step.colorTemp ? CColorBrightnessPercentConvert::Percent2CorlorTemp(expected)
                                    : CColorBrightnessPercentConvert::Percent2Brightness(expected));
            QTRY_VERIFY_WITH_TIMEOUT(crtcShows(head.crtc, kelvin, percent), 20000);
        }
    }

    // Left held for a second, repeated by the server: on the period in force, and on the night
    // shown by day, which the run previews and whose end puts the day back; with the repeats'
    // releases marked as such by the toolkit, and left unmarked.
    void aHeldKeyIsOneRun_data()
    {
        QTest::addColumn<bool>("colorTemp");
        QTest::addColumn<bool>("night");
        QTest::addColumn<bool>("unmarked");
        QTest::newRow("colour, the night shown by day, releases unmarked") << true << true << true;
        QTest::newRow("brightness, the day in force, releases unmarked") << false << false << true;
        QTest::newRow("colour, the night shown by day, releases marked") << true << true << false;
    }
    void aHeldKeyIsOneRun()
    {
        QFETCH(bool, colorTemp);
        QFETCH(bool, night);
        QFETCH(bool, unmarked);
        // The server repeats held keys (300 ms before the first repeat, then every 40 ms).
        QVERIFY(xset({"r", "on"}));
        QVERIFY(xset({"r", "rate", "300", "25"}));
        Display page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, 20000));
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(crtcShows(head.crtc, 5000, 90), 20000);
        if (night)
            pagefixture::click(page, "night_btn");
        QCOMPARE(page.isNightShown(), night);
        ColorSlider* s = pagefixture::slider(page, colorTemp ? "colortemp_slider" : "brightness_slider");
        s->setFocus();
        QTRY_VERIFY(s->hasFocus());
        // The pointer far from the slider, at the screen's other corner.
        QVERIFY(xdotool({"mousemove", "1900", "1060"}));
        const int start = s->value();
        const auto valueAt = [colorTemp](int position) {
            return colorTemp ? CColorBrightnessPercentConvert::Percent2CorlorTemp(position)
                             : CColorBrightnessPercentConvert::Percent2Brightness(position);
        };
        // The values of the period shown, the edited one at a position.
        const auto shown = [&](int position) {
            const int t = colorTemp ? valueAt(position) : (night ? 3700 : 5000);
            const int b = colorTemp ? (night ? 80 : 90) : valueAt(position);
            return std::pair {t, b};
        };

        KeyLog keys(s);
        StreamMark mark(page.winId());
        QVERIFY(mark.ok());
        auto* tip = pagefixture::child<TipLabel>(&page, "previewTip");
        pagefixture::PostCounter stateChanged(Events::DisplayStateChanged);
        const quint64 saves = CSetting::GetInstance()->SaveRequestCount();
        x11::GammaRecorder recorder;
        QVERIFY(recorder.recording());

        {
            const x11desktop::HeldKey left(QStringLiteral("Left"));
            QVERIFY(left.held());
            QVERIFY2(run(1000, unmarked, keys, mark), "the X server's mark after the keys never came back");
        }
        QTRY_VERIFY_WITH_TIMEOUT(stateChanged.count > 0, 20000);
        QTest::qWait(300);   // nothing more follows

        // The server repeated the key, as releases and presses.
        QVERIFY2(keys.presses >= 10, qPrintable(QString::number(keys.presses)));
        if (unmarked)
            QVERIFY2(keys.unmarkedReleases > keys.presses / 2,
                     qPrintable(QStringLiteral("%1 of %2 unmarked").arg(keys.unmarkedReleases).arg(keys.presses)));
        QCOMPARE(stateChanged.count, 1);
        QCOMPARE(CSetting::GetInstance()->SaveRequestCount(), saves + 1);
        const int end = start - keys.presses;
        QCOMPARE(s->value(), end);
        const auto [t, b] = shown(end);
        QCOMPARE(fileValueOf(night, colorTemp), colorTemp ? t : b);

        // The screen: each step, and the tint in force only once the run is over.
        const auto [dayT, dayB] = std::pair {5000, 90};
        QTRY_VERIFY_WITH_TIMEOUT(night ? crtcShows(head.crtc, dayT, dayB) : crtcShows(head.crtc, t, b), 20000);
        int returns = 0;
        bool stepped = false, backInForce = false;
        for (const auto& write : recorder.writes()) {
            if (write.crtc != head.crtc)
                continue;
            const bool inForce = rampShows(write.ramp, dayT, dayB);
            if (!inForce && backInForce)
                ++returns;
            stepped = stepped || !inForce;
            backInForce = stepped && inForce;
        }
        QVERIFY(stepped);
        QCOMPARE(returns, 0);
        QCOMPARE(backInForce, night);

        // "Preview mode" by the slider, after the preview only; the labels say the values shown.
        if (night) {
            QVERIFY(tip->isVisible());
            const int handleX = s->mapToGlobal(s->handleRect().center()).x();
            const QRect slider(s->mapToGlobal(QPoint()), s->size());
            QVERIFY2(tip->geometry().left() <= handleX && tip->geometry().right() >= handleX,
                     qPrintable(QString::number(tip->geometry().left())));
            QVERIFY(tip->geometry().top() > slider.bottom() && tip->geometry().top() < slider.bottom() + 40);
        } else {
            QVERIFY(!tip->isVisible());
        }
        PAGE_SETTLE(page.displayController());
        QCOMPARE(pagefixture::text(page, "colortemp_label"), QString("%1K").arg(t));
        QCOMPARE(pagefixture::text(page, "brightness_label"), QString("%1%").arg(b));
    }

    // A first start at night, the schedule on, the day's values shown on the page, the
    // "Increase brightness" hotkey typed: the night's brightness goes up, in the file, in the
    // output's table and beside the handle, and the page shows the night; the day keeps its
    // value.
    void aHotkeyActsOnWhatTheScreenShows()
    {
        atNightWithTheHotkey();
        // It registers the stored hotkeys, as at a start.
        const OptionsHotkey hotkeys;
        Display page;
        QVERIFY2(showsTheNight(page), "the page did not show the night, on the output and on the page");
        pagefixture::click(page, "day_btn");
        QVERIFY(!page.isNightShown());
        QCOMPARE(pagefixture::text(page, "brightness_label"), QStringLiteral("90%"));
        pagefixture::PostCounter pressed(Events::DisplayHotkey);

        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+b")));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count, 1, 20000);
        QCOMPARE(fileValueOf(true, false), 85);
        QCOMPARE(fileValueOf(false, false), 90);
        QTRY_VERIFY_WITH_TIMEOUT(crtcShows(head.crtc, 3700, 85), 20000);
        PAGE_SETTLE(page.displayController());
        QVERIFY(crtcShows(head.crtc, 3700, 85));
        QVERIFY(page.isNightShown());
        QCOMPARE(pagefixture::text(page, "brightness_label"), QStringLiteral("85%"));
        QCOMPARE(pagefixture::text(page, "colortemp_label"), QStringLiteral("3700K"));
    }

    // At night, the schedule switched off: the output's table takes the day's values at once
    // and the page shows the day; the "Increase brightness" hotkey typed then raises the day's
    // brightness. Switched on again, the night is back on the output and the page.
    void theScheduleOffAtNightShowsTheDay()
    {
        atNightWithTheHotkey();
        CSetting::GetInstance()->EnableSmooth(true);
        const OptionsHotkey hotkeys;
        Display page;
        QVERIFY2(showsTheNight(page), "the page did not show the night, on the output and on the page");

        pagefixture::click(page, "daynight_btn");
        QVERIFY(!page.isNightShown());
        QCOMPARE(pagefixture::text(page, "colortemp_label"), QStringLiteral("5000K"));
        QCOMPARE(pagefixture::text(page, "brightness_label"), QStringLiteral("90%"));
        QTRY_VERIFY_WITH_TIMEOUT(crtcShows(head.crtc, 5000, 90), 20000);

        pagefixture::PostCounter pressed(Events::DisplayHotkey);
        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+b")));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count, 1, 20000);
        QCOMPARE(fileValueOf(false, false), 95);
        QCOMPARE(fileValueOf(true, false), 80);
        QTRY_VERIFY_WITH_TIMEOUT(crtcShows(head.crtc, 5000, 95), 20000);
        QVERIFY(!page.isNightShown());

        pagefixture::click(page, "daynight_btn");
        QVERIFY(page.isNightShown());
        QTRY_VERIFY_WITH_TIMEOUT(crtcShows(head.crtc, 3700, 80), 20000);
        PAGE_SETTLE(page.displayController());
        QVERIFY(crtcShows(head.crtc, 3700, 80));
        QCOMPARE(pagefixture::text(page, "colortemp_label"), QStringLiteral("3700K"));
        QCOMPARE(pagefixture::text(page, "brightness_label"), QStringLiteral("80%"));
    }
};

QTEST_MAIN(TestX11DisplayPageKeys)
#include "tst_x11displaypagekeys.moc"
