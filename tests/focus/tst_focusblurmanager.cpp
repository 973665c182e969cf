#include "focusfixture.h"

#include "focus/focusblur.h"
#include "focus/focusblurwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QSignalSpy>
#include <QVariantAnimation>

#include <algorithm>
#include <optional>
#include <utility>

using namespace focustest;
namespace wdrv = sysapi::testing::windows;

namespace {
FocusBlurManager* engine()
{
    return FocusBlurManager::instance();
}

QList<bool> visibility(const QList<FocusBlurWindow*>& set)
{
    QList<bool> out;
    for (auto* w : set)
        out << w->isVisible();
    return out;
}

QList<double> opacities(const QList<FocusBlurWindow*>& set)
{
    QList<double> out;
    for (auto* w : set)
        out << w->immediateOpacity();
    return out;
}

// A window keeps its opacity in 255 steps.
bool fuzzy(double a, double b)
{
    return qAbs(a - b) <= 0.5 / 255 + 1e-9;
}

// What two layers over one another dim.
double together(double a, double b)
{
    return 1.0 - (1.0 - a) * (1.0 - b);
}

// The alpha values one write gave, by window number ("<window> <alpha>, ..." as logged).
QHash<Number, double> alphasOf(const QString& detail)
{
    QHash<Number, double> out;
    for (const QString& v : detail.split(QLatin1String(", ")))
        out.insert(Number(v.section(QLatin1Char(' '), 0, 0).toULongLong()), v.section(QLatin1Char(' '), 1).toDouble());
    return out;
}

// Whether the last alpha values the window server was given name both layers: one call, so a
// compositing manager takes them in one frame.
bool lastAlphasNameBoth(QWidget* a, QWidget* b)
{
    const auto calls = sysapi::World::instance().calls("windows.setAlphaValues");
    if (calls.isEmpty())
        return false;
    const QHash<Number, double> values = alphasOf(calls.last().detail);
    return values.contains(numberOf(a)) && values.contains(numberOf(b));
}

// The values of the first write from call `mark` on that gave one of the layers an alpha value
// above 0; empty when none did.
QHash<Number, double> firstWriteShowing(const QList<Number>& layers, qsizetype mark)
{
    const auto calls = sysapi::World::instance().calls("windows.setAlphaValues");
    for (qsizetype i = mark; i < calls.size(); ++i) {
        const QHash<Number, double> values = alphasOf(calls[i].detail);
        if (std::any_of(layers.cbegin(), layers.cend(), [&](Number n) { return values.value(n) > 0.0; }))
            return values;
    }
    return {};
}

// The paints, maps and unmaps of layers, in order, each with what every watched layer showed then
// (its opacity while mapped, else 0).
class LayerLog : public QObject {
public:
    void watch(FocusBlurWindow* layer)
    {
        m_layers.append(layer);
        m_fullAtWatch.insert(layer, layer->fullOpacity());
        layer->installEventFilter(this);
    }
    // Whether the layer painted a picture at another full opacity while it showed: the window
    // server's alpha value and the picture cannot change together.
    bool pictureChangedWhileShown(const QObject* layer) const
    {
        double last = m_fullAtWatch.value(layer);
        for (const Entry& e : m_entries) {
            if (e.layer != layer || e.type != QEvent::Paint)
                continue;
            if (e.shown.value(layer) > 0.0 && e.full != last)
                return true;
            last = e.full;
        }
        return false;
    }
    // What `other` showed when `layer` first painted at `opacity`; nullopt: no such paint yet.
    std::optional<double> shownAtPaint(const QObject* layer, double opacity, const QObject* other) const
    {
        for (const Entry& e : m_entries)
            if (e.layer == layer && e.type == QEvent::Paint && fuzzy(e.shown.value(layer), opacity))
                return e.shown.value(other);
        return std::nullopt;
    }
    // What `other` showed when `layer` was first hidden; nullopt: not hidden yet.
    std::optional<double> shownAtHide(const QObject* layer, const QObject* other) const
    {
        for (const Entry& e : m_entries)
            if (e.layer == layer && e.type == QEvent::Hide)
                return e.shown.value(other);
        return std::nullopt;
    }
    bool hid(const QObject* layer) const { return had(layer, QEvent::Hide); }
    bool mapped(const QObject* layer) const { return had(layer, QEvent::Show); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint && event->type() != QEvent::Hide && event->type() != QEvent::Show)
            return false;
        Entry e{watched, event->type(), {}, static_cast<FocusBlurWindow*>(watched)->fullOpacity()};
        for (const QPointer<FocusBlurWindow>& l : std::as_const(m_layers))
            if (l)
                e.shown.insert(l.data(), l->isVisible() ? l->immediateOpacity() : 0.0);
        m_entries.append(e);
        return false;
    }

private:
    bool had(const QObject* layer, QEvent::Type type) const
    {
        return std::any_of(m_entries.cbegin(), m_entries.cend(),
                           [&](const Entry& e) { return e.layer == layer && e.type == type; });
    }

    struct Entry {
        const QObject* layer;
        QEvent::Type type;
        QHash<const QObject*, double> shown;
        double full;   // the layer's full opacity as it painted
    };
    QList<QPointer<FocusBlurWindow>> m_layers;
    QHash<const QObject*, double> m_fullAtWatch;
    QList<Entry> m_entries;
};
} // namespace

class TestFocusBlurManager : public QObject {
    Q_OBJECT
    World world;
    std::unique_ptr<FocusBlur> facade;

    // Switches the spotlight on and moves the layer (A, at 0.6) below the browser at once; B, at
    // 0, comes in with the next fade. The log watches both.
    std::pair<FocusBlurWindow*, FocusBlurWindow*> layerMovedToTheBrowser(LayerLog& log)
    {
        const bool fades = engine()->isAnimationEnabled();
        engine()->setAnimationEnabled(false);
        facade->setEnabled(true);
        engine()->frontWindowChanged(Platform::WindowHandle(world.editorWindow),
                                     Platform::WindowHandle(world.browserWindow));
        engine()->setAnimationEnabled(fades);
        (void)QTest::qWaitFor([] { return engine()->currentPhase() == FocusBlurManager::Phase::Idle; });
        passReanchorDelay();
        FocusBlurWindow* a = engine()->setA()[1];
        FocusBlurWindow* b = engine()->setB()[1];
        log.watch(a);
        log.watch(b);
        return {a, b};
    }

private slots:
    void init()
    {
        world.setUp();
        facade = std::make_unique<FocusBlur>();
    }
    void cleanup()
    {
        facade.reset();
        engine()->setAnimationEnabled(false);
        engine()->setAnimationDuration(0.2);
        engine()->setOpacity(0.6f);
        engine()->setColor(Qt::black);
        engine()->setEnabled(false);
        QCOMPARE(sysapi::World::instance().offGuiThreadCalls(), 0);
    }

    void switchOnCoversTheScreenUnderThePointerBelowTheFrontWindow()
    {
        facade->setEnabled(true);
        QCOMPARE(engine()->setA().size(), 3);
        QCOMPARE(engine()->setB().size(), 3);
        QCOMPARE(visibility(engine()->setA()), (QList<bool>{false, true, false}));
        QCOMPARE(visibility(engine()->setB()), (QList<bool>{false, false, false}));
        FocusBlurWindow* shown = engine()->setA()[1];
        // Mapped clear, it takes the opacity once its picture is at the window server.
        QCOMPARE(shown->immediateOpacity(), 0.0);
        QTRY_VERIFY(shown->isPresented() && fuzzy(shown->immediateOpacity(), 0.6));
        QCOMPARE(opacities(engine()->setB()), (QList<double>{0, 0, 0}));
        QVERIFY(directlyBelow(shown, world.editorWindow));
        QCOMPARE(sysapi::windows::level(numberOf(shown)), sysapi::windows::kNormalLevel);
        QCOMPARE(shown->coveredScreen(), QGuiApplication::screens()[1]);
        QCOMPARE(shown->geometry(), QGuiApplication::screens()[1]->geometry());
        QVERIFY(shown->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(shown->windowFlags().testFlag(Qt::WindowTransparentForInput));
        QCOMPARE(shown->windowTitle(), QString("Soflumina Overlay"));

        // Nothing of ours became key or came to the front.
        QCOMPARE(sysapi::windows::keyWindow(), Number(0));
        QVERIFY(!sysapi::apps::isOwnActive());
        QCOMPARE(sysapi::apps::frontmost()->pid, kEditor);

        // Every screen with the option off.
        CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(false);
        engine()->refreshScreens();
        QCOMPARE(visibility(engine()->setA()), (QList<bool>{true, true, true}));
        // Each went directly below the editor in turn.
        const qsizetype front = orderIndex(world.editorWindow);
        QCOMPARE(orderIndex(numberOf(engine()->setA()[2])), front + 1);
        QCOMPARE(orderIndex(numberOf(engine()->setA()[1])), front + 2);
        QCOMPARE(orderIndex(numberOf(engine()->setA()[0])), front + 3);
        QTRY_VERIFY(fuzzy(engine()->setA()[0]->immediateOpacity(), 0.6));
        QCOMPARE(visibility(engine()->setB()), (QList<bool>{false, false, false}));
    }

    void monitorIndex_data()
    {
        QTest::addColumn<QList<int>>("list");   // indices into the real screens
        QTest::addColumn<int>("atPointer");      // -1: on no screen
        QTest::addColumn<int>("primary");        // -1: none
        QTest::addColumn<int>("expected");
        QTest::newRow("under the pointer") << QList<int>{0, 1, 2} << 2 << 0 << 2;
        QTest::newRow("outside: the primary") << QList<int>{1, 2, 0} << -1 << 0 << 2;
        QTest::newRow("outside, primary not listed") << QList<int>{1, 2} << -1 << 0 << 0;
        QTest::newRow("no screens") << QList<int>{} << -1 << -1 << -1;
    }
    void monitorIndex()
    {
        QFETCH(QList<int>, list);
        QFETCH(int, atPointer);
        QFETCH(int, primary);
        QFETCH(int, expected);
        const auto all = QGuiApplication::screens();
        QList<QScreen*> screens;
        for (int i : list)
            screens << all[i];
        QCOMPARE(FocusBlurManager::monitorIndexOf(screens, atPointer < 0 ? nullptr : all[atPointer],
                                                  primary < 0 ? nullptr : all[primary]),
                 expected);
    }

    void aPointerOutsideEveryScreenUsesThePrimary()
    {
        sysapi::testing::input::movePointer(QPoint(-5000, -5000));
        facade->setEnabled(true);
        QCOMPARE(visibility(engine()->setA()), (QList<bool>{true, false, false}));
    }

    void noFrontWindowOrFailedReorderingHidesAtZero()
    {
        sysapi::testing::apps::setFrontmost(std::nullopt);   // and no window of ours is key or main
        facade->setEnabled(true);
        QCOMPARE(engine()->setA().size(), 3);
        QCOMPARE(visibility(engine()->setA()), (QList<bool>{false, false, false}));
        QCOMPARE(opacities(engine()->setA()), (QList<double>{0, 0, 0}));

        // A front window again, but the window server has lost our overlays' records: the
        // reordering fails and the overlay stays hidden at 0.
        sysapi::testing::apps::setFrontmost(kEditor);
        engine()->setEnabled(true);
        QVERIFY(engine()->setA()[1]->isVisible());
        sysapi::World::instance().reset();
        engine()->setEnabled(true);
        QCOMPARE(visibility(engine()->setA()), (QList<bool>{false, false, false}));
        QCOMPARE(engine()->setA()[1]->immediateOpacity(), 0.0);
    }

    void aPointerMoveDoesNotMoveTheSpotlight()
    {
        facade->setEnabled(true);
        sysapi::testing::input::movePointer(centreOfScreen(0));
        QTest::qWait(0);
        QCOMPARE(visibility(engine()->setA()), (QList<bool>{false, true, false}));
    }

    void transitions_data()
    {
        QTest::addColumn<bool>("animate");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("fades");
        QTest::newRow("animation off") << false << 0.3 << false;
        QTest::newRow("animation on, 0 ms") << true << 0.0 << false;
        QTest::newRow("animation on, below 1 ms") << true << 0.0009 << false;
        QTest::newRow("animation on") << true << 10.0 << true;
    }
    void transitions()
    {
        QFETCH(bool, animate);
        QFETCH(double, seconds);
        QFETCH(bool, fades);
        facade->setEnabled(true);
        engine()->setAnimationEnabled(animate);
        engine()->setAnimationDuration(seconds);
        const QList<FocusBlurWindow*> a = engine()->setA();
        const QList<FocusBlurWindow*> b = engine()->setB();
        LayerLog log;
        log.watch(a[1]);
        log.watch(b[1]);
        QTRY_VERIFY(fuzzy(a[1]->immediateOpacity(), 0.6));

        // The first change after switching on is like any other: at once, or as a cross-fade.
        World::activate(kBrowser);
        QCOMPARE(engine()->isFading(), fades);
        if (!fades) {
            // At once: the layer that shows moves below the browser as it is, with no unmap, no
            // map and no second layer; B stays at 0 and comes in with a fade.
            QCOMPARE(engine()->frontSetIndex(), 0);
            QVERIFY(directlyBelow(a[1], world.browserWindow));
            QVERIFY(fuzzy(a[1]->immediateOpacity(), 0.6));
            QVERIFY(a[1]->isVisible());
            QCOMPARE(b[1]->immediateOpacity(), 0.0);
            World::activate(kEditor);
            QVERIFY(directlyBelow(a[1], world.editorWindow));
            QCOMPARE(engine()->frontSetIndex(), 0);
            passReanchorDelay();
            QVERIFY(directlyBelow(a[1], world.editorWindow));
            QVERIFY(!log.hid(a[1]));
            QVERIFY(!log.shownAtPaint(b[1], 0.6, a[1]).has_value());
            QCOMPARE(visibility(b), (QList<bool>{false, false, false}));
            // The set at 0 is the one a fade brings in.
            engine()->setAnimationEnabled(true);
            engine()->setAnimationDuration(10.0);
            World::activate(kBrowser);
            QVERIFY(engine()->isFading());
            QVERIFY(directlyBelow(b[1], world.browserWindow));
            QVERIFY(b[1]->isVisible());
            return;
        }
        QCOMPARE(engine()->frontSetIndex(), 1);
        // Incoming B goes below the browser, mapped at 0; the fade starts only once its picture
        // is at the window server, so until then A covers the area alone.
        QVERIFY(directlyBelow(b[1], world.browserWindow));
        QVERIFY(b[1]->isVisible());
        if (!b[1]->isPresented()) {
            QVERIFY(!engine()->runningAnimation());
            QCOMPARE(b[1]->immediateOpacity(), 0.0);
            QVERIFY(fuzzy(a[1]->immediateOpacity(), 0.6));
        }
        // The handover waits a second at most: on a busy machine the fade may start before B's
        // picture is there, and the values below count from then.
        QTRY_VERIFY(engine()->runningAnimation() && b[1]->isPresented());
        QVariantAnimation* fade = engine()->runningAnimation();
        fade->pause();
        // Partner = (0.6 - v) / (1 - v), given with B's value in one call; no layer paints again.
        const int d = 10000;
        fade->setCurrentTime(0);
        QCOMPARE(b[1]->immediateOpacity(), 0.0);
        QVERIFY(fuzzy(a[1]->immediateOpacity(), 0.6));
        fade->setCurrentTime(d / 2);
        QVERIFY(fuzzy(b[1]->immediateOpacity(), 0.3));
        QVERIFY(fuzzy(a[1]->immediateOpacity(), 0.428571));
        QVERIFY(lastAlphasNameBoth(a[1], b[1]));
        QVERIFY(fuzzy(sysapi::windows::alphaValue(numberOf(b[1])), 0.5));
        QVERIFY(fuzzy(sysapi::windows::alphaValue(numberOf(a[1])), 0.428571 / 0.6));
        fade->setCurrentTime(d);
        QVERIFY(fuzzy(b[1]->immediateOpacity(), 0.6));
        QCOMPARE(a[1]->immediateOpacity(), 0.0);
        QVERIFY(lastAlphasNameBoth(a[1], b[1]));
        QVERIFY(b[1]->isPresented() && a[1]->isPresented());   // nothing to paint again
        QTRY_VERIFY(!engine()->runningAnimation());   // a finished fade deletes itself
        QVERIFY(!engine()->isFading());
        QCOMPARE(engine()->currentPhase(), FocusBlurManager::Phase::Idle);
        QTRY_VERIFY(directlyBelow(b[1], world.browserWindow));
        QTRY_VERIFY(directlyBelow(a[1], world.editorWindow));
    }

    // While a fade runs, a layer mapped again (the window server stopped and started blending)
    // shows nothing until it has painted: its partner keeps the area behind both at the target
    // by itself until then.
    void thePartnerCoversUntilTheIncomingLayerShows()
    {
        engine()->setAnimationEnabled(true);
        engine()->setAnimationDuration(10.0);
        LayerLog log;
        const auto [a, b] = layerMovedToTheBrowser(log);
        engine()->frontWindowChanged(Platform::WindowHandle(world.browserWindow),
                                     Platform::WindowHandle(world.editorWindow));
        // On a busy machine the fade may start on the handover's longest wait, before B's
        // picture is there (the partner then covers alone): from B presented on it counts.
        QTRY_VERIFY(engine()->runningAnimation() && b->isPresented());
        QVariantAnimation* fade = engine()->runningAnimation();
        fade->pause();
        fade->setCurrentTime(2500);
        const double partner = a->immediateOpacity();
        QVERIFY(partner < 0.6);
        wdrv::setBlendsTranslucentWindows(false);
        wdrv::setBlendsTranslucentWindows(true);
        QVERIFY(b->isVisible() && !b->isPresented());
        fade->setCurrentTime(7500);
        QVERIFY(b->immediateOpacity() > 0.5);
        QCOMPARE(a->immediateOpacity(), partner);
        QTRY_VERIFY(b->isPresented());
        fade->setCurrentTime(8000);
        QVERIFY(fuzzy(together(a->immediateOpacity(), b->immediateOpacity()), 0.6));
        QVERIFY(a->immediateOpacity() < partner);
    }

    // A change during a fade lands nothing: the incoming layer moves below the newer window as it
    // shows and the fade carries on from there, both layers together keeping what lies behind
    // them at the target; the outgoing one stays where it is. With the option turned off
    // meanwhile both take their end values in one go.
    void aChangeDuringAFadeCarriesOnFromWhatShows_data()
    {
        QTest::addColumn<bool>("started");   // the first fade ran halfway before the change
        QTest::addColumn<bool>("fadeOn");    // the cross-fade still on at the change
        QTest::newRow("mid-fade") << true << true;
        QTest::newRow("before the incoming layer showed") << false << true;
        QTest::newRow("mid-fade, the option turned off") << true << false;
    }
    void aChangeDuringAFadeCarriesOnFromWhatShows()
    {
        QFETCH(bool, started);
        QFETCH(bool, fadeOn);
        engine()->setAnimationEnabled(true);
        engine()->setAnimationDuration(10.0);
        LayerLog log;
        const auto [a, b] = layerMovedToTheBrowser(log);
        const Platform::WindowHandle editor(world.editorWindow), browser(world.browserWindow);
        engine()->frontWindowChanged(browser, editor);   // B comes in below the editor
        QPointer<QVariantAnimation> first;
        if (started) {
            // Halfway with B's picture there, however late the fade started.
            QTRY_VERIFY(engine()->runningAnimation() && b->isPresented());
            first = engine()->runningAnimation();
            first->pause();
            first->setCurrentTime(5000);
            QVERIFY(fuzzy(b->immediateOpacity(), 0.3));
            QVERIFY(fuzzy(a->immediateOpacity(), 0.428571));
        }
        const double bBefore = b->immediateOpacity();
        const double aBefore = a->immediateOpacity();

        engine()->setAnimationEnabled(fadeOn);
        engine()->frontWindowChanged(editor, browser);
        QVERIFY(directlyBelow(b, world.browserWindow));
        const qsizetype mark = sysapi::World::instance().calls().size();
        if (!fadeOn) {
            QVERIFY(!engine()->isFading());
            QVERIFY(fuzzy(b->immediateOpacity(), 0.6));
            QCOMPARE(a->immediateOpacity(), 0.0);
            QVERIFY(lastAlphasNameBoth(a, b));
            QVERIFY(!log.hid(b));
            return;
        }
        // Nothing jumps: both keep what they showed.
        QVERIFY(engine()->isFading());
        QCOMPARE(b->immediateOpacity(), bBefore);
        QCOMPARE(a->immediateOpacity(), aBefore);
        QTRY_VERIFY(engine()->runningAnimation() && engine()->runningAnimation() != first.data());
        QTRY_VERIFY(!first);   // the first fade is gone
        QVariantAnimation* fade = engine()->runningAnimation();
        fade->pause();
        for (int t : {0, 2500, 5000, 9000, 10000}) {
            fade->setCurrentTime(t);
            QVERIFY2(fuzzy(together(a->immediateOpacity(), b->immediateOpacity()), 0.6),
                     qPrintable(QStringLiteral("at %1 ms: %2 and %3").arg(t).arg(a->immediateOpacity()).arg(
                         b->immediateOpacity())));
            QVERIFY(b->immediateOpacity() >= bBefore);
        }
        QVERIFY(fuzzy(b->immediateOpacity(), 0.6));
        QCOMPARE(a->immediateOpacity(), 0.0);
        QVERIFY(lastAlphasNameBoth(a, b));
        QVERIFY(!log.hid(b));
        // A re-anchoring due from the first change never takes B back below the editor, even
        // when the second came before it ran.
        passReanchorDelay();
        const auto calls = sysapi::World::instance().calls();
        for (qsizetype i = mark; i < calls.size(); ++i)
            QVERIFY2(calls[i].call != "windows.orderWindow"
                         || !calls[i].detail.startsWith(QString::number(numberOf(b)) + QLatin1Char(' '))
                         || calls[i].detail.endsWith(QString::number(world.browserWindow)),
                     qPrintable(calls[i].detail));
        QVERIFY(directlyBelow(b, world.browserWindow));
    }

    // What covers the screen goes, or lowers its opacity, only once the layer taking over has
    // painted: under a compositing manager an unmap or a lower opacity shows at its next frame,
    // a layer just mapped only once it has painted. The layer taking over is mapped clear and
    // paints while the cover shows as it did. A set built anew then takes its opacity in the
    // write that clears the layers it replaces, which go only after, so no frame shows both;
    // also when the front window changes meanwhile with the cross-fade on: the new set moves
    // below it rather than fade in over nothing while the old one still shows.
    void theCoverGoesOnlyOnceTheLayerTakingOverHasPainted_data()
    {
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<bool>("fades");
        QTest::newRow("screens rebuilt") << true << false;
        QTest::newRow("screens rebuilt, then a new front window with the cross-fade on") << true << true;
        QTest::newRow("cross-fade") << false << true;
    }
    void theCoverGoesOnlyOnceTheLayerTakingOverHasPainted()
    {
        QFETCH(bool, rebuilt);
        QFETCH(bool, fades);
        engine()->setAnimationEnabled(fades);
        engine()->setAnimationDuration(10.0);
        LayerLog log;
        const auto [a, b] = layerMovedToTheBrowser(log);
        const Number cover = numberOf(a);   // a replaced layer is deleted
        const qsizetype mark = sysapi::World::instance().calls("windows.setAlphaValues").size();
        FocusBlurWindow* arriving = b;
        const Platform::WindowHandle editor(world.editorWindow), browser(world.browserWindow);
        if (rebuilt) {
            engine()->refreshScreens();
            arriving = engine()->setA()[1];
            log.watch(arriving);
        }
        if (fades)
            engine()->frontWindowChanged(browser, editor);
        QVERIFY(arriving->isVisible());
        QTRY_VERIFY(log.shownAtPaint(arriving, 0.0, a).has_value());
        QVERIFY(fuzzy(*log.shownAtPaint(arriving, 0.0, a), 0.6));
        if (!rebuilt) {
            QTRY_VERIFY(a->immediateOpacity() < 0.6);
            return;
        }
        QList<Number> built;
        for (FocusBlurWindow* w : engine()->setA() + engine()->setB())
            built << numberOf(w);
        QTRY_VERIFY(log.hid(a));
        QVERIFY(arriving->isVisible() && fuzzy(arriving->immediateOpacity(), 0.6));
        const QHash<Number, double> write = firstWriteShowing(built, mark);
        QVERIFY2(write.value(cover, -1.0) == 0.0, "the write showing the new set leaves the old one as it was");
        QVERIFY(fuzzy(*log.shownAtHide(a, arriving), 0.6));
        if (fades)
            QTRY_VERIFY(directlyBelow(arriving, world.editorWindow));
    }

    // Another change right after a switch: the front window changes back, and the layer comes
    // back without ever leaving the screen; or the spotlight goes off, and every layer goes at
    // once, for good.
    void anotherChangeBeforeTheSwitchShowed_data()
    {
        QTest::addColumn<bool>("off");
        QTest::newRow("switch back") << false;
        QTest::newRow("switched off") << true;
    }
    void anotherChangeBeforeTheSwitchShowed()
    {
        QFETCH(bool, off);
        LayerLog log;
        const auto [a, b] = layerMovedToTheBrowser(log);
        const Platform::WindowHandle editor(world.editorWindow), browser(world.browserWindow);
        engine()->frontWindowChanged(browser, editor);
        if (off) {
            facade->setEnabled(false);
            QVERIFY(!a->isVisible() && !b->isVisible());
            passReanchorDelay();
            QVERIFY(!log.shownAtPaint(b, 0.6, a).has_value());   // nothing painted after
            for (QWidget* w : QApplication::topLevelWidgets())
                QVERIFY(!qobject_cast<FocusBlurWindow*>(w) || !w->isVisible());
            return;
        }
        engine()->frontWindowChanged(editor, browser);
        QTRY_VERIFY(!b->isVisible());
        QVERIFY(!log.hid(a));
        QVERIFY(a->isVisible());
        QVERIFY(fuzzy(a->immediateOpacity(), 0.6));
        QTRY_VERIFY(directlyBelow(a, world.browserWindow));
    }

    void theSameWindowTwiceDoesNothing()
    {
        facade->setEnabled(true);
        const qsizetype before = sysapi::World::instance().calls("windows.orderWindow").size();
        // The editor's own focus notification reports the same window as before and now.
        QSignalSpy reports(monitor(), &AppActivationMonitor::appActivated);
        sysapi::testing::ax::postNotification(kEditor, sysapi::ax::kFocusedWindowChanged);
        QTRY_COMPARE(reports.count(), 1);
        QCOMPARE(engine()->frontSetIndex(), 0);
        passReanchorDelay();
        QCOMPARE(sysapi::World::instance().calls("windows.orderWindow").size(), before);
    }

    void offOrRebuiltBeforeTheReanchoring_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("switched off") << "off";
        QTest::newRow("screens changed") << "screens";
        QTest::newRow("overlay deleted") << "deleted";
    }
    void offOrRebuiltBeforeTheReanchoring()
    {
        QFETCH(QString, change);
        facade->setEnabled(true);
        const QList<FocusBlurWindow*> old = engine()->setA() + engine()->setB();
        World::activate(kBrowser);   // two re-anchorings pending
        if (change == "off") {
            facade->setEnabled(false);
            QVERIFY(engine()->setA().isEmpty() && engine()->setB().isEmpty());
        } else if (change == "screens") {
            facade->onScreenChanged(nullptr);
            QCOMPARE(engine()->setA().size(), 3);
            for (auto* w : engine()->setA())
                QVERIFY(!old.contains(w));
        } else {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete engine()->setA()[1];   // gone before its timer; the other one is still due
        }
        const auto mark = sysapi::World::instance().calls().size();
        passReanchorDelay();
        QStringList ordered;
        const auto calls = sysapi::World::instance().calls();
        for (qsizetype i = mark; i < calls.size(); ++i)
            if (calls[i].call == "windows.orderWindow")
                ordered << calls[i].detail;
        if (change == "deleted") {
            // Only B, below the editor.
            QCOMPARE(ordered.size(), 1);
            QVERIFY(ordered[0].endsWith(QString::number(world.editorWindow)));
            QCOMPARE(engine()->setA()[1], nullptr);
            facade->setOpacity(40);   // no call on the deleted window
            facade->setColor(Qt::red);
        } else {
            QVERIFY2(ordered.isEmpty(), qPrintable(ordered.join(", ")));
        }
    }

    // A new opacity never repaints a layer that shows: the set at 0 is painted at it unseen,
    // placed right below the front window, and the two trade places in one write once its
    // picture is at the window server. Down and up alike.
    void anOpacityChangeHandsOverToTheOtherSetPaintedAtIt_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("down") << 30;
        QTest::newRow("up") << 80;
    }
    void anOpacityChangeHandsOverToTheOtherSetPaintedAtIt()
    {
        QFETCH(int, percent);
        const double to = percent / 100.0;
        LayerLog log;
        const auto [a, b] = layerMovedToTheBrowser(log);
        facade->setOpacity(percent);
        // Until B's picture is there A shows as it did, and B nothing.
        QVERIFY(fuzzy(a->immediateOpacity(), 0.6));
        QCOMPARE(b->immediateOpacity(), 0.0);
        QVERIFY(directlyBelow(b, world.browserWindow));
        QTRY_COMPARE(engine()->frontSetIndex(), 1);
        QVERIFY(b->isPresented());
        QVERIFY(fuzzy(b->fullOpacity(), to));
        QVERIFY(fuzzy(b->immediateOpacity(), to));
        QCOMPARE(sysapi::windows::alphaValue(numberOf(b)), 1.0);
        QCOMPARE(a->immediateOpacity(), 0.0);
        QVERIFY(lastAlphasNameBoth(a, b));
        QVERIFY(!log.pictureChangedWhileShown(a));
        QVERIFY(!log.pictureChangedWhileShown(b));
        QVERIFY(directlyBelow(b, world.browserWindow));
        QCOMPARE(engine()->currentPhase(), FocusBlurManager::Phase::Idle);
        // A, clear, takes the new opacity unseen, for the next change.
        QTRY_VERIFY(fuzzy(a->fullOpacity(), to));

        // The next transition moves B at the new opacity, and a fade brings A in at it.
        const Platform::WindowHandle editor(world.editorWindow), browser(world.browserWindow);
        engine()->frontWindowChanged(browser, editor);
        QVERIFY(fuzzy(b->immediateOpacity(), to));
        QVERIFY(directlyBelow(b, world.editorWindow));
        engine()->setAnimationEnabled(true);
        engine()->setAnimationDuration(0.001);
        engine()->frontWindowChanged(editor, browser);
        QTRY_VERIFY(fuzzy(a->immediateOpacity(), to));
        QTRY_COMPARE(b->immediateOpacity(), 0.0);
        QVERIFY(!log.pictureChangedWhileShown(a));
        QVERIFY(!log.pictureChangedWhileShown(b));
    }

    // A new opacity during a fade carries the fade on from what shows towards what the pictures
    // reach, every step keeping what lies behind both layers between the two opacities; the
    // pictures follow once it is done, with no layer repainted while it shows.
    void anOpacityChangeDuringAFadeCarriesItOn_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("down") << 20;
        QTest::newRow("up") << 80;
    }
    void anOpacityChangeDuringAFadeCarriesItOn()
    {
        QFETCH(int, percent);
        const double to = percent / 100.0;
        engine()->setAnimationEnabled(true);
        engine()->setAnimationDuration(10.0);
        LayerLog log;
        const auto [a, b] = layerMovedToTheBrowser(log);
        engine()->frontWindowChanged(Platform::WindowHandle(world.browserWindow),
                                     Platform::WindowHandle(world.editorWindow));   // B fades in below the editor
        QTRY_VERIFY(engine()->runningAnimation());
        QPointer<QVariantAnimation> first = engine()->runningAnimation();
        first->pause();
        first->setCurrentTime(5000);
        const double bBefore = b->immediateOpacity();
        facade->setOpacity(percent);
        QVERIFY(engine()->isFading());
        QTRY_VERIFY(engine()->runningAnimation() && engine()->runningAnimation() != first.data());
        QTRY_VERIFY(!first);
        QVariantAnimation* fade = engine()->runningAnimation();
        fade->pause();
        double bLast = bBefore;
        for (int t : {0, 2500, 5000, 9000, 10000}) {
            fade->setCurrentTime(t);
            const double behind = together(a->immediateOpacity(), b->immediateOpacity());
            QVERIFY2(behind >= qMin(0.6, to) - 0.01 && behind <= qMax(0.6, to) + 0.01,
                     qPrintable(QStringLiteral("at %1 ms: %2 and %3").arg(t).arg(a->immediateOpacity()).arg(
                         b->immediateOpacity())));
            QVERIFY(to > 0.6 ? b->immediateOpacity() >= bLast - 1e-9 : true);
            bLast = b->immediateOpacity();
        }
        QVERIFY(fuzzy(b->immediateOpacity(), qMin(0.6, to)));
        QCOMPARE(a->immediateOpacity(), 0.0);
        // Then A, painted at the new opacity, takes B's place.
        QTRY_COMPARE(engine()->frontSetIndex(), 0);
        QTRY_COMPARE(engine()->currentPhase(), FocusBlurManager::Phase::Idle);
        QVERIFY(fuzzy(a->immediateOpacity(), to));
        QCOMPARE(b->immediateOpacity(), 0.0);
        // Below the editor, with at most B, clear, between them.
        passReanchorDelay();
        const qsizetype editorAt = orderIndex(world.editorWindow);
        QVERIFY(orderIndex(numberOf(a)) == editorAt + 1
                || (orderIndex(numberOf(b)) == editorAt + 1 && orderIndex(numberOf(a)) == editorAt + 2));
        QVERIFY(!log.pictureChangedWhileShown(a));
        QVERIFY(!log.pictureChangedWhileShown(b));
    }

    // Steps that come faster than a trade of sets (a drag): the one awaiting its picture is
    // painted again at the newest opacity and lands in one trade, never showing the first.
    void quickStepsLandInOneTrade_data()
    {
        QTest::addColumn<QList<int>>("percents");
        QTest::newRow("down, down") << QList<int>{50, 30};
        QTest::newRow("up, up") << QList<int>{70, 80};
        QTest::newRow("up, down, up") << QList<int>{80, 40, 70};
    }
    void quickStepsLandInOneTrade()
    {
        QFETCH(QList<int>, percents);
        LayerLog log;
        const auto [a, b] = layerMovedToTheBrowser(log);
        const qsizetype mark = sysapi::World::instance().calls("windows.setAlphaValues").size();
        for (int percent : std::as_const(percents))
            facade->setOpacity(percent);   // in one pass: before any picture is at the window server
        QTRY_COMPARE(engine()->currentPhase(), FocusBlurManager::Phase::Idle);
        QCOMPARE(engine()->frontSetIndex(), 1);
        QVERIFY(fuzzy(b->immediateOpacity(), percents.last() / 100.0));
        QCOMPARE(a->immediateOpacity(), 0.0);
        // One write gave a layer a value above 0: the trade's.
        const auto calls = sysapi::World::instance().calls("windows.setAlphaValues");
        const auto givesAValue = [](const QString& detail) {
            const QList<double> values = alphasOf(detail).values();
            return std::any_of(values.cbegin(), values.cend(), [](double v) { return v > 0.0; });
        };
        QStringList shown;
        for (qsizetype i = mark; i < calls.size(); ++i)
            if (givesAValue(calls[i].detail))
                shown << calls[i].detail;
        QVERIFY2(shown.size() == 1, qPrintable(shown.join(QLatin1String(" | "))));
        QVERIFY(!log.pictureChangedWhileShown(a));
        QVERIFY(!log.pictureChangedWhileShown(b));
    }

    // A step up while a fade waits for its incoming layer's picture: that layer is painted at the
    // new opacity and the fade brings it there, with no trade after.
    void aStepDuringAFadeBeforeTheIncomingLayerShowedLandsInOneMove_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("up") << 80;
        QTest::newRow("down") << 40;
    }
    void aStepDuringAFadeBeforeTheIncomingLayerShowedLandsInOneMove()
    {
        QFETCH(int, percent);
        engine()->setAnimationEnabled(true);
        engine()->setAnimationDuration(0.05);
        LayerLog log;
        const auto [a, b] = layerMovedToTheBrowser(log);
        engine()->frontWindowChanged(Platform::WindowHandle(world.browserWindow),
                                     Platform::WindowHandle(world.editorWindow));
        QVERIFY(engine()->isFading() && !engine()->runningAnimation());
        facade->setOpacity(percent);
        QCOMPARE(engine()->frontSetIndex(), 1);
        QTRY_COMPARE(engine()->currentPhase(), FocusBlurManager::Phase::Idle);
        QCOMPARE(engine()->frontSetIndex(), 1);   // no trade followed
        QVERIFY(fuzzy(b->fullOpacity(), percent / 100.0));
        QVERIFY(fuzzy(b->immediateOpacity(), percent / 100.0));
        QCOMPARE(a->immediateOpacity(), 0.0);
        QVERIFY(!log.pictureChangedWhileShown(a));
        QVERIFY(!log.pictureChangedWhileShown(b));
    }

    // With "current monitor" on, an opacity change keeps to the monitor the layer is on, wherever
    // the pointer has gone since.
    // No layer of another screen is ever mapped for it: while a fade waits for its picture, or
    // during a running fade (of a second, as a user may set).
    void anOpacityChangeKeepsToTheMonitorInUse_data()
    {
        QTest::addColumn<bool>("fade");
        QTest::addColumn<bool>("running");
        QTest::newRow("idle") << false << false;
        QTest::newRow("during a fade") << true << false;
        QTest::newRow("during a running fade") << true << true;
    }
    void anOpacityChangeKeepsToTheMonitorInUse()
    {
        QFETCH(bool, fade);
        QFETCH(bool, running);
        engine()->setAnimationEnabled(fade);
        engine()->setAnimationDuration(running ? 1.0 : 0.05);
        LayerLog log;
        layerMovedToTheBrowser(log);   // on screen 1, under the pointer
        QList<FocusBlurWindow*> elsewhere;   // the layers of the other screens
        for (FocusBlurWindow* w : engine()->setA() + engine()->setB())
            if (w->coveredScreen() != QGuiApplication::screens()[1])
                elsewhere << w;
        for (FocusBlurWindow* w : elsewhere)
            log.watch(w);
        if (fade)
            engine()->frontWindowChanged(Platform::WindowHandle(world.browserWindow),
                                         Platform::WindowHandle(world.editorWindow));
        if (running) {
            // Held halfway; the fade carried on from there is a short one.
            QTRY_VERIFY(engine()->runningAnimation());
            engine()->runningAnimation()->pause();
            engine()->runningAnimation()->setCurrentTime(500);
            engine()->setAnimationDuration(0.05);
        }
        sysapi::testing::input::movePointer(centreOfScreen(0));
        facade->setOpacity(30);
        QTRY_COMPARE(engine()->currentPhase(), FocusBlurManager::Phase::Idle);
        passReanchorDelay();
        const QList<FocusBlurWindow*> shown = engine()->frontSetIndex() == 0 ? engine()->setA() : engine()->setB();
        QVERIFY(shown[1]->isVisible());
        QVERIFY(fuzzy(shown[1]->immediateOpacity(), 0.3));
        for (FocusBlurWindow* w : elsewhere)
            QVERIFY2(!w->isVisible() && !log.mapped(w),
                     qPrintable(QStringLiteral("a layer of screen %1 mapped")
                                    .arg(QGuiApplication::screens().indexOf(w->coveredScreen()))));
    }

    // A layer that went clear while mapped keeps its picture until a compositing manager has
    // surely taken the clear in: a new picture drawn at once would show at the old alpha value.
    // One never shown takes it as soon as it paints.
    void aLayerGoneClearKeepsItsPictureAMoment_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("gone clear") << true;
        QTest::newRow("never shown") << false;
    }
    void aLayerGoneClearKeepsItsPictureAMoment()
    {
        QFETCH(bool, shown);
        FocusBlurWindow w(QGuiApplication::screens()[0]);
        w.setFullOpacity(0.6);
        w.showMapped();
        if (shown) {
            w.setImmediateOpacity(0.6);
            QTRY_VERIFY(w.isPresented());
            w.setImmediateOpacity(0.0);
        }
        QTRY_VERIFY(w.isPresented());
        // A moment a compositing manager takes at most on a quiet machine, from the clear on.
        bool momentPassed = false;
        QTimer::singleShot(100, [&momentPassed] { momentPassed = true; });
        LayerLog log;
        log.watch(&w);
        w.setFullOpacity(0.3);
        QVERIFY(!w.isPresented());
        QTRY_VERIFY(w.isPresented());
        if (shown)
            QVERIFY(momentPassed);
        QVERIFY(log.shownAtPaint(&w, 0.0, &w).has_value());   // the new picture painted, unseen
        QCOMPARE(sysapi::windows::alphaValue(numberOf(&w)), 0.0);
        w.setImmediateOpacity(0.3);
        QCOMPARE(sysapi::windows::alphaValue(numberOf(&w)), 1.0);   // reckoned against it
    }

    // A layer placed again while clear (for a trade or a fade) counts its second at 0 from then,
    // not from when it went clear: it stays mapped for what it is placed for.
    void aLayerPlacedAgainCountsItsSecondFromThen()
    {
        FocusBlurWindow w(QGuiApplication::screens()[0]);
        LayerLog log;
        log.watch(&w);
        w.setFullOpacity(0.6);
        w.showMapped();
        w.setImmediateOpacity(0.6);
        QTRY_VERIFY(w.isPresented());
        w.setImmediateOpacity(0.0);   // its second at 0 starts
        // Past that second, with the event loop held, it is placed again.
        QThread::msleep(1100);
        QElapsedTimer placed;
        placed.start();
        w.showMapped();
        QTRY_VERIFY_WITH_TIMEOUT(log.hid(&w), 5000);
        QVERIFY2(placed.elapsed() >= 900, qPrintable(QStringLiteral("unmapped %1 ms after it was placed again")
                                                          .arg(placed.elapsed())));
    }

    // A layer placed clear to come in stays mapped while its picture is not at the window server,
    // however long that takes (a busy machine): unmapped when its second at 0 runs out, it would
    // show nothing once given its opacity until it had painted again. Its second then counts
    // from its picture on, so that what it was placed for has that second to give it a value.
    void aLayerWaitingForItsPictureStaysMapped()
    {
        FocusBlurWindow w(QGuiApplication::screens()[0]);
        LayerLog log;
        log.watch(&w);
        w.setFullOpacity(0.6);
        w.setUpdatesEnabled(false);   // its picture held back
        w.showMapped();
        QVERIFY(w.isVisible());
        // A timer started after its second and due later: once it fires, that second is up.
        bool pastItsSecond = false;
        QTimer::singleShot(1200, &w, [&pastItsSecond] { pastItsSecond = true; });
        QTRY_VERIFY_WITH_TIMEOUT(pastItsSecond, 10000);
        QVERIFY(!w.isPresented());
        QVERIFY(w.isVisible() && !log.hid(&w));

        QElapsedTimer sincePicture;
        connect(&w, &FocusBlurWindow::presented, &w, [&] {
            if (!sincePicture.isValid())
                sincePicture.start();
        });
        w.setUpdatesEnabled(true);
        QTRY_VERIFY(w.isPresented());
        QTRY_VERIFY_WITH_TIMEOUT(log.hid(&w), 10000);
        QVERIFY2(sincePicture.elapsed() >= 900, qPrintable(QStringLiteral("unmapped %1 ms after its picture")
                                                                .arg(sincePicture.elapsed())));
    }

    // The alpha value is reckoned against the picture the window server holds: a new full
    // opacity counts once it is painted.
    void aNewFullOpacityCountsOnceItIsPainted()
    {
        FocusBlurWindow w(QGuiApplication::screens()[0]);
        w.setFullOpacity(0.6);
        w.show();
        w.setImmediateOpacity(0.3);
        QTRY_VERIFY(w.isPresented());
        QVERIFY(fuzzy(sysapi::windows::alphaValue(numberOf(&w)), 0.5));
        w.setFullOpacity(0.4);
        QVERIFY(!w.isPresented());
        QVERIFY(fuzzy(w.immediateOpacity(), 0.3));
        QVERIFY(fuzzy(sysapi::windows::alphaValue(numberOf(&w)), 0.5));
        QTRY_VERIFY(w.isPresented());
        QVERIFY(fuzzy(sysapi::windows::alphaValue(numberOf(&w)), 0.75));
    }

    void valuesAreClamped()
    {
        engine()->setOpacity(1.5f);
        QCOMPARE(engine()->currentOpacity(), 1.0);
        engine()->setOpacity(-0.2f);
        QCOMPARE(engine()->currentOpacity(), 0.0);
        engine()->setAnimationDuration(-1);
        QCOMPARE(engine()->currentAnimationDuration(), 0.0);
        FocusBlurWindow w(QGuiApplication::screens()[0]);
        w.setImmediateOpacity(2.0);
        QCOMPARE(w.immediateOpacity(), 1.0);
        w.setImmediateOpacity(-1.0);
        QCOMPARE(w.immediateOpacity(), 0.0);
    }

    // The layer's picture holds its full opacity and the window server's alpha value what shows
    // of it; Qt's window opacity stays 1. A layer is mapped only while it is to show, has an
    // opacity and the
    // window server blends translucent windows; it follows the blending as that comes and goes.
    // Gone clear while still to show, it is unmapped a moment later: one that comes back
    // meanwhile is never mapped again just after it went.
    void aLayerIsMappedOnlyWhileItCanShow()
    {
        FocusBlurWindow w(QGuiApplication::screens()[0]);
        LayerLog log;
        log.watch(&w);
        QVERIFY(w.windowFlags().testFlag(Qt::BypassWindowManagerHint));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        w.show();
        QVERIFY(!w.isVisible());   // no opacity yet
        w.setImmediateOpacity(0.5);
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowOpacity(), 1.0);
        QCOMPARE(w.fullOpacity(), 0.5);
        QCOMPARE(sysapi::windows::alphaValue(numberOf(&w)), 1.0);
        QTRY_VERIFY(w.isPresented());
        w.setImmediateOpacity(0.0);
        QVERIFY(w.isVisible());
        QCOMPARE(sysapi::windows::alphaValue(numberOf(&w)), 0.0);   // clear without painting
        QVERIFY(w.isPresented());
        w.setImmediateOpacity(0.7);
        QVERIFY(!log.hid(&w));
        w.setImmediateOpacity(0.0);
        QTRY_VERIFY(!w.isVisible());
        w.setImmediateOpacity(0.7);
        QVERIFY(w.isVisible());

        wdrv::setBlendsTranslucentWindows(false);
        QVERIFY(!w.isVisible());
        w.setImmediateOpacity(0.4);
        QVERIFY(!w.isVisible());
        wdrv::setBlendsTranslucentWindows(true);
        QVERIFY(w.isVisible());

        w.hide();
        QVERIFY(!w.isVisible());
        w.setImmediateOpacity(0.6);
        QVERIFY(!w.isVisible());
        // Not to show: blending that returns leaves it unmapped.
        wdrv::setBlendsTranslucentWindows(false);
        wdrv::setBlendsTranslucentWindows(true);
        QVERIFY(!w.isVisible());
    }

    // The spotlight on while the window server stops and starts blending: the layer below the
    // front window goes at once and comes back (where, the X11 test checks: the simulated server
    // brings a window it shows to the front).
    void theLayerFollowsTheBlending()
    {
        facade->setEnabled(true);
        FocusBlurWindow* shown = engine()->setA()[1];
        QVERIFY(shown->isVisible());
        wdrv::setBlendsTranslucentWindows(false);
        for (const auto& set : {engine()->setA(), engine()->setB()})
            QCOMPARE(visibility(set), (QList<bool>{false, false, false}));
        // A front-window change meanwhile still moves it.
        World::activate(kBrowser);
        QTRY_VERIFY(directlyBelow(shown, world.browserWindow));
        QVERIFY(!shown->isVisible());
        wdrv::setBlendsTranslucentWindows(true);
        QVERIFY(shown->isVisible());
        QVERIFY(fuzzy(shown->immediateOpacity(), 0.6));
        QCOMPARE(visibility(engine()->setB()), (QList<bool>{false, false, false}));
    }

    void aColourRecoloursBothSetsInPlace()
    {
        facade->setEnabled(true);
        QTRY_VERIFY(fuzzy(engine()->setA()[1]->immediateOpacity(), 0.6));
        const Number before = numberOf(engine()->setA()[1]);
        const qsizetype place = orderIndex(before);
        facade->setColor(QColor(200, 30, 10));
        for (const auto& set : {engine()->setA(), engine()->setB()}) {
            for (FocusBlurWindow* w : set) {
                QCOMPARE(w->color(), QColor(200, 30, 10));
                QImage image(200, 100, QImage::Format_ARGB32);
                image.fill(Qt::transparent);
                w->render(&image, QPoint(), QRegion(0, 0, 200, 100));
                // The colour at the full opacity in its own alpha channel, of which the window
                // server's alpha value shows the layer's opacity.
                const QColor painted = image.pixelColor(50, 50);
                QCOMPARE(painted.rgb(), QColor(200, 30, 10).rgb());
                QVERIFY(fuzzy(painted.alphaF(), 0.6));
                QVERIFY(fuzzy(painted.alphaF() * sysapi::windows::alphaValue(numberOf(w)), w->immediateOpacity()));
            }
        }
        QCOMPARE(orderIndex(before), place);
        QVERIFY(fuzzy(engine()->setA()[1]->immediateOpacity(), 0.6));
        // New overlays take the colour too.
        engine()->refreshScreens();
        QCOMPARE(engine()->setB()[2]->color(), QColor(200, 30, 10));
    }

    // Switched on again, the layer that shows moves below the front window: also one a fade
    // brought in, which no other layer takes over from.
    void switchingOnAgainReplacesTheLayerBelowTheNewFrontWindow()
    {
        facade->setEnabled(true);
        FocusBlurWindow* shown = engine()->setA()[1];
        sysapi::testing::apps::setFrontmost(kBrowser);
        sysapi::testing::windows::bringToFront(world.browserWindow);
        facade->setEnabled(true);
        QCOMPARE(engine()->setA()[1], shown);   // the same overlays
        QVERIFY(directlyBelow(shown, world.browserWindow));

        engine()->setAnimationEnabled(true);
        engine()->setAnimationDuration(0.001);
        const Platform::WindowHandle editor(world.editorWindow), browser(world.browserWindow);
        engine()->frontWindowChanged(browser, editor);
        QTRY_VERIFY(!engine()->isFading());
        engine()->frontWindowChanged(editor, browser);   // A fades in below the browser
        QCOMPARE(engine()->frontSetIndex(), 0);
        FocusBlurWindow* faded = engine()->setA()[1];
        QTRY_VERIFY(!engine()->runningAnimation() && fuzzy(faded->immediateOpacity(), 0.6));
        LayerLog log;
        log.watch(faded);
        facade->setEnabled(true);
        QVERIFY(directlyBelow(faded, world.browserWindow));
        QVERIFY(faded->isVisible() && fuzzy(faded->immediateOpacity(), 0.6));
        passReanchorDelay();
        QVERIFY(!log.hid(faded));
        QCOMPARE(visibility(engine()->setB()), (QList<bool>{false, false, false}));
    }
};

QTEST_MAIN(TestFocusBlurManager)
#include "tst_focusblurmanager.moc"
