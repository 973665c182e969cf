// The session on a freedesktop desktop (Qt on xcb): the lock goes to the screen saver on a
// private session bus, the ways tried in order, the screen saver's state is the locked state,
// and login items are autostart entries.

#include "platform/osxhelper.h"
#include "platform/screenunlockmonitor.h"
#include "sysapi/fdosession.h"
#include "sysapi/session.h"
#include "sysapi/world.h"
#include "sysapi/xdgautostart.h"
#include "tests/common/recordedwarnings.h"
#include "tests/core/nodacoverride.h"
#include "tests/core/writelimit.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

using namespace sysapi;

namespace {

// A screen saver of a test: records each call and answers it, or answers Lock with an error.
// GetActive is answered with `active`, or kept in `held` for the test to answer.
class FakeScreenSaver : public QDBusVirtualObject {
public:
    FakeScreenSaver(QStringList* calls, bool refuseLock) : m_calls(calls), m_refuseLock(refuseLock) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        m_calls->append(message.interface() + QLatin1Char(' ') + message.path() + QLatin1Char(' ') + message.member());
        if (message.member() == QLatin1String("GetActive") && held)
            held->insert(message.path(), message.createReply(QVariantList{active}));
        else if (message.member() == QLatin1String("GetActive"))
            connection.send(message.createReply(QVariantList{active}));
        else if (m_refuseLock)
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                                     QStringLiteral("not now")));
        else
            connection.send(message.createReply());
        return true;
    }

    bool active = false;
    QMap<QString, QDBusMessage>* held = nullptr;

private:
    QStringList* m_calls;
    bool m_refuseLock;
};

// Screen savers on a connection of their own, for as long as the object lives: "service path"
// each, "!" first to refuse Lock.
class FakeBus {
public:
    FakeBus(const QString& address, const QStringList& savers, QStringList* calls)
        : m_c(QDBusConnection::connectToBus(address, QStringLiteral("fake%1").arg(++s_count)))
    {
        for (QString s : savers) {
            const bool refuse = s.startsWith(QLatin1Char('!'));
            if (refuse)
                s.remove(0, 1);
            const QStringList parts = s.split(QLatin1Char(' '));
            m_objects.push_back(std::make_unique<FakeScreenSaver>(calls, refuse));
            if (!m_services.contains(parts[0]) && m_c.registerService(parts[0]))
                m_services.append(parts[0]);
            m_c.registerVirtualObject(parts[1], m_objects.back().get());
            m_paths.append(parts[1]);
        }
    }
    FakeScreenSaver* saverAt(const QString& path) { return m_objects.at(size_t(m_paths.indexOf(path))).get(); }
    ~FakeBus()
    {
        for (const QString& s : std::as_const(m_services))
            m_c.unregisterService(s);
        QDBusConnection::disconnectFromBus(m_c.name());
    }
    bool owns(int count) const { return m_services.size() == count; }
    QDBusConnection& connection() { return m_c; }

private:
    static inline int s_count = 0;
    QDBusConnection m_c;
    QStringList m_services;
    QStringList m_paths;
    std::vector<std::unique_ptr<FakeScreenSaver>> m_objects;
};

QStringList lockWays()
{
    QStringList out;
    for (const auto& c : World::instance().calls(QStringLiteral("session.lock")))
        out.append(c.detail);
    return out;
}

} // namespace

class TestDesktopSession : public QObject {
    Q_OBJECT
    QProcess bus;
    QString address;
    QTemporaryDir bin;
    QStringList calls;

    // How the test's loginctl ends next: its exit code or "crash", and what it says first.
    void loginctlEnds(const QString& ending, const QString& said)
    {
        QFile exit(bin.filePath(QStringLiteral("loginctl.exit")));
        QVERIFY(exit.open(QIODevice::WriteOnly | QIODevice::Truncate));
        exit.write(ending.toUtf8());
        exit.close();
        QFile words(bin.filePath(QStringLiteral("loginctl.stderr")));
        if (said.isEmpty()) {
            words.remove();
            return;
        }
        QVERIFY(words.open(QIODevice::WriteOnly | QIODevice::Truncate));
        words.write(said.toUtf8());
    }
    // One lock through loginctl that works, which ends any failure told before.
    void lockedOnce()
    {
        loginctlEnds(QStringLiteral("0"), QString());
        const qsizetype before = lockWays().size();
        QVERIFY(OSXHelper::lockScreen());
        QTRY_COMPARE_WITH_TIMEOUT(lockWays().size(), before + 1, 20000);
    }
    static int lockFailures() { return int(World::instance().calls(QStringLiteral("session.lockFailed")).size()); }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
        QVERIFY(bus.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 20000);
        address = QString::fromUtf8(bus.readLine().trimmed());
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        // loginctl of the test: records its arguments, says what loginctl.stderr holds on stderr
        // and exits with the code in loginctl.exit, or is killed when that says "crash".
        QVERIFY(bin.isValid());
        QFile script(bin.filePath(QStringLiteral("loginctl")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nhere=\"$(dirname \"$0\")\"\necho \"$@\" >> \"$here/loginctl.calls\"\n"
                     "[ -f \"$here/loginctl.stderr\" ] && cat \"$here/loginctl.stderr\" >&2\n"
                     "code=\"$(cat \"$here/loginctl.exit\")\"\n"
                     "[ \"$code\" = crash ] && kill -KILL $$\n"
                     "exit \"$code\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", bin.path().toUtf8() + ':' + qgetenv("PATH"));
    }
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QDBusConnection::sessionBus().name());
        bus.kill();
        bus.waitForFinished();
    }
    void init()
    {
        World::instance().reset();
        calls.clear();
        QFile::remove(bin.filePath(QStringLiteral("loginctl.calls")));
        QFile::remove(bin.filePath(QStringLiteral("loginctl.stderr")));
    }

    void lockTriesEachWayInTurn_data()
    {
        QTest::addColumn<QStringList>("savers");
        QTest::addColumn<int>("loginctlExit");
        QTest::addColumn<QStringList>("lockCalls");    // Lock calls the screen savers received
        QTest::addColumn<QString>("lockedBy");          // empty: nothing locked
        QTest::addColumn<bool>("loginctlRan");
        const QString fdo = QStringLiteral("org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver");
        const QString fdoShort = QStringLiteral("org.freedesktop.ScreenSaver /ScreenSaver");
        const QString gnome = QStringLiteral("org.gnome.ScreenSaver /org/gnome/ScreenSaver");
        const QString loginctl = QStringLiteral("loginctl lock-session");
        QTest::newRow("freedesktop") << QStringList{fdo, gnome} << 0 << QStringList{fdo + " Lock"} << fdo << false;
        QTest::newRow("freedesktop at the short path")
            << QStringList{fdoShort} << 0 << QStringList{fdoShort + " Lock"} << fdoShort << false;
        QTest::newRow("gnome") << QStringList{gnome} << 0 << QStringList{gnome + " Lock"} << gnome << false;
        QTest::newRow("an error moves on")
            << QStringList{"!" + fdo, gnome} << 0 << QStringList{fdo + " Lock", gnome + " Lock"} << gnome << false;
        QTest::newRow("every screen saver refuses")
            << QStringList{"!" + fdo, "!" + gnome} << 0 << QStringList{fdo + " Lock", gnome + " Lock"} << loginctl
            << true;
        QTest::newRow("login manager") << QStringList{} << 0 << QStringList{} << loginctl << true;
        QTest::newRow("none") << QStringList{} << 1 << QStringList{} << QString() << true;
    }
    void lockTriesEachWayInTurn()
    {
        QFETCH(QStringList, savers);
        QFETCH(int, loginctlExit);
        QFETCH(QStringList, lockCalls);
        QFETCH(QString, lockedBy);
        QFETCH(bool, loginctlRan);
        loginctlEnds(QString::number(loginctlExit), QString());
        FakeBus fake(address, savers, &calls);
        QVERIFY(fake.owns(int(QSet<QString>(savers.begin(), savers.end()).size())));
        RecordedWarnings recorded;
        QVERIFY(OSXHelper::lockScreen());
        if (lockedBy.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(recorded.warnings.size(), 1, 20000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(lockWays(), QStringList{lockedBy}, 20000);
        QStringList locks = calls.filter(QStringLiteral(" Lock"));
        QCOMPARE(locks, lockCalls);
        QFile ran(bin.filePath(QStringLiteral("loginctl.calls")));
        QCOMPARE(ran.exists(), loginctlRan);
        if (loginctlRan) {
            QVERIFY(ran.open(QIODevice::ReadOnly));
            QCOMPARE(ran.readAll(), QByteArray("lock-session\n"));
        }
        if (lockedBy.isEmpty())
            QVERIFY(lockWays().isEmpty());
        else
            QVERIFY(recorded.warnings.isEmpty());
    }

    // A lock that fails says why each way failed: the screen savers (none there, or the first
    // that refused, with its error) and loginctl (missing, crashed, or its exit code with the
    // first line it said).
    void aFailedLockSaysWhy_data()
    {
        QTest::addColumn<QStringList>("savers");
        QTest::addColumn<QString>("loginctl");   // its exit code, "crash", or "missing"
        QTest::addColumn<QString>("said");        // what it says on stderr
        QTest::addColumn<QString>("told");        // a pattern of the whole warning
        const QString fdo = QStringLiteral("org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver");
        const QString gnome = QStringLiteral("org.gnome.ScreenSaver /org/gnome/ScreenSaver");
        const QString start = QStringLiteral("^The session could not be locked: ");
        QTest::newRow("no screen saver, loginctl refuses")
            << QStringList{} << "1" << "Could not lock session: Access denied\nmore\n"
            << start + "no screen saver answers, and loginctl lock-session exited with code 1 "
                       "\\(Could not lock session: Access denied\\)$";
        QTest::newRow("screen savers refuse, loginctl silent")
            << QStringList{"!" + fdo, "!" + gnome} << "2" << ""
            << start + "the screen saver " + QRegularExpression::escape(fdo)
                   + " refused \\(org\\.freedesktop\\.DBus\\.Error\\.Failed: not now\\), "
                     "and loginctl lock-session exited with code 2$";
        QTest::newRow("loginctl crashes")
            << QStringList{} << "crash" << "" << start + "no screen saver answers, and loginctl lock-session crashed$";
        QTest::newRow("no loginctl")
            << QStringList{} << "missing" << "" << start + "no screen saver answers, and loginctl cannot be run \\(.+\\)$";
    }
    void aFailedLockSaysWhy()
    {
        QFETCH(QStringList, savers);
        QFETCH(QString, loginctl);
        QFETCH(QString, said);
        QFETCH(QString, told);
        // From a lock that worked: an earlier case's failure may still be the one told.
        lockedOnce();
        loginctlEnds(loginctl == QLatin1String("missing") ? QStringLiteral("0") : loginctl, said);
        // Without loginctl: an empty folder is all the path holds.
        const QByteArray path = qgetenv("PATH");
        auto pathBack = qScopeGuard([&] { qputenv("PATH", path); });
        QTemporaryDir empty;
        if (loginctl == QLatin1String("missing"))
            qputenv("PATH", QFile::encodeName(empty.path()));
        FakeBus fake(address, savers, &calls);
        RecordedWarnings recorded;
        const int before = lockFailures();
        QVERIFY(OSXHelper::lockScreen());
        QTRY_COMPARE_WITH_TIMEOUT(lockFailures(), before + 1, 20000);
        QCOMPARE(recorded.warnings.size(), 1);
        QVERIFY2(QRegularExpression(told).match(recorded.warnings.first()).hasMatch(),
                 qPrintable(recorded.warnings.first()));
    }

    // A lock that fails at every break says so once; a new cause is told in its turn, and a
    // lock that works ends it, so the next failure is told again.
    void aLockThatFailsAgainIsToldOncePerCause()
    {
        const QString start = QStringLiteral("The session could not be locked: no screen saver answers, and ");
        const QString exit1 = start + QStringLiteral("loginctl lock-session exited with code 1");
        const QString refused = exit1 + QStringLiteral(" (Could not lock session: Access denied)");
        const QString crashed = start + QStringLiteral("loginctl lock-session crashed");
        lockedOnce();
        RecordedWarnings recorded;
        const auto fails = [&](const QString& ending, const QString& said) {
            loginctlEnds(ending, said);
            const int before = lockFailures();
            QVERIFY(OSXHelper::lockScreen());
            QTRY_COMPARE_WITH_TIMEOUT(lockFailures(), before + 1, 20000);
        };
        fails("1", "");
        fails("1", "");
        QCOMPARE(recorded.warnings, QStringList{exit1});
        fails("1", "Could not lock session: Access denied");
        fails("1", "Could not lock session: Access denied");
        fails("crash", "");
        fails("crash", "");
        QCOMPARE(recorded.warnings, (QStringList{exit1, refused, crashed}));
        lockedOnce();
        fails("crash", "");
        QCOMPARE(recorded.warnings, (QStringList{exit1, refused, crashed, crashed}));
    }

    // The screen saver's state is the session's: the unlock monitor hears it go on and off.
    void screenSaverStateIsTheLockedState()
    {
        const QStringList savers{QStringLiteral("org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver")};
        FakeBus fake(address, savers, &calls);
        QVERIFY(fake.owns(1));
        std::unique_ptr<ScreenUnlockMonitor> monitor(ScreenUnlockMonitorFactory::createMonitor());
        QSignalSpy locked(monitor.get(), &ScreenUnlockMonitor::screenLocked);
        QSignalSpy unlocked(monitor.get(), &ScreenUnlockMonitor::screenUnlocked);
        QVERIFY(monitor->start());
        const auto announce = [&](bool active) {
            QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                             QStringLiteral("org.freedesktop.ScreenSaver"),
                                                             QStringLiteral("ActiveChanged"));
            changed << active;
            QVERIFY(fake.connection().send(changed));
        };
        announce(true);
        QTRY_COMPARE_WITH_TIMEOUT(locked.size(), 1, 20000);
        QVERIFY(monitor->isScreenLocked());
        QCOMPARE(session::currentSessionDictionary()->value(QStringLiteral("CGSSessionScreenIsLocked")), QVariant(true));
        announce(false);
        QTRY_COMPARE_WITH_TIMEOUT(unlocked.size(), 1, 20000);
        QVERIFY(!monitor->isScreenLocked());
        QCOMPARE(locked.size(), 1);
    }

    // The screen saver's state reaches its listener once per change: a change announced on
    // both paths of the service is heard once, and of the GetActive answers only the first
    // counts, never one that comes after a change. Steps: "reply PATH" answers that path's
    // GetActive (kept until then when `hold`), "signal PATH 0|1" announces a change there.
    void screenSaverStateIsHeardOncePerChange_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<bool>("fdoActive");       // GetActive's answer at each path
        QTest::addColumn<bool>("shortActive");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("heard");
        const QString fdo = QStringLiteral("/org/freedesktop/ScreenSaver");
        const QString shortPath = QStringLiteral("/ScreenSaver");
        QTest::newRow("a change announced on both paths")
            << false << false << false
            << QStringList{"signal " + fdo + " 1", "signal " + shortPath + " 1", "signal " + fdo + " 0",
                           "signal " + shortPath + " 0", "signal " + fdo + " 1"}
            << QList<bool>{false, true, false, true};
        QTest::newRow("the second reply says otherwise")
            << true << true << false
            << QStringList{"reply " + shortPath, "reply " + fdo, "signal " + fdo + " 1", "signal " + fdo + " 0"}
            << QList<bool>{false, true, false};
        QTest::newRow("the replies in the other order")
            << true << true << false
            << QStringList{"reply " + fdo, "reply " + shortPath, "signal " + fdo + " 0", "signal " + fdo + " 1"}
            << QList<bool>{true, false, true};
        QTest::newRow("a reply after a change")
            << true << false << false
            << QStringList{"signal " + fdo + " 1", "reply " + fdo, "signal " + fdo + " 0", "signal " + fdo + " 1"}
            << QList<bool>{true, false, true};
    }
    void screenSaverStateIsHeardOncePerChange()
    {
        QFETCH(bool, hold);
        QFETCH(bool, fdoActive);
        QFETCH(bool, shortActive);
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, heard);
        const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
        const QString fdo = QStringLiteral("/org/freedesktop/ScreenSaver");
        const QString shortPath = QStringLiteral("/ScreenSaver");
        FakeBus fake(address, {service + ' ' + fdo, service + ' ' + shortPath}, &calls);
        QVERIFY(fake.owns(1));
        QMap<QString, QDBusMessage> held;
        fake.saverAt(fdo)->active = fdoActive;
        fake.saverAt(shortPath)->active = shortActive;
        if (hold) {
            fake.saverAt(fdo)->held = &held;
            fake.saverAt(shortPath)->held = &held;
        }

        QList<bool> got;
        QObject owner;
        QVERIFY(session::fdo::Lock::start([&got](bool active) { got.append(active); }, &owner));
        // Both paths have been asked (and, unless held, have answered) before anything else.
        QTRY_COMPARE_WITH_TIMEOUT(calls.filter(QStringLiteral(" GetActive")).size(), 2, 20000);
        if (!hold)
            QTRY_VERIFY_WITH_TIMEOUT(!got.isEmpty(), 20000);
        for (const QString& step : std::as_const(steps)) {
            const QStringList parts = step.split(QLatin1Char(' '));
            if (parts[0] == QLatin1String("reply")) {
                QVERIFY(fake.connection().send(held.take(parts[1])));
                continue;
            }
            QDBusMessage changed =
                QDBusMessage::createSignal(parts[1], service, QStringLiteral("ActiveChanged"));
            changed << (parts[2] == QLatin1String("1"));
            QVERIFY(fake.connection().send(changed));
        }
        // The last step is a change, sent after everything else on the same connection: once
        // it is heard, so is everything before it.
        QTRY_COMPARE_WITH_TIMEOUT(got, heard, 20000);
    }

    // Start at login is an autostart entry of the running program.
    void startAtLoginIsAnAutostartEntry()
    {
        const QString path = session::xdg::entryPath(OSXHelper::loginItemIdentifier());
        QCOMPARE(path, qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/" + OSXHelper::loginItemIdentifier()
                           + ".desktop");
        QVERIFY(!OSXHelper::isAutoStartEnabled());
        QVERIFY(OSXHelper::setAutoStartEnabled(true));
        QVERIFY(OSXHelper::isAutoStartEnabled());
        QFile entry(path);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(entry.readAll().contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" /autorun\n"));
        entry.close();
        QVERIFY(OSXHelper::setAutoStartEnabled(false));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!OSXHelper::isAutoStartEnabled());
    }

    // An entry that cannot be written: start at login stays off, and the warning names the entry
    // and what kept it from being written, the step and where it was, without quotes.
    void anEntryThatCannotBeWrittenIsNamed_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("step");   // {path} the entry, {folder} its folder
        QTest::addColumn<int>("reason");
        QTest::newRow("a folder at its name") << "folder at its name" << "renaming a temporary file to {path}" << EISDIR;
        QTest::newRow("full disk") << "full disk" << "writing a temporary file in {folder}" << EFBIG;
        QTest::newRow("read-only folder") << "read-only folder" << "creating a temporary file in {folder}" << EACCES;
    }
    void anEntryThatCannotBeWrittenIsNamed()
    {
        QFETCH(QString, setup);
        QFETCH(QString, step);
        QFETCH(int, reason);
        const QString path = session::xdg::entryPath(OSXHelper::loginItemIdentifier());
        const QString folder = QFileInfo(path).absolutePath();
        const bool folderAtItsName = setup == QLatin1String("folder at its name");
        QVERIFY(QDir().mkpath(folderAtItsName ? path : folder));
        const bool readOnly = setup == QLatin1String("read-only folder");
        if (readOnly)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        auto cleanup = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(path).removeRecursively();
        });
        QString why;
        QStringList warnings;
        bool enabled = false;
        {
            NoDacOverride permissionsCount;
            std::optional<WriteLimit> limit;
            if (setup == QLatin1String("full disk"))
                limit.emplace(16);
            RecordedWarnings recorded;
            enabled = OSXHelper::setAutoStartEnabled(true, &why);
            warnings = recorded.warnings;
        }
        QVERIFY(!enabled);
        QCOMPARE(why, step.replace(QStringLiteral("{path}"), path).replace(QStringLiteral("{folder}"), folder)
                          + QStringLiteral(": ") + qt_error_string(reason));
        QCOMPARE(warnings, QStringList {QStringLiteral("Failed to update autostart entry %1: %2").arg(path, why)});
        QVERIFY(!OSXHelper::isAutoStartEnabled());
        QCOMPARE(QFileInfo(path).isDir(), folderAtItsName);
    }
};

QTEST_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
