#pragma once
// The world the focus tests run in: two foreign applications with a window each (the editor in
// front), the pointer, the activation monitor reporting front-window changes quickly, default
// focus settings and no dialog answers.

#include "core/csetting.h"
#include "core/dialoghook.h"
#include "focus/focusblurmanager.h"
#include "focus/focusread.h"
#include "platform/appactivationmonitormac.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/ax_driver.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/testing/windows_driver.h"
#include "sysapi/world.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace focustest {

using sysapi::apps::Pid;
using sysapi::windows::Number;

inline constexpr Pid kEditor = 100;
inline constexpr Pid kBrowser = 200;

inline void resetFocusSettings()
{
    CSetting* s = CSetting::GetInstance();
    s->SetFocusHotKey(QString());
    s->SetFocusHeight(300);
    s->SetFocusAlpha(50);
    s->SetFocusRGB(0);
    s->SetFocusBlurHotKey(QString());
    s->EnableFocusBlur(false);
    s->EnableFocusBlurAnimate(false);
    s->SetFocusBlurAnimateDurationMs(300);
    s->SetFocusBlurAlpha(60);
    s->SetFocusBlurRGB(0);
    s->EnableFocusBlurCurrentMonitor(true);
}

// Stores one focus setting given as "key=value" ("" stores nothing), as if read from the file.
inline void storeSetting(const QString& keyValue)
{
    CSetting* s = CSetting::GetInstance();
    const QStringList kv = keyValue.split(QLatin1Char('='));
    const QString& key = kv[0];
    const QString value = kv.value(1);
    if (key == QLatin1String("alpha"))
        s->SetFocusAlpha(value.toInt());
    else if (key == QLatin1String("height"))
        s->SetFocusHeight(value.toInt());
    else if (key == QLatin1String("rgb"))
        s->SetFocusRGB(value.toUInt());
    else if (key == QLatin1String("blur_alpha"))
        s->SetFocusBlurAlpha(value.toUInt());
    else if (key == QLatin1String("blur_duration"))
        s->SetFocusBlurAnimateDurationMs(value.toInt());
    else if (key == QLatin1String("blur_enable"))
        s->EnableFocusBlur(value.toInt() != 0);
}

inline QPoint centreOfScreen(int index)
{
    return QGuiApplication::screens().at(index)->geometry().center();
}

inline AppActivationMonitorMac* monitor()
{
    return static_cast<AppActivationMonitorMac*>(AppActivationMonitor::instance());
}

// What the reading band holds now.
struct BandInfo {
    QColor color;
    int alpha = 0;
    int height = 0;
    friend bool operator==(const BandInfo&, const BandInfo&) = default;
};
inline BandInfo bandInfo()
{
    BandInfo info;
    FocusRead::instance()->getFocusInfo(info.color, info.alpha, info.height);
    return info;
}

// Runs the event loop until every 30 ms timer started before this call has fired.
inline void passReanchorDelay()
{
    bool passed = false;
    QTimer::singleShot(31, Qt::PreciseTimer, [&passed] { passed = true; });
    QTRY_VERIFY(passed);
}

struct World {
    Number editorWindow = 0;
    Number browserWindow = 0;

    // Call from init(): switches the focus tools off, resets the world and starts the monitor.
    void setUp()
    {
        FocusBlurManager::instance()->setEnabled(false);
        if (FocusRead::instance()->isShowingFocusWindow())
            FocusRead::instance()->destroyFocusWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialoghook::clearAnswers();
        resetFocusSettings();

        monitor()->stop();
        sysapi::World::instance().reset();
        sysapi::testing::ax::setTrusted(true);   // reports on the next turn, no polling
        sysapi::testing::apps::addApp(kEditor, QStringLiteral("Editor"), QStringLiteral("com.example.editor"));
        sysapi::testing::apps::addApp(kBrowser, QStringLiteral("Browser"), QStringLiteral("com.example.browser"));
        browserWindow = addWindow(kBrowser, QRectF(1920, 0, 900, 700));
        editorWindow = addWindow(kEditor, QRectF(2000, 100, 900, 700));
        sysapi::testing::input::movePointer(centreOfScreen(1));
        sysapi::testing::apps::activate(kEditor);

        QSignalSpy reports(monitor(), &AppActivationMonitor::appActivated);
        monitor()->start();
        QTRY_COMPARE(reports.count(), 1);   // the front window at start, before anything listens
    }

    static Number addWindow(Pid pid, const QRectF& bounds)
    {
        sysapi::windows::WindowInfo info;
        info.ownerPid = pid;
        info.ownerName = QStringLiteral("owner%1").arg(pid);
        info.layer = 0;
        info.alpha = 1.0;
        info.bounds = bounds;
        return sysapi::testing::windows::addWindow(info);
    }

    // Brings an application to the front and waits until the monitor has reported it.
    static void activate(Pid pid)
    {
        QSignalSpy reports(monitor(), &AppActivationMonitor::appActivated);
        sysapi::testing::apps::activate(pid);
        QTRY_COMPARE(reports.count(), 1);
    }
};

inline Number numberOf(QWidget* w)
{
    return sysapi::windows::numberForView(w->winId());
}

// Where the window stands in the global order, front first; -1 when it is not in it.
inline qsizetype orderIndex(Number n)
{
    return sysapi::testing::windows::order().indexOf(n);
}

inline bool directlyBelow(QWidget* overlay, Number front)
{
    const qsizetype f = orderIndex(front);
    return f >= 0 && orderIndex(numberOf(overlay)) == f + 1;
}

} // namespace focustest
