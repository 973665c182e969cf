/*
 * Exercises OSXHelper's static macOS helpers against simulated system APIs. The areas covered are
 * screen locking and its keyboard fallback, start at login through a login item or a LaunchAgent
 * plist, the Dock icon and the reopen proxy delegate, the nonactivating panel hook, display name
 * and built-in detection, Accessibility trust, front-app full-screen detection, and native window
 * settings. Before each test the simulated world is reset and ~/Library is deleted, so plist files
 * never carry over between tests. Small helpers read and write files and count the recorded
 * launchctl unload commands. A recording delegate stands in for an application delegate installed
 * before OSXHelper's own.
 */
#include "platform/osxhelper.h"

#include "sysapi/apps.h"
#include "sysapi/input.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/ax_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/frameworks_driver.h"
#include "sysapi/testing/hardware_driver.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/testing/session_driver.h"
#include "sysapi/testing/windows_driver.h"
#include "sysapi/windows.h"
#include "sysapi/world.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>
#include <QTest>
#include <cerrno>

using namespace sysapi;
namespace sess = sysapi::testing::session;
using LoginStatus = sysapi::session::LoginItemStatus;

namespace {
// The library that the lock path opens; the tests switch its presence and its symbol through the
// frameworks driver.
const QString kLoginLib = "/System/Library/PrivateFrameworks/login.framework/Versions/Current/login";

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, so its absence compares equal to empty
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders must be created because init deletes ~/Library before every test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

int launchctlUnloads(const QString& path)
{
    int n = 0;
    // Counts only an exact "launchctl unload <path>"; the bool adds 0 or 1 per recorded command.
    for (const auto& c : sess::commands())
        n += c.program == "launchctl" && c.arguments == QStringList{"unload", path};
    return n;
}

// Stands in for the delegate the application had before OSXHelper installs its proxy, recording
// what reaches it.
struct RecordingDelegate : apps::ApplicationDelegate {
    QStringList received;
    int reopens = 0;
    // Counts Dock reopen calls so the test can prove the proxy keeps them away from this delegate.
    bool shouldHandleReopen(bool) override
    {
        ++reopens;
        return true;
    }
    // Handles only the reopen message and applicationWillTerminate:, so a forwarded
    // applicationDidHide: is expected to come back unhandled.
    bool respondsTo(const QString& m) const override
    {
        return m == apps::kReopenMessage || m == "applicationWillTerminate:";
    }
    void receive(const QString& m) override { received << m; }
};
} // namespace

class TestOSXHelper : public QObject {
    Q_OBJECT
    QString agentPath() const { return OSXHelper::launchAgentPath(OSXHelper::bundleIdentifier()); }

private slots:
    void init()
    {
        World::instance().reset();
        // Removes LaunchAgents and everything else under ~/Library so no plist written by an
        // earlier test is found.
        QDir(QDir::homePath() + "/Library").removeRecursively();
    }
    void cleanup() { QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{}); }

    void lockPaths_data()
    {
        QTest::addColumn<bool>("library");
        QTest::addColumn<bool>("symbol");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("sourceFails");
        QTest::addColumn<bool>("eventFails");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("frameworkLocks");
        QTest::addColumn<int>("keyEvents");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QStringList>("warnings");
        const QString failed = "Failed to lock macOS session.";
        // With the framework and its symbol present, one framework lock request is made: no key
        // events and no Accessibility prompt.
        QTest::newRow("framework, no trust needed") << true << true << false << false << false << true << 1 << 0 << 0
                                                    << QStringList{};
        // Without the symbol but with trust, the fallback posts a key-down and a key-up and
        // succeeds silently.
        QTest::newRow("symbol missing, trusted") << true << false << true << false << false << true << 0 << 2 << 0
                                                 << QStringList{};
        // A library that cannot be opened warns once, then takes the same keyboard fallback.
        QTest::newRow("library missing, trusted")
            << false << true << true << false << false << true << 0 << 2 << 0
            << QStringList{"Failed to open login.framework: .*cannot open.*"};
        // The fallback needs trust: without it the user is prompted once and three warnings
        // explain the failure.
        QTest::newRow("symbol missing, not trusted")
            << true << false << false << false << false << false << 0 << 0 << 1
            << QStringList{"\\[FullScreenDetector\\] Accessibility permission not granted.*",
                           "macOS lock screen fallback requires Accessibility permission\\.", failed};
        // A failing event source ends the fallback before any key is posted.
        QTest::newRow("no event source")
            << true << false << true << true << false << false << 0 << 0 << 0
            << QStringList{"Failed to create CGEventSource for macOS lock screen fallback\\.", failed};
        QTest::newRow("no keyboard events")
            << true << false << true << false << true << false << 0 << 0 << 0
            << QStringList{"Failed to create keyboard events for macOS lock screen fallback\\.", failed};
    }
    void lockPaths()
    {
        QFETCH(bool, library);
        QFETCH(bool, symbol);
        QFETCH(bool, trusted);
        QFETCH(bool, sourceFails);
        QFETCH(bool, eventFails);
        QFETCH(bool, result);
        QFETCH(int, frameworkLocks);
        QFETCH(int, keyEvents);
        QFETCH(int, prompts);
        QFETCH(QStringList, warnings);
        testing::frameworks::setLibraryPresent(kLoginLib, library);
        testing::frameworks::setSymbolPresent(kLoginLib, "SACLockScreenImmediate", symbol);
        testing::ax::setTrusted(trusted);
        testing::input::setEventSourceFails(sourceFails);
        testing::input::setKeyboardEventFails(eventFails);
        for (const QString& w : warnings)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(w));
        // Expected warnings were registered as ignored above; any other warning fails the row.
        QTest::failOnWarning(QRegularExpression(".*"));

        QCOMPARE(OSXHelper::lockScreen(), result);
        QCOMPARE(sess::lockRequests(), frameworkLocks);
        QCOMPARE(testing::ax::promptCount(), prompts);
        // Every path, successful or not, must close the handles it opened on the login library.
        QCOMPARE(testing::frameworks::openHandles(kLoginLib), 0);
        const auto posted = testing::input::postedKeyEvents();
        QCOMPARE(posted.size(), keyEvents);
        if (keyEvents) {
            // Control-Command-Q: down, then up
            QCOMPARE(posted[0].virtualKey, quint16(12));
            QVERIFY(posted[0].keyDown);
            QVERIFY(!posted[1].keyDown);
            // The down and the up event both carry the same modifier flags.
            for (const auto& e : posted)
                QCOMPARE(e.flags, quint64(0x140000));
        }
    }

    // Login item on 13 and later; the LaunchAgent on 12.
    void startAtLogin_data()
    {
        QTest::addColumn<int>("os");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<int>("failure");   // 0 none, 1 with an error, 2 without
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("registers");
        QTest::addColumn<int>("unregisters");
        QTest::addColumn<int>("statusAfter");
        QTest::addColumn<QString>("warning");
        // Short int forms of the status enumerators, because the data columns hold ints.
        const int NR = int(LoginStatus::NotRegistered), EN = int(LoginStatus::Enabled),
                  RA = int(LoginStatus::RequiresApproval), NF = int(LoginStatus::NotFound);
        QTest::newRow("13 on from not registered") << 13 << NR << true << 0 << true << 1 << 0 << EN << "";
        // Already enabled: nothing is registered again, yet the call succeeds.
        QTest::newRow("14 on when enabled") << 14 << EN << true << 0 << true << 0 << 0 << EN << "";
        QTest::newRow("13 off when not registered") << 13 << NR << false << 0 << true << 0 << 0 << NR << "";
        QTest::newRow("13 off when enabled") << 13 << EN << false << 0 << true << 0 << 1 << NR << "";
        // A login item that needs approval is registered again when turning on and unregistered
        // when turning off.
        QTest::newRow("13 on needing approval") << 13 << RA << true << 0 << true << 1 << 0 << EN << "";
        QTest::newRow("13 off needing approval") << 13 << RA << false << 0 << true << 0 << 1 << NR << "";
        QTest::newRow("13 on, not found") << 13 << NF << true << 0 << true << 1 << 0 << EN << "";
        // On failure the status stays as it was, the result is false, and the warning appends the
        // error text.
        QTest::newRow("13 on fails with error")
            << 13 << NR << true << 1 << false << 1 << 0 << NR
            << "Failed to update macOS login item: Operation not permitted";
        // Without an error text the warning ends at the period.
        QTest::newRow("13 off fails without error")
            << 13 << EN << false << 2 << false << 0 << 1 << EN << "Failed to update macOS login item.";
    }
    void startAtLogin()
    {
        QFETCH(int, os);
        QFETCH(int, status);
        QFETCH(bool, enable);
        QFETCH(int, failure);
        QFETCH(bool, result);
        QFETCH(int, registers);
        QFETCH(int, unregisters);
        QFETCH(int, statusAfter);
        QFETCH(QString, warning);
        testing::hardware::setOsVersion(os);
        const QString id = OSXHelper::loginItemIdentifier();
        // The login item identifier is the bundle identifier with ".Bootlet" appended.
        QCOMPARE(id, OSXHelper::bundleIdentifier() + ".Bootlet");
        sess::setLoginItemStatus(id, LoginStatus(status));
        // Register and unregister fail the same way, so the row's enable value decides which
        // failure applies.
        const std::optional<QString> err = failure == 1 ? std::optional<QString>("Operation not permitted") : std::nullopt;
        if (failure) {
            sess::failRegister(err);
            sess::failUnregister(err);
        }
        // A LaunchAgent left by the older method goes with every successful call.
        QVERIFY(writeFile(agentPath(), "old"));
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QTest::failOnWarning(QRegularExpression(".*"));

        QCOMPARE(OSXHelper::setAutoStartEnabled(enable), result);
        QCOMPARE(sess::registerCalls(), registers);
        QCOMPARE(sess::unregisterCalls(), unregisters);
        sess::clearLoginItemFailures();
        QCOMPARE(int(session::loginItemStatus(id)), statusAfter);
        // The old agent is deleted exactly when the call succeeds; a failed change leaves it in
        // place.
        QCOMPARE(QFile::exists(agentPath()), !result);
        // Each successful call unloads the old agent once before deleting it.
        QCOMPARE(launchctlUnloads(agentPath()), result ? 1 : 0);
        // On 13 and later the answer follows the login item status alone, not the leftover plist.
        QCOMPARE(OSXHelper::isAutoStartEnabled(), statusAfter == int(LoginStatus::Enabled));
    }

    void launchAgentOnOlderSystems()
    {
        // 12.7 is below 13, so the LaunchAgent path is used.
        testing::hardware::setOsVersion(12, 7);
        const QString path = agentPath();
        QCOMPARE(path, QDir::homePath() + "/Library/LaunchAgents/" + OSXHelper::bundleIdentifier() + ".plist");
        // No plist yet, so auto start reads as off.
        QVERIFY(!OSXHelper::isAutoStartEnabled());

        QTest::ignoreMessage(QtDebugMsg, qPrintable("Installed LaunchAgent, auto-start setup completed: \"" + path + "\""));
        QVERIFY(OSXHelper::setAutoStartEnabled(true));
        const QByteArray written = readFile(path);
        // The file holds exactly launchAgentText for the bundle identifier with the single
        // argument "/autorun".
        QCOMPARE(written, OSXHelper::launchAgentText(OSXHelper::bundleIdentifier(), {"/autorun"}).toUtf8());
        QVERIFY(written.contains("<string>/autorun</string>"));
        QVERIFY(OSXHelper::isAutoStartEnabled());
        QCOMPARE(sess::registerCalls(), 0);
        QCOMPARE(sess::commands().size(), 0);   // not loaded: it takes effect at the next login

        // Second time: up to date, not written again.
        QFile::setPermissions(path, QFile::ReadOwner);   // a write attempt would fail and warn
        // The second call compares the existing file with the text it would write and succeeds
        // without touching it.
        QTest::ignoreMessage(QtDebugMsg, qPrintable("LaunchAgent already up to date: \"" + path + "\""));
        QTest::failOnWarning(QRegularExpression(".*"));
        QVERIFY(OSXHelper::setAutoStartEnabled(true));
        // Write permission is restored so the replacement and removal below can work.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

        // An agent of an older build with another executable path is replaced.
        QByteArray older = written;
        // Swapping the executable path makes the file differ from the expected text, and
        // isAutoStartEnabled then reads false: it checks content, not mere existence.
        older.replace(QCoreApplication::applicationFilePath().toUtf8(), "/Applications/Old.app/Contents/MacOS/Old");
        QVERIFY(writeFile(path, older));
        QVERIFY(!OSXHelper::isAutoStartEnabled());
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Installed LaunchAgent.*"));
        QVERIFY(OSXHelper::setAutoStartEnabled(true));
        // The stale agent is rewritten byte for byte to the current text.
        QCOMPARE(readFile(path), written);

        // Off: unloaded (waited for, exit code ignored) and deleted; again without a file.
        sess::setCommandExitCode(113);
        QVERIFY(OSXHelper::setAutoStartEnabled(false));
        QVERIFY(!QFile::exists(path));
        // A second disable with no file still succeeds and still runs an unload, which gives the
        // count of 2.
        QVERIFY(OSXHelper::setAutoStartEnabled(false));
        QCOMPARE(launchctlUnloads(path), 2);
        QVERIFY(!OSXHelper::isAutoStartEnabled());
    }

    // An agent that cannot be written or removed: the change fails, says why, and what was
    // there stays.
    void launchAgentUnwritable()
    {
        testing::hardware::setOsVersion(12);
        // A folder with a child at the plist path can be neither replaced by a file nor removed.
        QVERIFY(QDir().mkpath(agentPath() + "/inside"));   // a folder where the file should be
        // The plist is written to a temporary file that is then renamed onto the path; renaming
        // onto a folder fails with EISDIR, and that text is the reason reported.
        const QString notRenamed = "renaming a temporary file to " + agentPath() + ": " + qt_error_string(EISDIR);
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Failed to write plist file " + agentPath() + ": " + notRenamed));
        QString why;
        // The optional second argument receives the reason; the same text also appears in the
        // warning.
        QVERIFY(!OSXHelper::setAutoStartEnabled(true, &why));
        QCOMPARE(why, notRenamed);
        QVERIFY(!OSXHelper::isAutoStartEnabled());

        why.clear();
        // Only the start of the removal message is fixed; the error text after it is matched
        // loosely.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to remove plist file "
                                                              + QRegularExpression::escape(agentPath()) + ": .+$"));
        QVERIFY(!OSXHelper::setAutoStartEnabled(false, &why));
        QVERIFY(!why.isEmpty());
        // The failed removal leaves the folder and its content untouched.
        QVERIFY(QFileInfo(agentPath() + "/inside").isDir());
    }

    void launchAgentTextByteForByte()
    {
        const QString exe = QCoreApplication::applicationFilePath();
        // The expected text below splices in the executable path unescaped, so the path must not
        // contain XML special characters.
        QVERIFY(!exe.contains('&') && !exe.contains('<') && !exe.contains('>'));
        // The label's &, < and > must be escaped inside the plist but kept raw in the file name.
        const QString label = "org.example.a&b<c>";
        // Arguments get the same escaping, while double quotes are written as they are.
        OSXHelper::installLaunchAgent(label, {"/autorun", "x>y&z", "\"q\""});
        const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                    "<plist version=\"1.0\">\n"
                                    "<dict>\n"
                                    "    <key>Label</key>\n"
                                    "    <string>org.example.a&amp;b&lt;c&gt;</string>\n"
                                    "    <key>ProgramArguments</key>\n"
                                    "    <array>\n"
                                    "        <string>"
                                    + exe.toUtf8()
                                    + "</string>\n"
                                      "        <string>/autorun</string>\n"
                                      "        <string>x&gt;y&amp;z</string>\n"
                                      "        <string>\"q\"</string>\n"
                                      "    </array>\n"
                                      "    <key>ProcessType</key>\n"
                                      "    <string>Interactive</string>\n"
                                      "    <key>RunAtLoad</key>\n"
                                      "    <true/>\n"
                                      "</dict>\n"
                                      "</plist>\n";
        QCOMPARE(readFile(QDir::homePath() + "/Library/LaunchAgents/org.example.a&b<c>.plist"), expected);
        // Installation is checked by label: a different label reads as not installed.
        QVERIFY(OSXHelper::isLaunchAgentInstalled(label));
        QVERIFY(!OSXHelper::isLaunchAgentInstalled("org.example.other"));
    }

    void dockIconAndReopen()
    {
        OSXHelper::hideDockIcon();
        // Hiding the Dock icon switches the app to the accessory policy; showing it switches back
        // to regular.
        QCOMPARE(apps::activationPolicy(), apps::ActivationPolicy::Accessory);
        OSXHelper::showDockIcon();
        QCOMPARE(apps::activationPolicy(), apps::ActivationPolicy::Regular);
        const auto activations = World::instance().calls("apps.activateOwn");
        // Only one activation over both calls, and it ignores other apps.
        QCOMPARE(activations.size(), 1);
        QCOMPARE(activations[0].detail, QString("ignoringOtherApps"));

        RecordingDelegate previous;
        apps::setDelegate(&previous);
        int first = 0, second = 0;
        // The first install wraps the existing delegate in a proxy that becomes the application's
        // delegate.
        OSXHelper::installDockReopenHandler([&] { ++first; });
        apps::ApplicationDelegate* proxy = apps::delegate();
        QVERIFY(proxy && proxy != &previous);
        QVERIFY(!testing::apps::clickDockIcon(true));   // answered NO: no reopen of the system's own
        QCOMPARE(first, 1);
        // A second install replaces the callback but keeps the same proxy.
        OSXHelper::installDockReopenHandler([&] { ++second; });
        QCOMPARE(apps::delegate(), proxy);   // created once
        // Only the newest callback runs, whatever the visible-windows flag is.
        QVERIFY(!testing::apps::clickDockIcon(false));
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
        QCOMPARE(previous.reopens, 0);   // the old delegate never sees Dock clicks

        // Every other message still reaches the delegate installed before.
        QVERIFY(testing::apps::sendDelegateMessage("applicationWillTerminate:"));
        QCOMPARE(previous.received, QStringList{"applicationWillTerminate:"});
        // The previous delegate does not handle this one, so nothing does.
        QVERIFY(!testing::apps::sendDelegateMessage("applicationDidHide:"));

        // Clearing removes the callback but leaves the proxy installed; clicks are still answered
        // NO and run nothing.
        OSXHelper::clearDockReopenHandler();
        QVERIFY(!testing::apps::clickDockIcon(true));
        QCOMPARE(second, 1);
        QCOMPARE(apps::delegate(), proxy);
        // Detaches the stack-allocated delegate before it goes out of scope.
        apps::setDelegate(nullptr);
    }

    void nonactivatingPanels()
    {
        // Any warning from installing or toggling the hook fails the test.
        QTest::failOnWarning(QRegularExpression(".*"));
        OSXHelper::installNonactivatingPanelSwizzle();
        OSXHelper::enableNonactivatingPanelSwizzle();
        OSXHelper::enableNonactivatingPanelSwizzle();
        // Install plus two enables put the init hook in place only once.
        QCOMPARE(World::instance().calls("windows.installPanelInitHook").size(), 1);
        QWidget on(nullptr, Qt::Tool);
        // winId forces the native window to be created now, while the hook is enabled.
        on.winId();
        OSXHelper::disableNonactivatingPanelSwizzle();
        // Disabling leaves the hook installed; it only stops affecting windows created afterwards.
        QVERIFY(windows::panelInitHookInstalled());
        QWidget off(nullptr, Qt::Tool);
        off.winId();
        const auto nOn = windows::numberForView(on.winId());
        const auto nOff = windows::numberForView(off.winId());
        QVERIFY(windows::createdNonactivating(nOn));
        QVERIFY(windows::styleMask(nOn) & windows::kStyleNonactivatingPanel);
        QVERIFY(!windows::createdNonactivating(nOff));
        QVERIFY(!(windows::styleMask(nOff) & windows::kStyleNonactivatingPanel));
    }

    void normalizeDisplayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("normalized");
        // Letters are lowercased, and white space, '-' and '_' are dropped.
        QTest::newRow("plain") << "Built-in Retina Display" << "builtinretinadisplay";
        QTest::newRow("runs of white space") << "  LG \t Ultra_Fine\n 5K " << "lgultrafine5k";
        // A name made only of separators, like an empty one, normalizes to an empty string.
        QTest::newRow("only separators") << " - _ -- __ " << "";
        QTest::newRow("empty") << "" << "";
    }
    void normalizeDisplayName()
    {
        QFETCH(QString, name);
        QFETCH(QString, normalized);
        QCOMPARE(OSXHelper::normalizeDisplayName(name), normalized);
    }

    void displayBuiltinState_data()
    {
        QTest::addColumn<bool>("builtinFlag");
        QTest::addColumn<bool>("service");
        QTest::addColumn<QVariant>("entry");   // invalid: the entry is missing
        QTest::addColumn<QVariant>("name");    // invalid: the screen has no name
        // 0 means built-in, 1 external and 2 unknown, as the isBuiltinDisplay check below shows.
        QTest::addColumn<int>("state");
        const QVariant none;
        // The built-in flag wins even over an entry that says false.
        QTest::newRow("built-in flag") << true << true << QVariant(false) << QVariant("Panel") << 0;
        QTest::newRow("entry true") << false << true << QVariant(true) << QVariant("Panel") << 0;
        // An entry of false marks the display external when its name gives no hint.
        QTest::newRow("entry false") << false << true << QVariant(false) << QVariant("LG UltraFine") << 1;
        QTest::newRow("entry missing") << false << true << none << QVariant("LG UltraFine") << 2;
        QTest::newRow("entry not a boolean") << false << true << QVariant(1) << QVariant("LG") << 2;
        // Without a service the entry is not used, so the state is unknown.
        QTest::newRow("no service") << false << false << QVariant(false) << QVariant("LG") << 2;
        // Name hints ignore case and separators and take precedence over a false or missing entry:
        // "Built-In", "BUILT_IN", "built  in" and "xBuiltinx" all match.
        QTest::newRow("name Built-In") << false << true << QVariant(false) << QVariant("Color LCD Built-In") << 0;
        QTest::newRow("name BUILT_IN") << false << true << none << QVariant("BUILT_IN panel") << 0;
        QTest::newRow("name built in") << false << true << QVariant(false) << QVariant("my built  in") << 0;
        QTest::newRow("name builtin") << false << true << none << QVariant("xBuiltinx") << 0;
        QTest::newRow("no name") << false << true << none << none << 2;
    }
    void displayBuiltinState()
    {
        QFETCH(bool, builtinFlag);
        QFETCH(bool, service);
        QFETCH(QVariant, entry);
        QFETCH(QVariant, name);
        QFETCH(int, state);
        testing::displays::clear();
        testing::displays::DisplaySpec spec;
        spec.builtin = builtinFlag;
        spec.hasService = service;
        spec.name = name.isValid() ? std::optional<QString>(name.toString()) : std::nullopt;
        // A plain display added first checks the default name and makes sure n is not the first
        // display.
        const auto other = testing::displays::addDisplay();
        const auto n = testing::displays::addDisplay(spec);
        testing::displays::setInfoBuiltinEntry(n, entry.isValid() ? std::optional<QVariant>(entry) : std::nullopt);
        QCOMPARE(OSXHelper::getDisplayBuiltinState(n), state);
        QCOMPARE(OSXHelper::isBuiltinDisplay(n), state == 0);
        QCOMPARE(OSXHelper::getDisplayNameFromCocoa(n), name.isValid() ? name.toString() : QString());
        QCOMPARE(OSXHelper::getDisplayNameFromCocoa(other), QString("Simulated Display"));
        // Display 0 is unknown.
        QCOMPARE(OSXHelper::getDisplayBuiltinState(0), 2);
        // An id with no display gives an empty name.
        QCOMPARE(OSXHelper::getDisplayNameFromCocoa(n + 100), QString());
    }

    void displayWithoutScreen()
    {
        testing::displays::clear();
        testing::displays::DisplaySpec spec;
        spec.name = "Built-in Display";
        spec.hasScreen = false;
        const auto n = testing::displays::addDisplay(spec);
        // The name comes from the screen, so without a screen it is empty and the built-in name
        // cannot mark the display.
        QCOMPARE(OSXHelper::getDisplayNameFromCocoa(n), QString());
        QCOMPARE(OSXHelper::getDisplayBuiltinState(n), 1);   // the entry holds the flag: external
    }

    void machineAndTrust()
    {
        testing::hardware::setArm64(false);
        QVERIFY(!OSXHelper::isAppleSilicon());
        testing::hardware::setArm64(true);
        QVERIFY(OSXHelper::isAppleSilicon());

        testing::ax::setTrusted(false);
        // Checking trust never prompts; only a request does.
        QVERIFY(!OSXHelper::checkAccessibilityTrust());
        for (int i = 1; i <= 2; ++i) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Accessibility permission not granted"));
            QVERIFY(!OSXHelper::requestAccessibilityTrust());
            QCOMPARE(testing::ax::promptCount(), i);   // the prompt on every call
        }
        testing::ax::setTrusted(true);
        QVERIFY(OSXHelper::checkAccessibilityTrust());
        QVERIFY(OSXHelper::requestAccessibilityTrust());
        // A request while trusted shows no prompt, so the count stays at 2.
        QCOMPARE(testing::ax::promptCount(), 2);
    }

    void frontAppFullScreen_data()
    {
        QTest::addColumn<bool>("front");
        QTest::addColumn<bool>("createFails");
        QTest::addColumn<QVariantList>("fullScreenValues");   // one window per value; invalid: key missing
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("warning");
        // Without a frontmost app there is a warning and the result is false.
        QTest::newRow("no front app") << false << false << QVariantList{} << false
                                      << "[FullScreenDetector] No frontmost application found.";
        QTest::newRow("element fails") << true << true << QVariantList{true} << false
                                       << "[FullScreenDetector] Failed to create AXUIElement for app.";
        QTest::newRow("no windows") << true << false << QVariantList{} << false << "";
        QTest::newRow("second is full screen") << true << false << QVariantList{false, true} << true << "";
        // Only a true boolean counts: the integer 1 and a missing key both read as not full
        // screen.
        QTest::newRow("not a boolean") << true << false << QVariantList{1, QVariant()} << false << "";
    }
    void frontAppFullScreen()
    {
        QFETCH(bool, front);
        QFETCH(bool, createFails);
        QFETCH(QVariantList, fullScreenValues);
        QFETCH(bool, expected);
        QFETCH(QString, warning);
        testing::ax::setTrusted(true);
        testing::apps::addApp(4242, "Player", "org.example.player");
        testing::apps::setFrontmost(front ? std::optional<apps::Pid>(4242) : std::nullopt);
        testing::ax::setCreateApplicationFails(createFails);
        QList<QVariantMap> windows;
        for (const QVariant& v : fullScreenValues) {
            QVariantMap w{{"AXTitle", "w"}};
            if (v.isValid())
                w.insert("AXFullScreen", v);
            windows << w;
        }
        // With no values, no window list is set for the app at all.
        if (!fullScreenValues.isEmpty())
            testing::ax::setWindows(4242, windows);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QCOMPARE(OSXHelper::isFrontAppFullScreen(), expected);
        // Every Accessibility element created on the way has been released, whichever branch
        // returned.
        QCOMPARE(testing::ax::liveElements(), 0);
    }

    void nativeWindows()
    {
        QWidget w;
        w.setAttribute(Qt::WA_NativeWindow);
        const auto view = (unsigned long long)w.winId();
        const auto n = windows::numberForView(WId(view));
        QVERIFY(n);
        // Calls with a zero or unknown view id must return before any simulated system call is
        // recorded.
        const int logged = int(World::instance().calls().size());
        OSXHelper::SetWindowNoShadow(0);
        OSXHelper::setWindowTopMostWithoutFocus(0);
        OSXHelper::ForceUpdateWindow(987654);   // no such view
        QVERIFY(!OSXHelper::setNonactivatingPanel(0));
        QCOMPARE(int(World::instance().calls().size()), logged);

        OSXHelper::SetWindowNoShadow(view);
        QVERIFY(!windows::hasShadow(n));
        const quint64 before = windows::styleMask(n);
        // Raises the window level, sets its collection behavior and adds one style bit while
        // keeping the existing bits, and orders the window front exactly once.
        OSXHelper::setWindowTopMostWithoutFocus(view);
        QCOMPARE(windows::level(n), 25);
        QVERIFY(!windows::hidesOnDeactivate(n));
        QCOMPARE(windows::collectionBehavior(n), quint64(1));
        QCOMPARE(windows::styleMask(n), before | 0x80);
        QCOMPARE(World::instance().calls("windows.orderFrontRegardless").size(), 1);

        // When the window does not respond to the prevents-activation setting,
        // setNonactivatingPanel reports false.
        testing::windows::setRespondsToPreventsActivation(false);
        QVERIFY(!OSXHelper::setNonactivatingPanel(view));
        testing::windows::setRespondsToPreventsActivation(true);
        // When it does respond, the call succeeds and the setting is on.
        QVERIFY(OSXHelper::setNonactivatingPanel(view));
        QVERIFY(windows::preventsActivation(n));
    }
};

QTEST_MAIN(TestOSXHelper)
#include "tst_osxhelper.moc"
