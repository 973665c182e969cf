// Autostart entries of a freedesktop desktop, in the test's own config home; and the simulated
// login items, which write none.

#include "sysapi/session.h"
#include "sysapi/world.h"
#include "sysapi/xdgautostart.h"
#include "tests/core/writelimit.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <optional>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace sysapi::session;

namespace {
// The entry file is named after this id with .desktop added.
const QString kId = QStringLiteral("app.example.Tool");

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ino_t inodeOf(const QString& path)
{
    struct stat st {};
    // lstat gives the inode of a link itself, not its target; 0 when the path is missing.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

void write(const QString& path, const QByteArray& bytes)
{
    // Makes any missing parent folders first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A folder with no room left: a small tmpfs mounted in a mount namespace of this process's own
// (so nothing outlives the test), filled up. Needs root; isMounted() says whether it worked.
class FullFolder {
public:
    // Mounting needs root; without it unshare or mount fails and the constructor returns with
    // m_mounted false.
    explicit FullFolder(const QString& folder)
        : m_folder(QFile::encodeName(folder))
    {
        // The new namespace first marks every mount private and recursive, so the tmpfs mounted
        // next does not reach other namespaces.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        // 64k is sixteen 4096-byte blocks; the tmpfs hides what the folder held before.
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~FullFolder()
    {
        // A lazy detach, so the unmount succeeds even while something still holds files open
        // there.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    // Takes every block left.
    bool fill()
    {
        QFile filler(QFile::decodeName(m_folder) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'f');
        // Writes 4096-byte blocks until a write or flush falls short.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        QFile probe(QFile::decodeName(m_folder) + QStringLiteral("/probe"));
        // Full means even one more byte cannot be written; the probe is removed either way.
        const bool full = !probe.open(QIODevice::WriteOnly) || probe.write("x") != 1 || !probe.flush();
        probe.close();
        probe.remove();
        return full;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
} // namespace

class TestXdgAutostart : public QObject {
    Q_OBJECT
    QString configHome;

private slots:
    void initTestCase()
    {
        // The runner must give the test its own config home; it is saved here to be restored
        // before each test.
        configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY(!configHome.isEmpty());
    }
    void init()
    {
        // Restores the config home that entryPathFollowsTheConfigHome changes and clears any entry
        // a test left.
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
        // A relative value is treated as unset and falls back to ~/.config.
        QTest::newRow("relative is ignored") << QByteArray("cfg")
                                             << QDir::homePath() + "/.config/autostart/app.example.Tool.desktop";
    }
    void entryPathFollowsTheConfigHome()
    {
        QFETCH(QByteArray, env);
        QFETCH(QString, expected);
        // An empty row value stands for an unset variable.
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
        // Inside the quotes each quote, dollar and backquote gets a backslash, and that backslash
        // is then doubled by string escaping: " becomes \\".
        QTest::newRow("quote, dollar, backquote") << R"(/x/"q"$HOME`id`)" << R"("/x/\\"q\\"\\$HOME\\`id\\`")";
        // One backslash becomes four: escaped once inside the quotes, then each of the two escaped
        // again.
        QTest::newRow("backslash") << R"(/x/a\b)" << R"("/x/a\\\\b")";
        // A percent is doubled so it is not read as a field code.
        QTest::newRow("percent") << "/x/100%d" << R"("/x/100%%d")";
        // The tab is written as the two characters backslash and t.
        QTest::newRow("tab") << "/x/a\tb" << R"("/x/a\tb")";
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
        // init removed the folder, so the entry starts off.
        QVERIFY(!xdg::isEnabled(kId));
        // nullopt means success; a value would hold the reason for failing.
        QCOMPARE(xdg::enable(kId, program), std::nullopt);
        QVERIFY(xdg::isEnabled(kId));
        const QByteArray text = read(path);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        // The program is quoted and followed by the /autorun argument.
        QVERIFY(text.contains("\nExec=\"/home/a b/My Apps/tool\" /autorun\n"));
        QVERIFY(!text.contains("Hidden"));
        // Written in one piece: nothing else is left in the folder.
        QCOMPARE(QDir(configHome + "/autostart").entryList(QDir::Files | QDir::Hidden),
                 QStringList{kId + ".desktop"});
        // On again replaces the entry.
        QCOMPARE(xdg::enable(kId, "/opt/tool"), std::nullopt);
        QVERIFY(read(path).contains("\nExec=\"/opt/tool\" /autorun\n"));
        // The same entry again writes nothing: the file is the one written before.
        const ino_t written = inodeOf(path);
        QCOMPARE(xdg::enable(kId, "/opt/tool"), std::nullopt);
        QCOMPARE(inodeOf(path), written);

        QCOMPARE(xdg::disable(kId), std::nullopt);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!xdg::isEnabled(kId));
        // Turning off an entry that is already off still succeeds.
        QCOMPARE(xdg::disable(kId), std::nullopt);   // already off
    }

    void hiddenCountsAsOff_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("enabled");
        // Only Hidden=true in the Desktop Entry group counts; spaces around the equals sign are
        // allowed.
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
        // Writes the entry by hand, making its folder as needed.
        write(xdg::entryPath(kId), text);
        QCOMPARE(xdg::isEnabled(kId), enabled);
    }

    // A tab reads back as a tab: the entry holds only its escape, no raw control character.
    void aTabIsWrittenEscaped()
    {
        QCOMPARE(xdg::enable(kId, "/opt/a\tb/tool"), std::nullopt);
        const QByteArray text = read(xdg::entryPath(kId));
        QVERIFY(text.contains("\nExec=\"/opt/a\\tb/tool\" /autorun\n"));
        // Every byte is at least 0x20 or a newline, so no raw tab or other control character is
        // left.
        for (const char c : text)
            QVERIFY2(uchar(c) >= 0x20 || c == '\n', qPrintable(QString::number(uchar(c))));
    }

    void pathsThatCannotStartItAreRefused_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("relative") << "tool";
        // A newline would let a path add a line of its own, such as Hidden=true.
        QTest::newRow("newline") << "/x/a\nHidden=true";
        QTest::newRow("carriage return") << "/x/a\rb";
        QTest::newRow("escape") << "/x/a\x1b[31mb";
        QTest::newRow("other control") << "/x/a\x01/b";
        QTest::newRow("delete") << "/x/a\x7f";
        // 0x85 is a C1 control character outside ASCII.
        QTest::newRow("C1 control") << QString("/x/a") + QChar(0x85);
    }
    void pathsThatCannotStartItAreRefused()
    {
        QFETCH(QString, program);
        QVERIFY(xdg::enable(kId, program).has_value());
        // A refused path leaves no entry behind.
        QVERIFY(!QFile::exists(xdg::entryPath(kId)));
    }

    // A full disk leaves the entry there as it was, and enabling says it failed.
    void aFailedWriteKeepsTheEntry()
    {
        const QString folder = configHome + "/autostart";
        QVERIFY(QDir().mkpath(folder));
        FullFolder full(folder);
        std::optional<WriteLimit> limit;
        qInfo("the full disk is %s", full.isMounted() ? "a filled tmpfs" : "a limit on file size");
        if (full.isMounted()) {
            // The old entry is written while there is still room, and only then is the room taken.
            QCOMPARE(xdg::enable(kId, "/opt/old/tool"), std::nullopt);
            QVERIFY(full.fill());
        } else {
            // Without the rights to mount, a limit on file size fails the write the same way.
            QCOMPARE(xdg::enable(kId, "/opt/old/tool"), std::nullopt);
            limit.emplace(16);
            QVERIFY(limit->active());
        }
        const QByteArray old = read(xdg::entryPath(kId));
        QVERIFY(old.contains("/opt/old/tool"));
        // A longer path needs more room than the first entry, so the write cannot reuse its space.
        QVERIFY(xdg::enable(kId, "/opt/a/much/longer/path/than/before/so/it/needs/more/room/tool").has_value());
        // The limit is lifted before reading back the entry.
        limit.reset();
        QCOMPARE(read(xdg::entryPath(kId)), old);
        QVERIFY(xdg::isEnabled(kId));
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.removeAll("filler");
        // Apart from the filler, only the old entry is left: no temporary file remains.
        QCOMPARE(left, QStringList {kId + ".desktop"});
    }

    // An entry that is a link (to a file of the user's dotfiles) is replaced by our own file; what
    // it pointed to is left alone.
    void aLinkIsReplacedNotFollowed()
    {
        const QString path = xdg::entryPath(kId);
        const QString theirs = configHome + "/dotfiles/tool.desktop";
        write(theirs, "[Desktop Entry]\nExec=theirs\n");
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QFile::link(theirs, path));
        // The link is replaced by a regular file rather than written through.
        QCOMPARE(xdg::enable(kId, "/opt/tool"), std::nullopt);
        QVERIFY(!QFileInfo(path).isSymLink());
        QVERIFY(read(path).contains("\nExec=\"/opt/tool\" /autorun\n"));
        QCOMPARE(read(theirs), QByteArray("[Desktop Entry]\nExec=theirs\n"));
        // init clears only the autostart folder, so the dotfiles folder is removed here.
        QDir(configHome + "/dotfiles").removeRecursively();
    }

    // What a write killed half-way left beside the entry goes when the entry is next read: only
    // regular files of our own temporary form, never a folder, a link or another name.
    void leftoversOfAKilledWriteGo()
    {
        const QString folder = configHome + "/autostart";
        const QString entry = kId + ".desktop";
        write(folder + "/" + entry, "[Desktop Entry]\nExec=x\n");
        // Our temporary form is the entry name, .saving- and exactly six letters or digits.
        const QStringList ours {entry + ".saving-Ab12Cd", entry + ".saving-000000"};
        // Five or seven characters after the dash, another entry's name, or another suffix are
        // left alone.
        const QStringList others {entry + ".saving-Ab12C", entry + ".saving-Ab12Cde", "other.desktop.saving-Ab12Cd",
                                  entry + ".backup"};
        for (const QString& name : ours + others)
            write(folder + "/" + name, "x");
        write(configHome + "/elsewhere", "linked");
        // A link of our form stays, and its target is left untouched.
        QVERIFY(QFile::link(configHome + "/elsewhere", folder + "/" + entry + ".saving-Link00"));
        QVERIFY(QDir().mkpath(folder + "/" + entry + ".saving-Folder"));
        auto cleanup = qScopeGuard([&] { QFile::remove(configHome + "/elsewhere"); });

        // Reading the entry is what removes the leftovers.
        QVERIFY(xdg::isEnabled(kId));
        // System is included so that links are listed too.
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QStringList expected = others + QStringList {entry, entry + ".saving-Link00", entry + ".saving-Folder"};
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
        QCOMPARE(read(configHome + "/elsewhere"), QByteArray("linked"));
    }

    // Offscreen the login items stay simulated: no entry is written.
    void simulatedLoginItemsWriteNoEntry()
    {
        // Offscreen, registering reports success and Enabled without touching the autostart
        // folder.
        QVERIFY(registerLoginItem(kId).ok);
        QCOMPARE(loginItemStatus(kId), LoginItemStatus::Enabled);
        QVERIFY(!QFile::exists(xdg::entryPath(kId)));
    }
};

QTEST_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"
