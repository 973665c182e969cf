/*
 * Wraps system calls behind static helpers. The session is locked through a lock function loaded
 * at run time, or failing that by posting the lock shortcut. Start at login uses a registered
 * login item on major version 13 and later, and a per-user LaunchAgent plist before that. Dock
 * clicks are caught by a proxy that replaces the application delegate once and forwards every
 * other message to the delegate it displaced, running whatever handler the function-local slot
 * holds at click time. The built-in display test combines a direct query, the registry's info
 * dictionary and the screen's localized name.
 */
#include "osxhelper.h"

#include "sysapi/apps.h"
#include "sysapi/ax.h"
#include "sysapi/displays.h"
#include "sysapi/frameworks.h"
#include "sysapi/hardware.h"
#include "sysapi/input.h"
#include "sysapi/savedfile.h"
#include "sysapi/session.h"
#include "sysapi/windows.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

namespace {

constexpr char kBundleIdentifier[] = "app.soflumina.Soflumina";
constexpr char kLoginFramework[] = "/System/Library/PrivateFrameworks/login.framework/Versions/Current/login";
// Key code sent with Control and Command in lockThroughShortcut.
constexpr quint16 kVirtualKeyQ = 12;
// Window level given by setWindowTopMostWithoutFocus.
constexpr int kStatusWindowLevel = 25;
// The agent is ours: a link at its name is replaced, and what it pointed to is left alone.
constexpr sysapi::files::Links kAgentLinks = sysapi::files::Links::Replace;

// ---- Session lock -------------------------------------------------------------------------

bool lockThroughLoginFramework()
{
    // Returns false only when the library or its lock symbol cannot be found; the library is
    // closed on every path after it opened.
    sysapi::frameworks::Handle lib = sysapi::frameworks::open(QString::fromLatin1(kLoginFramework));
    if (!lib) {
        qWarning() << "Failed to open login.framework:" << sysapi::frameworks::lastError();
        return false;
    }
    using LockFn = int (*)();
    auto lock = reinterpret_cast<LockFn>(sysapi::frameworks::findSymbol(lib, "SACLockScreenImmediate"));
    if (!lock) {
        sysapi::frameworks::close(lib);
        return false;
    }
    // The int result is discarded, so true means only that the call was made, and lockScreen then
    // never tries the shortcut.
    lock();
    sysapi::frameworks::close(lib);
    return true;
}

// Control-Command-Q, the system's own lock shortcut.
bool lockThroughShortcut()
{
    using namespace sysapi::input;
    // Posting these events needs Accessibility trust, which lockScreen checks before calling here.
    const EventSource source = createEventSource(SourceState::HIDSystem);
    if (!source) {
        qWarning() << "Failed to create CGEventSource for macOS lock screen fallback.";
        return false;
    }
    auto down = createKeyboardEvent(source, kVirtualKeyQ, true);
    auto up = createKeyboardEvent(source, kVirtualKeyQ, false);
    // Both events must exist before either is posted, so a press is never sent without its
    // release; the source is released on this path and after posting.
    if (!down || !up) {
        releaseEventSource(source);
        qWarning() << "Failed to create keyboard events for macOS lock screen fallback.";
        return false;
    }
    // The modifiers go on both events, so the chord holds on press and on release.
    down->flags = kFlagControl | kFlagCommand;
    up->flags = kFlagControl | kFlagCommand;
    postKeyboardEvent(*down);
    postKeyboardEvent(*up);
    releaseEventSource(source);
    return true;
}

// ---- LaunchAgent ----------------------------------------------------------------------------

QString xmlEscaped(const QString& text)
{
    // Each character is handled once, so the ampersands of inserted entities are not escaped
    // again; quotes stay as they are, since every escaped value lands in element text. Example:
    // a<b&c becomes a&lt;b&amp;c.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

// ---- Dock click -----------------------------------------------------------------------------

std::function<void()>& dockHandler()
{
    // An empty function means no handler: the proxy still takes Dock clicks but does nothing with
    // them.
    static std::function<void()> handler;
    return handler;
}

// Takes the application delegate's place: answers Dock clicks itself and passes every other
// message on to the delegate it replaced.
class SFLApplicationDelegateProxy final : public sysapi::apps::ApplicationDelegate {
public:
    sysapi::apps::ApplicationDelegate* previousDelegate = nullptr;   // not owned

    // Runs the handler when one is set and returns false whatever happens, so the click is not
    // taken any further.
    bool shouldHandleReopen(bool /*hasVisibleWindows*/) override
    {
        if (dockHandler())
            dockHandler()();
        return false;
    }
    bool respondsTo(const QString& message) const override
    {
        // Claims the reopen message even without a previous delegate, and otherwise whatever the
        // replaced delegate answers.
        return message == QLatin1String(sysapi::apps::kReopenMessage)
            || (previousDelegate && previousDelegate->respondsTo(message));
    }
    void receive(const QString& message) override
    {
        // A message the replaced delegate does not answer is dropped.
        if (previousDelegate && previousDelegate->respondsTo(message))
            previousDelegate->receive(message);
    }
};

SFLApplicationDelegateProxy* g_proxy = nullptr;   // created once, kept until exit

// ---- Native windows -------------------------------------------------------------------------

sysapi::windows::Number windowOfView(unsigned long long view)
{
    // A null view gives 0, which every caller below treats as no window.
    return view ? sysapi::windows::numberForView(WId(view)) : 0;
}

} // namespace

QString OSXHelper::bundleIdentifier()
{
    return QString::fromLatin1(kBundleIdentifier);
}

QString OSXHelper::loginItemIdentifier()
{
    // The helper's identifier is the bundle identifier with a fixed suffix.
    return bundleIdentifier() + QStringLiteral(".Bootlet");
}

bool OSXHelper::lockScreen()
{
    // The shortcut is tried only when the framework call could not be made.
    if (lockThroughLoginFramework())
        return true;
    if (sysapi::ax::isProcessTrusted()) {
        if (lockThroughShortcut())
            return true;
    } else {
        // Without trust this raises the system prompt and fails, so the lock can succeed only on a
        // later call, once trust is granted.
        requestAccessibilityTrust();
        qWarning() << "macOS lock screen fallback requires Accessibility permission.";
    }
    qWarning() << "Failed to lock macOS session.";
    return false;
}

bool OSXHelper::setAutoStartEnabled(bool enable, QString* error)
{
    using sysapi::session::LoginItemStatus;
    // Major version 13 and later use the login-item service; earlier systems use a LaunchAgent
    // plist.
    if (sysapi::hardware::osVersion().major >= 13) {
        const QString id = loginItemIdentifier();
        const LoginItemStatus status = sysapi::session::loginItemStatus(id);
        // Already in the wanted state, so nothing is registered, but a LaunchAgent under the
        // bundle label is still removed, leaving the login item as the only way to start.
        if ((enable && status == LoginItemStatus::Enabled) || (!enable && status == LoginItemStatus::NotRegistered)) {
            uninstallLaunchAgent(bundleIdentifier());
            return true;
        }
        // The result carries ok and an optional message; both directions share the handling below.
        const auto result = enable ? sysapi::session::registerLoginItem(id) : sysapi::session::unregisterLoginItem(id);
        if (result.ok) {
            uninstallLaunchAgent(bundleIdentifier());
            return true;
        }
        const QString item = sysapi::session::loginItemName(id);
        if (result.error)
            qWarning().noquote().nospace() << "Failed to update " << item << ": " << *result.error;
        else
            qWarning().noquote().nospace() << "Failed to update " << item << ".";
        // error gets the message, or an empty string when the system gave none.
        if (error)
            *error = result.error.value_or(QString());
        return false;
    }
    // On older systems the agent runs this executable with /autorun.
    if (enable)
        return installLaunchAgent(bundleIdentifier(), {QStringLiteral("/autorun")}, error);
    return uninstallLaunchAgent(bundleIdentifier(), error);
}

bool OSXHelper::isAutoStartEnabled()
{
    if (sysapi::hardware::osVersion().major >= 13)
        return sysapi::session::loginItemStatus(loginItemIdentifier()) == sysapi::session::LoginItemStatus::Enabled;
    // Installed means the plist exists and names this executable.
    return isLaunchAgentInstalled(bundleIdentifier());
}

QString OSXHelper::launchAgentPath(const QString& label)
{
    // Per-user LaunchAgents folder in the home directory; the file name is the label plus .plist.
    return QDir::homePath() + QStringLiteral("/Library/LaunchAgents/") + label + QStringLiteral(".plist");
}

QString OSXHelper::launchAgentText(const QString& label, const QList<QString>& arguments)
{
    // Built by hand as text: ProgramArguments starts with this executable's path, followed by each
    // argument, all escaped. RunAtLoad makes launchd start it as soon as it loads the agent.
    QString t;
    t += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    t += QLatin1String("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n");
    t += QLatin1String("<plist version=\"1.0\">\n");
    t += QLatin1String("<dict>\n");
    t += QLatin1String("    <key>Label</key>\n");
    t += QLatin1String("    <string>") + xmlEscaped(label) + QLatin1String("</string>\n");
    t += QLatin1String("    <key>ProgramArguments</key>\n");
    t += QLatin1String("    <array>\n");
    t += QLatin1String("        <string>") + xmlEscaped(QCoreApplication::applicationFilePath())
         + QLatin1String("</string>\n");
    for (const QString& arg : arguments)
        t += QLatin1String("        <string>") + xmlEscaped(arg) + QLatin1String("</string>\n");
    t += QLatin1String("    </array>\n");
    t += QLatin1String("    <key>ProcessType</key>\n");
    t += QLatin1String("    <string>Interactive</string>\n");
    t += QLatin1String("    <key>RunAtLoad</key>\n");
    t += QLatin1String("    <true/>\n");
    t += QLatin1String("</dict>\n");
    t += QLatin1String("</plist>\n");
    return t;
}

bool OSXHelper::installLaunchAgent(const QString& label, const QList<QString>& arguments, QString* error)
{
    // The result of mkpath is not checked; a folder that cannot be made surfaces as a write
    // failure below.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/Library/LaunchAgents"));
    const QString path = launchAgentPath(label);

    const QByteArray bytes = launchAgentText(label, arguments).toUtf8();
    // Identical contents write nothing, so enabling again leaves the file untouched.
    if (sysapi::files::holds(path, bytes)) {
        qDebug() << "LaunchAgent already up to date:" << path;
        return true;
    }
    // Whole or not at all: a failed write keeps the agent that was there.
    sysapi::files::removeLeftovers(path, kAgentLinks);
    QString why;
    // Mode 0644: owner read and write, everyone else read; why carries the reason and is copied
    // into error.
    if (!sysapi::files::replace(path, kAgentLinks, bytes, 0644, &why)) {
        qWarning().noquote().nospace() << "Failed to write plist file " << path << ": " << why;
        if (error)
            *error = why;
        return false;
    }
    qDebug() << "Installed LaunchAgent, auto-start setup completed:" << path;
    return true;
}

bool OSXHelper::uninstallLaunchAgent(const QString& label, QString* error)
{
    const QString path = launchAgentPath(label);
    // Unloaded from launchd before the file goes; the command's result is ignored, so an agent
    // that was never loaded does not fail the call.
    sysapi::session::runCommand(QStringLiteral("launchctl"), {QStringLiteral("unload"), path});
    QFile file(path);
    // A missing file counts as success, so uninstalling twice returns true both times.
    if (!file.exists() || file.remove())
        return true;
    qWarning().noquote().nospace() << "Failed to remove plist file " << path << ": " << file.errorString();
    if (error)
        *error = file.errorString();
    return false;
}

bool OSXHelper::isLaunchAgentInstalled(const QString& label)
{
    QFile file(launchAgentPath(label));
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    // The path is compared escaped, as it was written; an agent written for this executable at
    // another location reads as not installed.
    return text.contains(xmlEscaped(QCoreApplication::applicationFilePath()), Qt::CaseSensitive);
}

void OSXHelper::hideDockIcon()
{
    // The accessory policy takes the icon off the Dock.
    sysapi::apps::setActivationPolicy(sysapi::apps::ActivationPolicy::Accessory);
}

void OSXHelper::showDockIcon()
{
    sysapi::apps::setActivationPolicy(sysapi::apps::ActivationPolicy::Regular);
    // After the icon comes back the application is also activated.
    sysapi::apps::activateOwn(true);
}

void OSXHelper::installDockReopenHandler(std::function<void()> handler)
{
    // The handler is replaced on every call, but the proxy is put in only once: later calls find
    // g_proxy set and leave the delegate chain as it is.
    dockHandler() = std::move(handler);
    if (g_proxy)
        return;
    // Function-local static, so the proxy outlives every call; the delegate it replaces is read
    // before the proxy takes its place.
    static SFLApplicationDelegateProxy proxy;
    g_proxy = &proxy;
    g_proxy->previousDelegate = sysapi::apps::delegate();
    sysapi::apps::setDelegate(g_proxy);
}

void OSXHelper::clearDockReopenHandler()
{
    // The proxy stays in place; Dock clicks are then taken without action.
    dockHandler() = nullptr;
}

void OSXHelper::installNonactivatingPanelSwizzle()
{
    // The hook is installed at most once per process, even when that attempt fails; enable and
    // disable then only flip the flag it reads.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    if (!sysapi::windows::installPanelInitHook())
        qWarning() << "Failed to find NSPanel init method for swizzle";
}

void OSXHelper::enableNonactivatingPanelSwizzle()
{
    installNonactivatingPanelSwizzle();
    sysapi::windows::setPanelHookFlag(true);
}

void OSXHelper::disableNonactivatingPanelSwizzle()
{
    sysapi::windows::setPanelHookFlag(false);
}

QString OSXHelper::getDisplayNameFromCocoa(unsigned int displayId)
{
    // Matches the ID against each screen's number; no match, no number or no name gives an empty
    // string.
    for (const auto& screen : sysapi::displays::screens()) {
        if (screen.screenNumber && *screen.screenNumber == displayId)
            return screen.localizedName.value_or(QString());
    }
    return {};
}

QString OSXHelper::normalizeDisplayName(const QString& name)
{
    // Example: " Built-in Display " becomes builtindisplay, so spellings with spaces, hyphens or
    // underscores compare equal.
    QString s = name.simplified().toLower();
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('_'));
    return s;
}

int OSXHelper::getDisplayBuiltinState(unsigned int displayId)
{
    // ID 0 names no display, so it is undetermined.
    if (displayId == 0)
        return 2;
    if (sysapi::displays::isBuiltin(displayId))
        return 0;
    // Starts undetermined; the info dictionary settles it only when its built-in flag is a real
    // boolean: true returns built-in, false makes it external.
    int state = 2;
    if (const auto service = sysapi::displays::ioService(displayId)) {
        const auto info = sysapi::displays::infoDictionary(service, sysapi::displays::kOnlyPreferredName);
        if (info && info->isBuiltin && info->isBuiltin->metaType() == QMetaType::fromType<bool>()) {
            if (info->isBuiltin->toBool())
                return 0;
            state = 1;
        }
    }
    // The name test comes last and can still turn external or undetermined into built-in.
    if (normalizeDisplayName(getDisplayNameFromCocoa(displayId)).contains(QLatin1String("builtin")))
        return 0;
    return state;
}

bool OSXHelper::isBuiltinDisplay(unsigned int displayId)
{
    return getDisplayBuiltinState(displayId) == 0;
}

bool OSXHelper::isAppleSilicon()
{
    return sysapi::hardware::isArm64();
}

bool OSXHelper::checkAccessibilityTrust()
{
    return sysapi::ax::isProcessTrusted();
}

bool OSXHelper::requestAccessibilityTrust()
{
    // When not yet trusted, asks the system to show its prompt and returns false even if the user
    // grants it at once, so the caller has to check again.
    if (sysapi::ax::isProcessTrusted())
        return true;
    sysapi::ax::isProcessTrustedWithPrompt(true);
    qWarning() << "[FullScreenDetector] Accessibility permission not granted. Please enable it in System Settings.";
    return false;
}

bool OSXHelper::isFrontAppFullScreen()
{
    // Asks Accessibility for the front application's windows and reports whether any has a true
    // full-screen attribute; every failure, and an answer that is not a list, counts as not full
    // screen.
    const auto front = sysapi::apps::frontmost();
    if (!front) {
        qWarning() << "[FullScreenDetector] No frontmost application found.";
        return false;
    }
    const sysapi::ax::Element app = sysapi::ax::createApplication(front->pid);
    if (!app) {
        qWarning() << "[FullScreenDetector] Failed to create AXUIElement for app.";
        return false;
    }
    QVariant windows;
    const auto err = sysapi::ax::copyAttribute(app, QString::fromLatin1(sysapi::ax::kWindows), windows);
    // The application element is released right after the copy, whatever it returned.
    sysapi::ax::release(app);
    if (err != sysapi::ax::Error::Success || windows.metaType() != QMetaType::fromType<QVariantList>())
        return false;
    bool fullScreen = false;
    for (const QVariant& v : windows.toList()) {
        if (!sysapi::ax::isElement(v))
            continue;
        const auto window = v.value<sysapi::ax::Element>();
        QVariant value;
        // After one window matched, the others are not queried, but each element in the list is
        // still released.
        if (!fullScreen
            && sysapi::ax::copyAttribute(window, QString::fromLatin1(sysapi::ax::kFullScreen), value)
                   == sysapi::ax::Error::Success
            && value.metaType() == QMetaType::fromType<bool>() && value.toBool())
            fullScreen = true;
        sysapi::ax::release(window);
    }
    return fullScreen;
}

void OSXHelper::SetWindowNoShadow(unsigned long long view)
{
    if (const auto n = windowOfView(view))
        sysapi::windows::setHasShadow(n, false);
}

void OSXHelper::ForceUpdateWindow(unsigned long long view)
{
    // Makes the system recompute the window's shadow.
    if (const auto n = windowOfView(view))
        sysapi::windows::invalidateShadow(n);
}

void OSXHelper::setWindowTopMostWithoutFocus(unsigned long long view)
{
    using namespace sysapi::windows;
    const auto n = windowOfView(view);
    if (!n)
        return;
    // Status level, kept visible when the application deactivates, brought to the front without
    // activating it, shown on every Space, and given the non-activating panel style.
    setLevel(n, kStatusWindowLevel);
    setHidesOnDeactivate(n, false);
    orderFrontRegardless(n);
    setCollectionBehavior(n, kCanJoinAllSpaces);
    setStyleMask(n, styleMask(n) | kStyleNonactivatingPanel);
}

bool OSXHelper::setNonactivatingPanel(unsigned long long view)
{
    const auto n = windowOfView(view);
    // False both when the view has no window and when the setter fails.
    return n && sysapi::windows::setPreventsActivation(n, true);
}
