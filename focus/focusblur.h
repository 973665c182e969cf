#pragma once
// The spotlight settings page's link to the engine: it passes the settings on, and the
// front-window and screen changes while the spotlight is on.

#include "platform/windowmanager.h"

#include <QColor>
#include <QObject>
#include <QScreen>
#include <QString>

class FocusBlur : public QObject {
    Q_OBJECT
public:
    explicit FocusBlur(QObject* parent = nullptr);

    bool isEnabled() const { return enabled; }

public slots:
    void setEnabled(bool on);
    void setOpacity(int value);
    void ensurePermissions();
    void setAnimationEnabled(bool on);
    void setAnimationDuration(int ms);
    void appActivatedEvent(QString appName, Platform::WindowHandle curWnd, Platform::WindowHandle preWnd);
    void setColor(QColor color);
    void onScreenChanged(QScreen* screen);

private:
    void applyEnabled();
    void applyOpacity();
    void applyAnimation();

    bool enabled = false;
    float opacity = 0.6f;
    bool animationEnabled = false;
    int animationDurationMs = 300;
};
