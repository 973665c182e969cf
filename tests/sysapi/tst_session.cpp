/*
 * Tests the session API through its test driver: a screen lock reached through a symbol looked up
 * in a framework, login-item registration with injected failures, and commands that are recorded
 * instead of run. Every slot starts from a reset World, and the driver counters checked here (lock
 * requests, register and unregister calls, recorded commands) assume that reset.
 */
#include "sysapi/frameworks.h"
#include "sysapi/session.h"
#include "sysapi/testing/session_driver.h"
#include "sysapi/world.h"

#include <QDir>
#include <QTest>

using namespace sysapi;
using LoginStatus = session::LoginItemStatus;

class TestSession : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot, so counts such as one lock request or two register calls cover only
    // the current slot.
    void init() { World::instance().reset(); }

    void lockFrameworkLocksAndProbesSeeIt()
    {
        auto h = frameworks::open("/System/Library/PrivateFrameworks/login.framework/Versions/Current/login");
        QVERIFY(h);
        auto fn = reinterpret_cast<int (*)()>(frameworks::findSymbol(h, "SACLockScreenImmediate"));
        QVERIFY(fn);
        quint32 token = 0;
        // While unlocked, a fade reservation is granted, and releasing it brings the held count
        // back to zero. So the refusal after the lock comes from the lock and not from a
        // reservation still held.
        QVERIFY(session::acquireDisplayFadeReservation(0, &token));
        session::releaseDisplayFadeReservation(token);
        QCOMPARE(testing::session::heldFadeReservations(), 0);

        // The lock still counts after the framework handle is closed. It shows in the session
        // dictionary and is logged once as "session.lock".
        fn();
        frameworks::close(h);
        QCOMPARE(testing::session::lockRequests(), 1);
        QVERIFY(!session::acquireDisplayFadeReservation(0, &token));
        const auto dict = session::currentSessionDictionary();
        QVERIFY(dict);
        QCOMPARE(dict->value("CGSSessionScreenIsLocked"), QVariant(true));
        QCOMPARE(World::instance().calls("session.lock").size(), 1);

        // Unlocking removes the key from the dictionary rather than setting it to false.
        testing::session::setLocked(false);
        QVERIFY(!session::currentSessionDictionary()->contains("CGSSessionScreenIsLocked"));
    }

    void loginItemsWithInjectedFailures()
    {
        const QString id = "org.example.app.Bootlet";
        QCOMPARE(session::loginItemStatus(id), LoginStatus::NotRegistered);
        QVERIFY(session::registerLoginItem(id).ok);
        QCOMPARE(session::loginItemStatus(id), LoginStatus::Enabled);

        // The failed unregister returns the injected text as its error and leaves the item
        // Enabled.
        testing::session::failUnregister(QString("Operation not permitted"));
        auto r = session::unregisterLoginItem(id);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, std::optional<QString>("Operation not permitted"));
        QCOMPARE(session::loginItemStatus(id), LoginStatus::Enabled);

        // With nullopt, register still fails but carries no error text.
        testing::session::failRegister(std::nullopt);
        r = session::registerLoginItem(id);
        QVERIFY(!r.ok);
        QVERIFY(!r.error);
        testing::session::clearLoginItemFailures();
        QVERIFY(session::unregisterLoginItem(id).ok);
        QCOMPARE(session::loginItemStatus(id), LoginStatus::NotRegistered);
        // Failed calls are counted too. That makes two registers (the first and the failing one)
        // and two unregisters (the failing one and the last).
        QCOMPARE(testing::session::registerCalls(), 2);
        QCOMPARE(testing::session::unregisterCalls(), 2);
    }

    void commandsAreRecordedNotRun()
    {
        const QString marker = QDir::home().filePath("ran");
        // runCommand returns this exit code without running the program. The marker file never
        // appears, but the program and arguments are kept.
        testing::session::setCommandExitCode(3);
        QCOMPARE(session::runCommand("touch", {marker}), 3);
        QVERIFY(!QFile::exists(marker));
        const auto cmds = testing::session::commands();
        QCOMPARE(cmds.size(), 1);
        QCOMPARE(cmds[0].program, QString("touch"));
        QCOMPARE(cmds[0].arguments, QStringList{marker});
        QCOMPARE(session::launchAgentsFolder(), QDir::homePath() + "/Library/LaunchAgents");
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
