/*
 * Turns the two-check verdict of FullScreenDetectorMac into fullScreenAppDetected and
 * fullScreenAppExited signals, with one process-wide instance at a time. Checks run in one of two
 * ways. Either they ride the platform's shared tick, or, where the window server reports
 * front-window changes, they run on each change plus a single-shot recheck that is re-armed only
 * while the verdict is still open. Each check calls m_mac.update() and compares the result with
 * m_hasFullScreenApp and m_appName, so signals mark only transitions.
 */
#include "fullscreendetector.h"

#include "threadtimer.h"

#include "sysapi/windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

FullScreenDetector* FullScreenDetector::s_instance = nullptr;

// After the instance is destroyed, s_instance is cleared, so the next call builds a new one.
FullScreenDetector* FullScreenDetector::GetInstance(QObject* parent)
{
    if (!s_instance)
        s_instance = new FullScreenDetector(parent);
    return s_instance;
}

FullScreenDetector::FullScreenDetector(QObject* parent)
    : QObject(parent)
    , m_followsChanges(sysapi::windows::reportsChanges())
{
    // Single-shot, so each change or recheck arms one pending recheck instead of a repeating
    // timer.
    m_recheck.setSingleShot(true);
    connect(&m_recheck, &QTimer::timeout, this, &FullScreenDetector::checkAfterChange);
    // Takes a first sample at construction, so streak counting has begun before startDetection
    // runs.
    m_mac.update();
}

FullScreenDetector::~FullScreenDetector()
{
    // Leaves the shared tick and the notification center so neither can call back into a destroyed
    // object.
    stopDetection();
    if (s_instance == this)
        s_instance = nullptr;
}

void FullScreenDetector::startDetection(int msec)
{
    // This first check runs before m_period is set; on the change path, recheckWhileUndecided
    // below already uses the new period.
    checkFullScreenApps();
    m_period = msec;
    if (!m_followsChanges) {
        // The polls ride on the platform's shared tick, with the other polls.
        SharedTick::instance()->join(this, msec, [this] { checkFullScreenApps(); });
        return;
    }
    // The window server tells of every change of the front window: check then, and again a
    // period later only while the two-check verdict is still open.
    if (!m_changeToken) {
        // Registered only once; a second startDetection only updates the period and the recheck.
        m_changeToken = sysapi::notify::addObserver(sysapi::notify::Center::Workspace,
                                                    sysapi::windows::kFrontWindowDidChange,
                                                    [this](const sysapi::notify::Notification&) { checkAfterChange(); });
    }
    // Arms a recheck right away if the verdict is open, since no change notification may arrive
    // soon.
    recheckWhileUndecided();
}

void FullScreenDetector::stopDetection()
{
    SharedTick::instance()->leave(this);
    if (m_changeToken) {
        sysapi::notify::removeObserver(sysapi::notify::Center::Workspace, m_changeToken);
        m_changeToken = 0;
    }
    m_recheck.stop();
}

bool FullScreenDetector::isDetecting() const
{
    return m_followsChanges ? m_changeToken != 0 : SharedTick::instance()->hasJoined(this);
}

void FullScreenDetector::checkAfterChange()
{
    checkFullScreenApps();
    recheckWhileUndecided();
}

void FullScreenDetector::recheckWhileUndecided()
{
    const FullScreenDetectorImpl* impl = m_mac.impl();
    // The verdict is open while either streak holds an unconfirmed check, or while the impl's flag
    // differs from what was last signalled. Example: one full-screen verdict sets enterStreak to
    // 1, and the recheck m_period later supplies the second check.
    const bool open = impl->enterStreak > 0 || impl->exitStreak > 0 || impl->isFullScreen != m_hasFullScreenApp;
    if (open && m_changeToken)
        m_recheck.start(m_period);
    else
        m_recheck.stop();
}

void FullScreenDetector::checkFullScreenApps()
{
    m_mac.update();
    if (m_mac.isFullScreen()) {
        const QString name = m_mac.frontAppName();
        const QString old = m_appName;
        m_appName = name;
        // If the full-screen app changes to another name, the change is signalled as an exit
        // followed by a detect.
        if (m_hasFullScreenApp) {
            if (name != old) {
                emit fullScreenAppExited();
                emit fullScreenAppDetected(name);
            }
        } else {
            m_hasFullScreenApp = true;
            emit fullScreenAppDetected(name);
        }
    } else if (m_hasFullScreenApp) {
        m_hasFullScreenApp = false;
        emit fullScreenAppExited();
        m_appName.clear();
    }
}

bool FullScreenDetector::detectFullScreenMacOS()
{
    // Shares m_mac with checkFullScreenApps, so this sample counts toward the same streaks;
    // m_hasFullScreenApp is left unchanged.
    m_mac.update();
    if (m_mac.isFullScreen())
        m_appName = m_mac.frontAppName();
    return m_mac.isFullScreen();
}

bool FullScreenDetector::detectFullScreenQt()
{
    const auto screens = QGuiApplication::screens();
    for (QWindow* w : QGuiApplication::allWindows()) {
        if (!w->isVisible())
            continue;
        bool full = w->windowStates() & Qt::WindowFullScreen;
        const QRect g = w->frameGeometry();
        for (const QScreen* s : screens) {
            const QRect sg = s->geometry();
            // A window counts if it reaches 98% of both the width and the height of any screen.
            // Example: on a 1920x1080 screen it needs at least 1881.6 by 1058.4.
            full = full || (g.width() >= 0.98 * sg.width() && g.height() >= 0.98 * sg.height());
        }
        if (full) {
            m_appName = w->title();
            return true;
        }
    }
    return false;
}
