// The default world follows the screens: a monitor plugged in or out while the program runs
// adds or removes its display and reaches the reconfiguration callbacks. A world a test built
// itself stays as the test made it.

#include "sysapi/displays.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include "pluggedscreen.h"

namespace displays = sysapi::displays;
namespace drv = sysapi::testing::displays;

namespace {

PluggedScreen* plugIn()
{
    return PluggedScreen::plugIn(QRect(1920, 0, 1280, 1024), QStringLiteral("Extra"));
}

struct Change {
    displays::DisplayNumber display;
    quint32 flags;
};
QList<Change> changes;

void record(displays::DisplayNumber display, quint32 flags, void*)
{
    changes.append({display, flags});
}

QStringList names()
{
    QStringList out;
    for (const auto& s : displays::screens())
        out << s.localizedName.value_or(QString());
    return out;
}

} // namespace

class TestDisplaysFollowScreens : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        sysapi::World::instance().reset();
        changes.clear();
        QCOMPARE(displays::registerReconfigurationCallback(&record, nullptr), int(displays::Success));
    }
    void cleanup() { displays::removeReconfigurationCallback(&record, nullptr); }

    void pluggedInAndOut()
    {
        QCOMPARE(drv::numbers().size(), 1);
        // Others hear of the new screen once its display is listed.
        QList<int> countsSeen;
        QMetaObject::Connection seen = connect(qGuiApp, &QGuiApplication::screenAdded, this,
                                               [&] { countsSeen << int(drv::numbers().size()); });
        PluggedScreen* extra = plugIn();
        disconnect(seen);
        QCOMPARE(countsSeen, QList<int>{2});
        const auto numbers = drv::numbers();
        QCOMPARE(numbers.size(), 2);
        QCOMPARE(names(), QStringList({"Left", "Extra"}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].display, numbers[1]);
        QCOMPARE(changes[0].flags, quint32(displays::Added));
        QCOMPARE(displays::gammaTableCapacity(numbers[1]), 256u);
        QVERIFY(!displays::isBuiltin(numbers[1]));
        QVERIFY(displays::isMain(numbers[0]));
        // Its own identity, unlike the first display's.
        QVERIFY(displays::serialNumber(numbers[1]) != displays::serialNumber(numbers[0]));

        // The same screen reported again adds nothing.
        emit qGuiApp->screenAdded(QGuiApplication::screens().last());
        QCOMPARE(drv::numbers().size(), 2);

        PluggedScreen::unplug(extra);
        QCOMPARE(drv::numbers(), QList<displays::DisplayNumber>{numbers[0]});
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[1].display, numbers[1]);
        QCOMPARE(changes[1].flags, quint32(displays::Removed));

        // Plugged in again: a new number, never the old one.
        PluggedScreen* again = plugIn();
        QCOMPARE(drv::numbers().size(), 2);
        QVERIFY(drv::numbers()[1] != numbers[1]);
        PluggedScreen::unplug(again);
    }

    void aWorldTheTestBuiltStaysAsItIs()
    {
        drv::clear();
        drv::addDisplay();
        changes.clear();
        PluggedScreen* extra = plugIn();
        QCOMPARE(drv::numbers().size(), 1);
        PluggedScreen::unplug(extra);
        QCOMPARE(drv::numbers().size(), 1);
        QVERIFY(changes.isEmpty());
    }

    // After a reset the default world follows the screens again.
    void followsAgainAfterAReset()
    {
        drv::clear();
        sysapi::World::instance().reset();
        PluggedScreen* extra = plugIn();
        QCOMPARE(drv::numbers().size(), 2);
        PluggedScreen::unplug(extra);
        QCOMPARE(drv::numbers().size(), 1);
    }
};

QTEST_MAIN(TestDisplaysFollowScreens)
#include "tst_displaysfollowscreens.moc"
