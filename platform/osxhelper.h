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

    // Session lock and start at login. A start at login that cannot be changed warns and
    // returns false, with the system's reason in error (empty when it gave none).
    static bool lockScreen();
    static bool setAutoStartEnabled(bool enable, QString* error = nullptr);
    static bool isAutoStartEnabled();
    // Writes the agent whole or not at all; false when it could not be written.
    static bool installLaunchAgent(const QString& label, const QList<QString>& arguments, QString* error = nullptr);
    // Unloads and deletes the agent; false when the file stays.
    static bool uninstallLaunchAgent(const QString& label, QString* error = nullptr);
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
    static QString getDisplayNameFromCocoa(unsigned int displayId);
    static QString normalizeDisplayName(const QString& name);
    // 0 built-in, 1 external, 2 undetermined.
    static int getDisplayBuiltinState(unsigned int displayId);
    static bool isBuiltinDisplay(unsigned int displayId);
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
