#include "platform/osxmousetracking.h"
#include "sysapi/apps.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/testing/notify_driver.h"
#include "sysapi/windows.h"
#include "sysapi/world.h"

#include <QFrame>
#include <QPushButton>
#include <QThread>
#include <QTest>
#include <memory>

namespace inp = sysapi::testing::input;
using sysapi::notify::Center;

namespace {
// Records the hover events widgets receive, in order.
class Recorder : public QObject {
public:
    QStringList events;
    void watch(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QString name = o->objectName();
        if (e->type() == QEvent::Enter)
            events << "enter " + name;
        else if (e->type() == QEvent::Leave)
            events << "leave " + name;
        else if (e->type() == QEvent::MouseMove && !(events.size() && events.last().startsWith("move ")))
            events << "move " + name;   // the first of a run: parents see the same move propagated
        return false;
    }
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
};

// A floating window at (x, y): a panel frame with a button inside.
struct Floating {
    std::unique_ptr<QWidget> window;
    QFrame* panel = nullptr;
    QPushButton* button = nullptr;

    Floating(const QString& name, int x, int y)
        : window(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint))
    {
        window->setObjectName(name);
        window->setGeometry(x, y, 300, 200);
        panel = new QFrame(window.get());
        panel->setObjectName(name + ".panel");
        panel->setGeometry(0, 0, 300, 100);
        button = new QPushButton("Skip", panel);
        button->setObjectName(name + ".button");
        button->setGeometry(10, 10, 100, 40);
        window->show();
    }
    // Widgets without mouse tracking never see moves without a button held, as in Qt.
    void watch(Recorder& r)
    {
        for (QWidget* w : {window.get(), static_cast<QWidget*>(panel), static_cast<QWidget*>(button)})
            w->setMouseTracking(true);
        r.watch(window.get());
        r.watch(panel);
        r.watch(button);
    }
};

// Registers a batch of new floating windows the first time its widget sees the chosen event,
// as a hover handler that opens panels would.
class RegisterOnEvent : public QObject {
public:
    RegisterOnEvent(QEvent::Type type, int count)
        : m_type(type)
        , m_count(count)
    {
    }
    std::vector<std::unique_ptr<Floating>> opened;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != m_type || !opened.empty())
            return false;
        for (int i = 0; i < m_count; ++i) {
            opened.push_back(std::make_unique<Floating>(QString("extra%1").arg(i), 1000 + 10 * i, 600));
            OSXMouseTracking::setupMouseTracking(opened.back()->window.get());
        }
        return false;
    }

private:
    QEvent::Type m_type;
    int m_count;
};

void moveTo(int x, int y)
{
    inp::movePointer({x, y});
    QCoreApplication::processEvents();
}
} // namespace

class TestOSXMouseTracking : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        sysapi::World::instance().reset();
        sysapi::testing::apps::addApp(900, "Other");
        sysapi::testing::apps::activate(900);   // another application is in front
    }
    void cleanup()
    {
        QCoreApplication::processEvents();   // queued removals of destroyed windows
        QCOMPARE(inp::monitorCount(), 0);
        QCOMPARE(sysapi::World::instance().offGuiThreadCallNames(), QStringList());
    }

    void hoverChainWhileInactive()
    {
        Floating f("float", 100, 100);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        OSXMouseTracking::setupMouseTracking(f.window.get());
        Recorder rec;
        f.watch(rec);

        const auto n = sysapi::windows::numberForView(f.window->winId());
        QVERIFY(sysapi::windows::styleMask(n) & sysapi::windows::kStyleNonactivatingPanel);
        QCOMPARE(sysapi::windows::collectionBehavior(n), quint64(257));
        QVERIFY(sysapi::windows::acceptsMouseMovedEvents(n));
        QVERIFY(!sysapi::windows::hidesOnDeactivate(n));

        moveTo(100 + 10 + 20, 100 + 10 + 20);   // over the button
        QCOMPARE(rec.take(), (QStringList{"enter float", "enter float.panel", "enter float.button", "move float.button"}));
        QVERIFY(f.button->testAttribute(Qt::WA_UnderMouse));
        moveTo(100 + 10 + 25, 100 + 10 + 20);   // still on it: only a move
        QCOMPARE(rec.take(), QStringList{"move float.button"});

        moveTo(100 + 150, 100 + 150);   // on the window, below the panel
        QCOMPARE(rec.take(), (QStringList{"leave float.button", "leave float.panel", "move float"}));
        QVERIFY(!f.button->testAttribute(Qt::WA_UnderMouse));

        moveTo(100 + 20, 100 + 20);
        rec.take();
        moveTo(900, 900);   // off the window: the whole chain leaves, deepest first
        QCOMPARE(rec.take(), (QStringList{"leave float.button", "leave float.panel", "leave float"}));
        QVERIFY(!f.window->testAttribute(Qt::WA_UnderMouse));
    }

    // The target window is found in the bottom-left space (frames and pointer converted with
    // the first screen's height), the hovered widgets in Qt's space: both agree on a screen
    // that reaches above the first one.
    void hoverOnASecondScreenAboveTheFirst()
    {
        Floating f("upper", 2000, -250);
        OSXMouseTracking::setupMouseTracking(f.window.get());
        Recorder rec;
        f.watch(rec);
        moveTo(2000 + 30, -250 + 30);
        QCOMPARE(rec.take(), (QStringList{"enter upper", "enter upper.panel", "enter upper.button", "move upper.button"}));
        moveTo(2000 + 30, -250 + 201);   // just below the window
        QCOMPARE(rec.take(), (QStringList{"leave upper.button", "leave upper.panel", "leave upper"}));
    }

    void aBurstOfEventsMakesOneDispatch()
    {
        Floating f("float", 100, 100);
        OSXMouseTracking::setupMouseTracking(f.window.get());
        Recorder rec;
        f.watch(rec);
        for (int i = 0; i < 5; ++i)
            inp::movePointer({130 + i, 130});
        QCoreApplication::processEvents();
        QCOMPARE(rec.take().count("move float.button"), 1);
    }

    void theHigherWindowWins()
    {
        Floating low("low", 100, 100);
        Floating high("high", 200, 100);
        OSXMouseTracking::setupMouseTracking(low.window.get());
        OSXMouseTracking::setupMouseTracking(high.window.get());
        sysapi::windows::setLevel(sysapi::windows::numberForView(low.window->winId()), sysapi::windows::kModalPanelLevel);
        sysapi::windows::setLevel(sysapi::windows::numberForView(high.window->winId()), sysapi::windows::kStatusLevel);
        Recorder rec;
        low.watch(rec);
        high.watch(rec);

        moveTo(150, 250);   // only over the low window
        QCOMPARE(rec.take(), (QStringList{"enter low", "move low"}));
        moveTo(250, 250);   // both overlap here; windows are visited in table order
        QStringList events = rec.take();
        events.sort();
        QCOMPARE(events, (QStringList{"enter high", "leave low", "move high"}));
    }

    void activationWithdrawsTheHover()
    {
        Floating f("float", 100, 100);
        OSXMouseTracking::setupMouseTracking(f.window.get());
        Recorder rec;
        f.watch(rec);
        moveTo(130, 130);
        rec.take();
        sysapi::apps::activateOwn(true);
        QCOMPARE(rec.take(), (QStringList{"leave float.button", "leave float.panel", "leave float"}));
        QVERIFY(!f.button->testAttribute(Qt::WA_UnderMouse));
        moveTo(131, 130);   // our own events now: Qt's hover applies
        QVERIFY(rec.take().isEmpty());
    }

    void handlersLiveWhileWindowsAreTracked()
    {
        auto first = std::make_unique<Floating>("one", 100, 100);
        OSXMouseTracking::setupMouseTracking(first->window.get());
        OSXMouseTracking::setupMouseTracking(first->window.get());   // twice: one entry
        QCOMPARE(inp::monitorCount(), 1);
        QCOMPARE(sysapi::testing::notify::observerCount(Center::Application, sysapi::notify::kApplicationDidBecomeActive), 1);
        first.reset();
        QCoreApplication::processEvents();
        QCOMPARE(inp::monitorCount(), 0);
        QCOMPARE(sysapi::testing::notify::observerCount(Center::Application, sysapi::notify::kApplicationDidBecomeActive), 0);

        Floating again("two", 100, 100);
        OSXMouseTracking::setupMouseTracking(again.window.get());
        QCOMPARE(inp::monitorCount(), 1);
        Recorder rec;
        again.watch(rec);
        moveTo(130, 130);
        QVERIFY(rec.take().contains("move two.button"));
    }

    void aVanishedNativeWindowIsPruned()
    {
        Floating f("float", 100, 100);
        OSXMouseTracking::setupMouseTracking(f.window.get());
        f.window->windowHandle()->destroy();   // the native window goes, the widget stays
        moveTo(130, 130);
        QCOMPARE(inp::monitorCount(), 0);
    }

    // A hover handler that registers more windows grows the table while the tracking is still
    // sending to the entry it came from; the tracking must not touch that entry's old storage.
    void handlersThatRegisterWindowsWhileHovering_data()
    {
        QTest::addColumn<int>("eventType");
        QTest::addColumn<QString>("watched");
        QTest::newRow("enter of the window") << int(QEvent::Enter) << "float";
        QTest::newRow("enter of the button") << int(QEvent::Enter) << "float.button";
        QTest::newRow("leave of the button") << int(QEvent::Leave) << "float.button";
        QTest::newRow("leave of the window") << int(QEvent::Leave) << "float";
    }
    void handlersThatRegisterWindowsWhileHovering()
    {
        QFETCH(int, eventType);
        QFETCH(QString, watched);
        Floating f("float", 100, 100);
        OSXMouseTracking::setupMouseTracking(f.window.get());
        Recorder rec;
        f.watch(rec);
        RegisterOnEvent opener(QEvent::Type(eventType), 100);
        (watched == "float" ? f.window.get() : static_cast<QWidget*>(f.button))->installEventFilter(&opener);

        moveTo(130, 130);   // over the button
        moveTo(900, 900);   // off the window
        QCOMPARE(rec.take(), (QStringList{"enter float", "enter float.panel", "enter float.button", "move float.button",
                                          "leave float.button", "leave float.panel", "leave float"}));
        QCOMPARE(opener.opened.size(), size_t(100));

        // The tracking still knows what it hovers: back on the window, then activation.
        moveTo(100 + 150, 100 + 150);
        QCOMPARE(rec.take(), (QStringList{"enter float", "move float"}));
        sysapi::apps::activateOwn(true);
        QCOMPARE(rec.take(), QStringList{"leave float"});
        QVERIFY(!f.window->testAttribute(Qt::WA_UnderMouse));
    }

    void registrationFromAnotherThreadHappensOnTheGuiThread()
    {
        Floating f("float", 100, 100);
        QWidget* w = f.window.get();
        std::unique_ptr<QThread> t(QThread::create([w] { OSXMouseTracking::setupMouseTracking(w); }));
        t->start();
        t->wait();
        QCOMPARE(inp::monitorCount(), 0);
        QTRY_COMPARE(inp::monitorCount(), 1);
        OSXMouseTracking::setupMouseTracking(nullptr);   // nothing
        QCOMPARE(inp::monitorCount(), 1);
    }
};

QTEST_MAIN(TestOSXMouseTracking)
#include "tst_osxmousetracking.moc"
