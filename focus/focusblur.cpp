/*
 * Keeps the spotlight page's settings and passes each one on to the FocusBlurManager singleton as
 * it changes, converting units on the way. It also relays application activations, but only while
 * enabled, and every screen addition, removal or primary-screen change as a screen refresh.
 */
#include "focusblur.h"

#include "focusblurmanager.h"

#include "platform/appactivationmonitor.h"

#include <QGuiApplication>

FocusBlur::FocusBlur(QObject* parent)
    : QObject(parent)
{
    connect(AppActivationMonitor::instance(), &AppActivationMonitor::appActivated, this,
            &FocusBlur::appActivatedEvent);
    // The cast yields null when the application is not a QGuiApplication, and then no screen
    // changes are relayed.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app) {
        connect(app, &QGuiApplication::screenAdded, this, &FocusBlur::onScreenChanged);
        connect(app, &QGuiApplication::screenRemoved, this, &FocusBlur::onScreenChanged);
        connect(app, &QGuiApplication::primaryScreenChanged, this, &FocusBlur::onScreenChanged);
    }
}

void FocusBlur::setEnabled(bool on)
{
    enabled = on;
    applyEnabled();
}

void FocusBlur::setOpacity(int value)
{
    // Percent to fraction, so 60 becomes 0.6; the manager clamps it to the range 0 to 1.
    opacity = float(value) / 100.0f;
    applyOpacity();
}

void FocusBlur::ensurePermissions()
{
}

void FocusBlur::setAnimationEnabled(bool on)
{
    animationEnabled = on;
    applyAnimation();
}

void FocusBlur::setAnimationDuration(int ms)
{
    animationDurationMs = ms;
    applyAnimation();
}

void FocusBlur::appActivatedEvent(QString appName, Platform::WindowHandle curWnd, Platform::WindowHandle preWnd)
{
    Q_UNUSED(appName);
    // The manager takes the previous window first and the current one second, the reverse of this
    // slot's argument order.
    if (enabled)
        FocusBlurManager::instance()->frontWindowChanged(preWnd, curWnd);
}

void FocusBlur::setColor(QColor color)
{
    FocusBlurManager::instance()->setColor(color);
}

void FocusBlur::onScreenChanged(QScreen* screen)
{
    Q_UNUSED(screen);
    FocusBlurManager::instance()->refreshScreens();
}

void FocusBlur::applyEnabled()
{
    FocusBlurManager::instance()->setEnabled(enabled);
}

void FocusBlur::applyOpacity()
{
    FocusBlurManager::instance()->setOpacity(opacity);
}

void FocusBlur::applyAnimation()
{
    FocusBlurManager::instance()->setAnimationEnabled(animationEnabled);
    // Milliseconds to seconds, so 300 becomes 0.3; the manager raises negative values to zero.
    FocusBlurManager::instance()->setAnimationDuration(animationDurationMs / 1000.0);
}
