/*
 * Exercises the reading band: FocusRead is the single owner that loads the band's colour, opacity
 * and height, creates one FocusWindow per screen and holds Escape while they are up, and each
 * FocusWindow lays itself out on its follow timer's tick around the pointer's row. Tests drive a
 * window directly by moving the simulated pointer and calling onTimer, so each layout step is
 * checked without waiting on the timer. Settings handed to a window or to FocusRead take effect
 * only at a later tick. Each test starts from a reset World and freshly loaded settings, and
 * cleanup tears down any band still showing.
 */
#include "focusfixture.h"

#include "focus/focuswindow.h"
#include "platform/qhotkey.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "sysapi/testing/windows_driver.h"

#include <QLabel>
#include <QTest>
#include <QSignalSpy>

using namespace focustest;
namespace hk = sysapi::hotkeys;
using sysapi::testing::hotkeys::Delivered;

namespace {
// Plain Escape with no modifiers, the chord FocusRead is expected to hold while the band is on.
const hk::Chord kEscape{hk::kKeyEscape, 0};

FocusRead* band()
{
    return FocusRead::instance();
}
} // namespace

class TestFocusRead : public QObject {
    Q_OBJECT
    World world;

private slots:
    void init()
    {
        world.setUp();
        // Reloaded for each test so colour, opacity and height changed by an earlier test do not
        // leak into the next.
        band()->loadSettings();
    }
    void cleanup()
    {
        // Destroying the band here also gives Escape back, so a test that fails midway leaves no
        // windows or hotkey behind.
        if (band()->isShowingFocusWindow())
            band()->destroyFocusWindow();
        // Every system call made during the test must have come from the GUI thread.
        QCOMPARE(sysapi::World::instance().offGuiThreadCalls(), 0);
    }

    void layout_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");      // the band's first row
        QTest::addColumn<int>("bottom");   // the row below the band
        // The band is centred on the pointer's row with top = row - height / 2, e.g. 500 - 150 =
        // 350 and bottom 350 + 300 = 650, then cut to the 1080-row screen, so row 100 gives 0..250
        // and row 1079 gives 929..1080.
        QTest::newRow("middle") << 300 << 500 << 350 << 650;
        QTest::newRow("near the top: cut") << 300 << 100 << 0 << 250;
        QTest::newRow("first row") << 300 << 0 << 0 << 150;
        QTest::newRow("last row") << 300 << 1079 << 929 << 1080;
        // 301 / 2 rounds down to 150, so the band still spans 350..650, one row short of the
        // height asked for.
        QTest::newRow("odd height loses a pixel") << 301 << 500 << 350 << 650;
    }
    void layout()
    {
        QFETCH(int, height);
        QFETCH(int, row);
        QFETCH(int, top);
        QFETCH(int, bottom);
        FocusWindow w;
        w.setGeometry(QGuiApplication::screens()[0]->geometry());
        w.setFocusInfo(Qt::black, 50, height);
        // Only the row matters to the layout; the column just keeps the pointer on the screen this
        // window covers.
        sysapi::testing::input::movePointer(QPoint(700, row));
        w.onTimer();
        QVERIFY(w.isVisible());
        QCOMPARE(w.topArea()->geometry(), QRect(0, 0, 1920, top));
        QCOMPARE(w.band()->geometry(), QRect(0, top, 1920, bottom - top));
        QCOMPARE(w.bottomArea()->geometry(), QRect(0, bottom, 1920, 1080 - bottom));
        QVERIFY(w.band()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(w.hint()->text(), QString("press ESC quit"));
        QCOMPARE(w.hint()->parentWidget(), w.topArea());
    }

    void aNewHeightWaitsForTheRowToChange()
    {
        FocusWindow w;
        w.setGeometry(QGuiApplication::screens()[0]->geometry());
        sysapi::testing::input::movePointer(QPoint(10, 500));
        w.onTimer();
        // Set after the first layout, the new height of 100 is not applied while the pointer stays
        // on row 500, so the band keeps its 300 rows.
        w.setFocusInfo(Qt::black, 50, 100);
        w.onTimer();
        QCOMPARE(w.band()->geometry(), QRect(0, 350, 1920, 300));
        // One row down triggers a new layout with the new height: 501 - 50 = 451.
        sysapi::testing::input::movePointer(QPoint(10, 501));
        w.onTimer();
        QCOMPARE(w.band()->geometry(), QRect(0, 451, 1920, 100));
        // Closing forgets the layout: shown again, it lays out on the same row.
        w.close();
        QVERIFY(!w.followTimer()->isActive());
        w.setFocusInfo(Qt::black, 50, 200);
        // The pointer has not moved, yet closing cleared the remembered row, so the new height of
        // 200 is laid out at once: 501 - 100 = 401.
        w.onTimer();
        QCOMPARE(w.band()->geometry(), QRect(0, 401, 1920, 200));
    }

    // Where translucent windows do not blend, every pixel of the band would be drawn opaque: the
    // window is cut down to its hint, hidden while the hint has no room above the band, and
    // whole again once blending returns.
    void withoutBlendingOnlyTheHintShows()
    {
        namespace wdrv = sysapi::testing::windows;
        FocusWindow w;
        w.setGeometry(QGuiApplication::screens()[0]->geometry());
        w.setFocusInfo(Qt::black, 50, 300);
        wdrv::setBlendsTranslucentWindows(false);
        sysapi::testing::input::movePointer(QPoint(700, 500));
        w.onTimer();
        QVERIFY(w.isVisible());
        // The hint's rectangle in window coordinates, the only part the mask should leave.
        const QRect hint(w.hint()->mapTo(&w, QPoint()), w.hint()->size());
        QVERIFY(!hint.isEmpty());
        QVERIFY(w.topArea()->geometry().contains(hint));
        QCOMPARE(w.mask(), QRegion(hint));

        // No room for the hint above the band: nothing to draw.
        sysapi::testing::input::movePointer(QPoint(700, 100));
        // At row 100 the band's top is cut to 0, so the top area where the hint lives has no
        // height.
        w.onTimer();
        QVERIFY(!w.isVisible());
        // Lower again: the hint's place is known before the window shows.
        sysapi::testing::input::movePointer(QPoint(700, 600));
        w.onTimer();
        QVERIFY(w.isVisible());
        // Moving the pointer from row 500 to 600 moves the band, and the hint inside the top area,
        // down by 100 rows.
        QCOMPARE(w.mask(), QRegion(hint.translated(0, 100)));

        wdrv::setBlendsTranslucentWindows(true);
        w.onTimer();
        QVERIFY(w.isVisible());
        // An empty region means no mask, so the whole window shows again.
        QCOMPARE(w.mask(), QRegion());
        wdrv::setBlendsTranslucentWindows(false);
        w.onTimer();
        QCOMPARE(w.mask(), QRegion(hint.translated(0, 100)));
    }

    void colour_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("byte");
        QTest::newRow("0") << 0 << 0;
        // Opacity is a percentage turned into an alpha byte by truncation: 50 * 255 / 100 = 127.5
        // gives 127, 60 gives 153.
        QTest::newRow("50") << 50 << 127;
        QTest::newRow("60") << 60 << 153;
        QTest::newRow("100") << 100 << 255;
    }
    void colour()
    {
        QFETCH(int, alpha);
        QFETCH(int, byte);
        FocusWindow w;
        w.setGeometry(QGuiApplication::screens()[0]->geometry());
        w.setFocusInfo(QColor(10, 20, 30), alpha, 300);
        sysapi::testing::input::movePointer(QPoint(10, 500));
        w.onTimer();
        const QString sheet = QStringLiteral("background-color: rgba(10, 20, 30, %1);").arg(byte);
        QCOMPARE(w.topArea()->styleSheet(), sheet);
        QCOMPARE(w.bottomArea()->styleSheet(), sheet);
        // The band itself stays clear; only the areas above and below are tinted.
        QCOMPARE(w.band()->styleSheet(), QString());

        // Unchanged values set no sheet; a changed colour does.
        w.topArea()->setStyleSheet("/* kept */");
        w.onTimer();
        QCOMPARE(w.topArea()->styleSheet(), QString("/* kept */"));
        w.setFocusInfo(QColor(1, 2, 3), alpha, 300);
        w.onTimer();
        QCOMPARE(w.topArea()->styleSheet(), QStringLiteral("background-color: rgba(1, 2, 3, %1);").arg(byte));
    }

    void onlyTheWindowUnderThePointerShows()
    {
        band()->toggleFocusWindow();
        const QList<FocusWindow*> windows = band()->windows();
        // The test platform offers three screens; one window is made for each, matching its
        // geometry.
        QCOMPARE(windows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(windows[i]->geometry(), QGuiApplication::screens()[i]->geometry());
            QVERIFY(!windows[i]->isVisible());   // until the first tick
            QCOMPARE(windows[i]->windowFlags(),
                     Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                         | Qt::WindowTransparentForInput);
            QCOMPARE(windows[i]->followTimer()->interval(), 30);
            QVERIFY(windows[i]->followTimer()->isActive());
        }
        sysapi::testing::input::movePointer(centreOfScreen(1));
        for (auto* w : windows)
            w->onTimer();
        QCOMPARE(windows[0]->isVisible(), false);
        QCOMPARE(windows[1]->isVisible(), true);
        QCOMPARE(windows[2]->isVisible(), false);
        // A shown window must have no shadow, which would otherwise darken around the band.
        QVERIFY(!sysapi::windows::hasShadow(numberOf(windows[1])));

        sysapi::testing::input::movePointer(QPoint(1919, 0));   // the edge belongs to screen 0
        for (auto* w : windows)
            w->onTimer();
        QCOMPARE(windows[0]->isVisible(), true);
        QCOMPARE(windows[1]->isVisible(), false);

        // The timers do the same by themselves.
        sysapi::testing::input::movePointer(centreOfScreen(2));
        QTRY_VERIFY(windows[2]->isVisible() && !windows[0]->isVisible());
    }

    void changesReachTheWindowsAtTheNextTick()
    {
        band()->toggleFocusWindow();
        FocusWindow* w = band()->windows()[1];
        sysapi::testing::input::movePointer(centreOfScreen(1));
        w->onTimer();
        // These go to FocusRead, which passes them on; the window only lays out again once the
        // pointer row changes.
        band()->onOpacityChangeSlots(60);
        band()->onColorChangeSlots(QColor(255, 0, 0));
        band()->onFocusHeightChangeSlots(100);
        QVERIFY(bandInfo() == (BandInfo{QColor(255, 0, 0), 60, 100}));
        // A one-row move forces a new layout, since a new height alone waits for the row to
        // change.
        sysapi::testing::input::movePointer(centreOfScreen(1) + QPoint(0, 1));
        w->onTimer();
        QCOMPARE(w->topArea()->styleSheet(), QString("background-color: rgba(255, 0, 0, 153);"));
        QCOMPARE(w->band()->height(), 100);
    }

    void escapeIsHeldOnlyWhileTheBandIsOn()
    {
        QVERIFY(!sysapi::testing::hotkeys::isRegistered(kEscape));
        QCOMPARE(sysapi::testing::hotkeys::press(kEscape), Delivered::Nobody);

        // The spies confirm each toggle emits exactly one create and one destroy.
        QSignalSpy created(band(), &FocusRead::focusWindowCreated);
        QSignalSpy destroyed(band(), &FocusRead::focusWindowDestroyed);
        band()->toggleFocusWindow();
        QCOMPARE(created.count(), 1);
        QVERIFY(sysapi::testing::hotkeys::isRegistered(kEscape));
        QPointer<FocusWindow> first = band()->windows()[0];

        // Escape is taken by FocusRead and ends the band, which in turn releases the hotkey.
        QCOMPARE(sysapi::testing::hotkeys::press(kEscape), Delivered::Us);
        QVERIFY(!band()->isShowingFocusWindow());
        QCOMPARE(destroyed.count(), 1);
        QVERIFY(!sysapi::testing::hotkeys::isRegistered(kEscape));
        QTRY_VERIFY(!first);   // closed and deleted
        QCOMPARE(sysapi::testing::hotkeys::press(kEscape), Delivered::Nobody);

        // Held by another application: the band works without it and is switched off otherwise.
        sysapi::testing::hotkeys::holdAsOtherApplication(kEscape);
        // showFocusWindow does not fail when Escape cannot be registered; the band simply runs
        // without it.
        band()->showFocusWindow();
        QVERIFY(band()->isShowingFocusWindow());
        QVERIFY(!band()->escapeHotkey()->isRegistered());
        // showFocusWindow toggles as well: called while the band is on, it turns it off.
        band()->showFocusWindow();   // while on: off
        QVERIFY(!band()->isShowingFocusWindow());
        QVERIFY(sysapi::testing::hotkeys::holdAsOtherApplication(kEscape, false));
    }

    void settingsAreReadAtCreationWithoutTheAlphaByte()
    {
        // Only the lower three bytes are read as the colour; the top byte is ignored, and alpha
        // comes from the separate opacity setting.
        CSetting::GetInstance()->SetFocusRGB(0x80123456u);
        CSetting::GetInstance()->SetFocusAlpha(70);
        CSetting::GetInstance()->SetFocusHeight(120);
        band()->loadSettings();
        QVERIFY(bandInfo() == (BandInfo{QColor(0x12, 0x34, 0x56), 70, 120}));
    }
};

QTEST_MAIN(TestFocusRead)
#include "tst_focusread.moc"
