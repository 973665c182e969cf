#pragma once
// Static wrappers of the system calls the rest of the program needs in one place: session lock,
// start at login, the Dock icon and Dock clicks, non-activating panels, display names and the
// built-in test, Accessibility trust and a few adjustments of native windows.
// Main (GUI) thread only.

#include <QList>
#include <QString>
#include <functional>

class OSXHelper {
public:
    OSXHelper() = delete;

    // Build settings: the application's bundle identifier (LaunchAgent label and file name) and
    // the login helper's identifier.
    static QString bundleIdentifier();
    static QString loginItemIdentifier();

    // Session lock and start at login.
    static bool lockScreen();
    static bool setAutoStartEnabled(bool enable);
    static bool isAutoStartEnabled();
    static void installLaunchAgent(const QString& label, const QList<QString>& arguments);
    static void uninstallLaunchAgent(const QString& label);
    static bool isLaunchAgentInstalled(const QString& label);
    static QString launchAgentPath(const QString& label);
    // The file text of a LaunchAgent that runs this executable with the arguments.
    static QString launchAgentText(const QString& label, const QList<QString>& arguments);

    // Dock icon and Dock click.
    static void hideDockIcon();
    static void showDockIcon();
    static void installDockReopenHandler(std::function<void()> handler);
    static void clearDockReopenHandler();

    // Non-activating panels.
    static void installNonactivatingPanelSwizzle();
    static void enableNonactivatingPanelSwizzle();
    static void disableNonactivatingPanelSwizzle();

    // Displays and machine.
    static QString normalizeDisplayName(const QString& name);
    static bool isAppleSilicon();

    // Accessibility.
    static bool checkAccessibilityTrust();
    static bool requestAccessibilityTrust();
    static bool isFrontAppFullScreen();

    // Native windows, by a widget's native view handle (winId()).
    static void SetWindowNoShadow(unsigned long long view);
    static void ForceUpdateWindow(unsigned long long view);
    static void setWindowTopMostWithoutFocus(unsigned long long view);
    static bool setNonactivatingPanel(unsigned long long view);
};
