#pragma once
// The activation monitor on the Mac: workspace activation notifications, the accessibility
// focused window matched to a window-list entry, and the window list alone where accessibility
// is not trusted or gives no answer.

#include "appactivationmonitor.h"

#include "sysapi/apps.h"
#include "sysapi/ax.h"
#include "sysapi/notify.h"
#include "sysapi/windows.h"

#include <optional>

class QTimer;

class AppActivationMonitorMac : public AppActivationMonitor {
    Q_OBJECT
public:
    // Delays and periods in milliseconds. Tests may shorten them.
    struct Timing {
        int untrustedDelay = 200;
        int firstRetry = 80;
        int secondRetry = 160;
        int pollInterval = 1000;
        int trustWatchInterval = 3000;
    };

    explicit AppActivationMonitorMac(QObject* parent = nullptr);
    ~AppActivationMonitorMac() override;

    void start() override;
    void stop() override;

    void setTiming(const Timing& timing);
    // Observation mode after the last report: an accessibility observer (with the trust watch),
    // or the window-list poll.
    bool isPolling() const;
    bool isWatchingTrust() const;
    sysapi::apps::Pid observedPid() const { return m_axPid; }

    // One entry of the window list as the monitor reads it.
    struct WindowEntry {
        sysapi::apps::Pid pid = 0;
        sysapi::windows::Number number = 0;
        int layer = 0;
    };
    static std::optional<WindowEntry> readWindowInfo(const sysapi::windows::WindowInfo& info);
    static bool isAcceptableWindow(const sysapi::windows::WindowInfo& info, sysapi::apps::Pid pid, int layer);
    static sysapi::windows::Number firstWindowOfPid(sysapi::apps::Pid pid);
    // Matches the accessibility focused window of pid to a window-list entry; 0: none.
    static sysapi::windows::Number matchFocusedWindow(sysapi::apps::Pid pid);

private:
    struct OwnFront {
        sysapi::windows::Number number = 0;
        bool acceptable = false;
    };
    static std::optional<OwnFront> ownFrontWindow(sysapi::apps::Pid pid);
    static bool trusted();

    void onApplicationActivated(const std::optional<sysapi::apps::RunningApp>& app);
    void resolveFocusedWindow(sysapi::apps::Pid pid, quint64 seq);
    void retryResolve(sysapi::apps::Pid pid, quint64 seq, bool last);
    void resolveWithoutAccessibility(sysapi::apps::Pid pid, quint64 seq);
    void emitActivation(sysapi::apps::Pid pid, sysapi::windows::Number window);
    bool installAxObserver(sysapi::apps::Pid pid);
    void removeAxObserver();
    void onAxNotification(const QString& notification);
    void pollFrontWindow();
    void onTrustWatchTick();
    void startPolling();
    void stopPolling();
    QTimer* trustTimer();
    bool current(quint64 seq) const { return m_running && seq == m_sequence; }

    sysapi::notify::Token m_activationToken = 0;
    sysapi::ax::Observer m_axObserver = 0;
    sysapi::ax::Element m_axApp;
    sysapi::apps::Pid m_axPid = 0;
    QTimer* m_trustTimer = nullptr;
    sysapi::apps::Pid m_currentPid = 0;
    sysapi::apps::Pid m_previousPid = 0;
    sysapi::windows::Number m_currentWindow = 0;
    sysapi::windows::Number m_previousWindow = 0;
    quint64 m_sequence = 0;
    Timing m_timing;
};
