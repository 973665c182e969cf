#pragma once
// The platform side of the full-screen detector: examines the window list of the front
// application, keeps a two-check hysteresis and re-checks shortly after a Space or
// application change.

#include "sysapi/apps.h"
#include "sysapi/notify.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class FullScreenDetectorImpl {
public:
    FullScreenDetectorImpl();   // observes the workspace and checks once
    ~FullScreenDetectorImpl();
    FullScreenDetectorImpl(const FullScreenDetectorImpl&) = delete;
    FullScreenDetectorImpl& operator=(const FullScreenDetectorImpl&) = delete;

    void checkFullScreen();
    void onSpaceChanged();
    void onAppChanged();

    // Our own windows that never count.
    static const QStringList& ownTitles();

    // A screen as the check sees it, in window-list space (origin top left of the main
    // screen, y down) so that window bounds and screen frames compare on every screen.
    struct Screen {
        QRectF frame;
        double visibleHeight = 0;
        double safeAreaTop = 0;
    };
    static QList<Screen> screens();
    // The screen overlapping rect most (the earliest of equals; the main one when none does).
    static Screen screenForRect(const QList<Screen>& screens, const QRectF& rect);
    // Whether rect covers screen, directly or below a camera housing.
    static bool coversScreen(const QRectF& rect, const Screen& screen);

    bool isFullScreen = false;
    sysapi::apps::Pid frontPid = 0;
    sysapi::apps::Pid lastObservedPid = 0;
    QString frontAppName;
    QString stableFrontAppName;   // null while not full screen
    qint64 enterStreak = 0;
    qint64 exitStreak = 0;
    double lastSpaceChangeAt = 0;
    double lastAppChangeAt = 0;

    static constexpr int kRecheckDelayMs = 250;

private:
    void scheduleCheck();
    bool verdict();

    sysapi::notify::Token m_spaceToken = 0;
    sysapi::notify::Token m_appToken = 0;
    QTimer m_delayedCheck;
};

class FullScreenDetectorMac {
public:
    FullScreenDetectorMac();
    ~FullScreenDetectorMac();

    void update();
    bool isFullScreen() const;
    QString frontAppName() const;

    FullScreenDetectorImpl* impl() { return m_impl.get(); }

private:
    std::unique_ptr<FullScreenDetectorImpl> m_impl;
};
