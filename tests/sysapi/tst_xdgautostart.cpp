// Autostart entries of a freedesktop desktop, in the test's own config home; and the simulated
// login items, which write none.

#include "sysapi/session.h"
#include "sysapi/world.h"
#include "sysapi/xdgautostart.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace sysapi::session;

namespace {
const QString kId = QStringLiteral("app.example.Tool");

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestXdgAutostart : public QObject {
    Q_OBJECT
    QString configHome;

private slots:
    void initTestCase()
    {
        configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY(!configHome.isEmpty());
    }
    void init()
    {
        sysapi::World::instance().reset();
        QDir(configHome + "/autostart").removeRecursively();
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    }

    void entryPathFollowsTheConfigHome_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("/somewhere/cfg") << "/somewhere/cfg/autostart/app.example.Tool.desktop";
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.config/autostart/app.example.Tool.desktop";
        QTest::newRow("relative is ignored") << QByteArray("cfg")
                                             << QDir::homePath() + "/.config/autostart/app.example.Tool.desktop";
    }
    void entryPathFollowsTheConfigHome()
    {
        QFETCH(QByteArray, env);
        QFETCH(QString, expected);
        if (env.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", env);
        QCOMPARE(xdg::entryPath(kId), expected);
    }

    void execArgumentsAreQuoted_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "/opt/tool/bin/tool" << R"("/opt/tool/bin/tool")";
        QTest::newRow("spaces") << "/home/a b/My Apps/tool" << R"("/home/a b/My Apps/tool")";
        QTest::newRow("quote, dollar, backquote") << R"(/x/"q"$HOME`id`)" << R"("/x/\\"q\\"\\$HOME\\`id\\`")";
        QTest::newRow("backslash") << R"(/x/a\b)" << R"("/x/a\\\\b")";
        QTest::newRow("percent") << "/x/100%d" << R"("/x/100%%d")";
    }
    void execArgumentsAreQuoted()
    {
        QFETCH(QString, path);
        QFETCH(QString, quoted);
        QCOMPARE(xdg::quotedExecArgument(path), quoted);
    }

    void onAndOff()
    {
        const QString program = "/home/a b/My Apps/tool";
        const QString path = xdg::entryPath(kId);
        QVERIFY(!xdg::isEnabled(kId));
        QCOMPARE(xdg::enable(kId, program), std::nullopt);
        QVERIFY(xdg::isEnabled(kId));
        const QByteArray text = read(path);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY(text.contains("\nExec=\"/home/a b/My Apps/tool\" /autorun\n"));
        QVERIFY(!text.contains("Hidden"));
        // Written in one piece: nothing else is left in the folder.
        QCOMPARE(QDir(configHome + "/autostart").entryList(QDir::Files | QDir::Hidden),
                 QStringList{kId + ".desktop"});
        // On again replaces the entry.
        QCOMPARE(xdg::enable(kId, "/opt/tool"), std::nullopt);
        QVERIFY(read(path).contains("\nExec=\"/opt/tool\" /autorun\n"));

        QCOMPARE(xdg::disable(kId), std::nullopt);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!xdg::isEnabled(kId));
        QCOMPARE(xdg::disable(kId), std::nullopt);   // already off
    }

    void hiddenCountsAsOff_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=x\nHidden=true\n") << false;
        QTest::newRow("hidden with spaces") << QByteArray("[Desktop Entry]\nHidden = true\n") << false;
        QTest::newRow("not hidden") << QByteArray("[Desktop Entry]\nHidden=false\n") << true;
        QTest::newRow("hidden in another group") << QByteArray("[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n")
                                                 << true;
    }
    void hiddenCountsAsOff()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, enabled);
        write(xdg::entryPath(kId), text);
        QCOMPARE(xdg::isEnabled(kId), enabled);
    }

    void aRelativeProgramIsRefused()
    {
        QVERIFY(xdg::enable(kId, "tool").has_value());
        QVERIFY(xdg::enable(kId, "/x/a\nHidden=true").has_value());
        QVERIFY(!QFile::exists(xdg::entryPath(kId)));
    }

    // Offscreen the login items stay simulated: no entry is written.
    void simulatedLoginItemsWriteNoEntry()
    {
        QVERIFY(registerLoginItem(kId).ok);
        QCOMPARE(loginItemStatus(kId), LoginItemStatus::Enabled);
        QVERIFY(!QFile::exists(xdg::entryPath(kId)));
    }
};

QTEST_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"
