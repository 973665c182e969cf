// The identify badges: one per screen in the bottom-left corner of its available area for 2 s,
// named as the monitor list names the monitor; a second press replaces them, and they go with
// the page.

#include "displaypagefixture.h"

#include "display/monitoridentifyoverlay.h"
#include "tests/sysapi/pluggedscreen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>

using namespace pagefixture;

namespace {

QStringList badgeNames(const Display& page)
{
    QStringList names;
    for (MonitorIdentifyOverlay* badge : page.identifyBadges())
        names << badge->monitorName();
    return names;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

drv::DisplayNumber addNamed(const std::optional<QString>& name, drv::DisplayNumber number)
{
    drv::DisplaySpec spec;
    spec.name = name;
    spec.number = number;
    spec.serial = number;
    return drv::addDisplay(spec);
}

} // namespace

class TestMonitorIdentifyOverlay : public QObject {
    Q_OBJECT
private slots:
    void init() { resetAll(); }
    void cleanup()
    {
        flushDeletes();
        sysapi::testing::clock::useRealTime();
    }

    void badgeWindow()
    {
        MonitorIdentifyOverlay badge;
        QCOMPARE(badge.windowFlags() & (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QCOMPARE(int(badge.windowType()), int(Qt::Tool));
        QVERIFY(badge.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(badge.testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(badge.minimumSize(), QSize(260, 180));
        QCOMPARE(badge.windowTitle(), QString("Monitor Identify"));
        QVERIFY(badge.styleSheet().contains("#111111"));
    }

    // At least the minimum size, 32 pixels in from the left and up from the bottom of the
    // available area; no screen means the primary one.
    void cornerOfTheScreen_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("name");
        QTest::newRow("primary") << -1 << QString("Main");
        QTest::newRow("second") << 1 << QString("7");
        QTest::newRow("long name") << 1 << QString("A monitor with a very long product name indeed, too long for one line");
    }
    void cornerOfTheScreen()
    {
        QFETCH(int, screen);
        QFETCH(QString, name);
        QScreen* s = screen < 0 ? nullptr : QGuiApplication::screens().at(screen);
        const QRect area = (s ? s : QGuiApplication::primaryScreen())->availableGeometry();
        MonitorIdentifyOverlay badge;
        badge.setMonitorName(name);
        badge.moveToScreenCorner(s);
        QVERIFY(badge.width() >= 260);
        QVERIFY(badge.height() >= 180);
        QCOMPARE(badge.x(), area.left() + 32);
        QCOMPARE(badge.y(), area.top() + area.height() - badge.height() - 32);
    }

    void oneBadgePerScreenForTwoSeconds()
    {
        Display page;
        QElapsedTimer shown;
        click(page, "aim_btn");
        shown.start();
        const auto badges = page.identifyBadges();
        QCOMPARE(badges.size(), 2);
        // The screens in Qt's order, each named as its monitor is listed.
        QCOMPARE(badgeNames(page), QStringList({"7", "Main"}));
        const auto screens = QGuiApplication::screens();
        for (int i = 0; i < 2; ++i) {
            QVERIFY(badges[i]->isVisible());
            QVERIFY(!badges[i]->parent());
            const QRect area = screens[i]->availableGeometry();
            QCOMPARE(badges[i]->pos(), QPoint(area.left() + 32, area.bottom() + 1 - badges[i]->height() - 32));
        }
        QList<QPointer<MonitorIdentifyOverlay>> guarded(badges.begin(), badges.end());
        QTRY_VERIFY_WITH_TIMEOUT(page.identifyBadges().isEmpty(), 10000);
        QVERIFY(shown.elapsed() >= 1900);
        flushDeletes();
        for (const auto& badge : guarded)
            QVERIFY(!badge);
    }

    // A second press removes the first badges at once; the new ones stay their full 2 s.
    void secondPressReplacesTheBadges()
    {
        Display page;
        click(page, "aim_btn");
        QList<QPointer<MonitorIdentifyOverlay>> first;
        for (MonitorIdentifyOverlay* badge : page.identifyBadges())
            first << badge;
        QTest::qWait(600);   // the second press comes while the first badges show
        QElapsedTimer second;
        click(page, "aim_btn");
        second.start();
        for (const auto& badge : first)
            QVERIFY(badge && !badge->isVisible());
        flushDeletes();
        for (const auto& badge : first)
            QVERIFY(!badge);
        QCOMPARE(page.identifyBadges().size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(page.identifyBadges().isEmpty(), 10000);
        QVERIFY(second.elapsed() >= 1900);
    }

    // Screens are paired with records by display number, then by name (trimmed, any case), then
    // in order; equal names show as the list shows them; more screens than records keep their
    // own names. Qt lists the screens as "7", "Main".
    void namesOfTheMonitors_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("records");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("expected");
        using Names = QList<std::optional<QString>>;
        QTest::newRow("by number, then by name") << Names{QString("Alpha"), QString("Main"), QString("Seven")}
                                                 << QList<int>{3, 4, 7} << QStringList{"Seven", "Main"};
        QTest::newRow("name trimmed, any case") << Names{QString("Alpha"), QString(" MAIN "), QString("Seven")}
                                                << QList<int>{3, 4, 7} << QStringList{"Seven", " MAIN "};
        QTest::newRow("number before name") << Names{QString("7"), QString("Other")} << QList<int>{3, 7}
                                            << QStringList{"Other", "7"};
        QTest::newRow("in order") << Names{QString("DELL U2720Q"), QString("DELL U2720Q")} << QList<int>{3, 4}
                                  << QStringList{"DELL U2720Q", "DELL U2720Q-1"};
        QTest::newRow("more screens than records") << Names{QString("Solo")} << QList<int>{4}
                                                   << QStringList{"Solo", "Main"};
        QTest::newRow("record without a name") << Names{QString(), QString("Other")} << QList<int>{3, 4}
                                               << QStringList{"7", "Other"};
    }
    void namesOfTheMonitors()
    {
        QFETCH(QList<std::optional<QString>>, records);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, expected);
        drv::clear();
        for (int i = 0; i < records.size(); ++i)
            addNamed(records[i], drv::DisplayNumber(numbers[i]));
        Display page;
        click(page, "aim_btn");
        QCOMPARE(badgeNames(page), expected);
    }

    // A screen without a name and no record left for it.
    void unknownMonitor()
    {
        Display page;
        drv::clear();
        addNamed(QString("Solo"), 4);
        // Its window system gives it no name.
        PluggedScreen* nameless = PluggedScreen::plugIn(QRect(3360, 0, 1280, 1024), QString());
        const auto unplug = qScopeGuard([nameless] { PluggedScreen::unplug(nameless); });
        click(page, "aim_btn");
        QCOMPARE(badgeNames(page), QStringList({"Solo", "Main", "Unknown monitor"}));
    }

    // The badges go with the page, at once.
    void badgesGoWithThePage()
    {
        QList<QPointer<MonitorIdentifyOverlay>> badges;
        {
            Display page;
            click(page, "aim_btn");
            for (MonitorIdentifyOverlay* badge : page.identifyBadges())
                badges << badge;
            QCOMPARE(badges.size(), 2);
        }
        for (const auto& badge : badges)
            QVERIFY(badge && !badge->isVisible());
        flushDeletes();
        for (const auto& badge : badges)
            QVERIFY(!badge);
    }
};

Q_DECLARE_METATYPE(QList<std::optional<QString>>)

QTEST_MAIN(TestMonitorIdentifyOverlay)
#include "tst_monitoridentifyoverlay.moc"
