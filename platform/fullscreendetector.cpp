#include "fullscreendetector.h"

#include "threadtimer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

FullScreenDetector* FullScreenDetector::s_instance = nullptr;

FullScreenDetector* FullScreenDetector::GetInstance(QObject* parent)
{
    if (!s_instance)
        s_instance = new FullScreenDetector(parent);
    return s_instance;
}

FullScreenDetector::FullScreenDetector(QObject* parent)
    : QObject(parent)
    , m_timer(new ThreadTimer(this))
{
    connect(m_timer, &ThreadTimer::timeout, this, &FullScreenDetector::checkFullScreenApps, Qt::DirectConnection);
    m_mac.update();
}

FullScreenDetector::~FullScreenDetector()
{
    m_timer->stop();
    if (s_instance == this)
        s_instance = nullptr;
}

void FullScreenDetector::startDetection(int msec)
{
    checkFullScreenApps();
    m_timer->start(msec);
}

void FullScreenDetector::stopDetection()
{
    // The timer keeps the requested state, so this also stops a start still on its way.
    m_timer->stop();
}

bool FullScreenDetector::isDetecting() const
{
    return m_timer->isActive();
}

void FullScreenDetector::checkFullScreenApps()
{
    m_mac.update();
    if (m_mac.isFullScreen()) {
        const QString name = m_mac.frontAppName();
        const QString old = m_appName;
        m_appName = name;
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
            full = full || (g.width() >= 0.98 * sg.width() && g.height() >= 0.98 * sg.height());
        }
        if (full) {
            m_appName = w->title();
            return true;
        }
    }
    return false;
}
