#pragma once
// A monitor plugged in while the program runs, through Qt's platform interface (the test links
// Qt6::GuiPrivate). Qt deletes it when it is unplugged.

#include <QRect>
#include <QString>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

class PluggedScreen : public QPlatformScreen {
public:
    PluggedScreen(const QRect& geometry, const QString& name)
        : m_geometry(geometry)
        , m_name(name)
    {
    }
    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QString name() const override { return m_name; }
    QDpi logicalDpi() const override { return QDpi(96, 96); }

    static PluggedScreen* plugIn(const QRect& geometry, const QString& name)
    {
        auto* screen = new PluggedScreen(geometry, name);
        QWindowSystemInterface::handleScreenAdded(screen);
        return screen;
    }
    static void unplug(PluggedScreen* screen) { QWindowSystemInterface::handleScreenRemoved(screen); }

private:
    QRect m_geometry;
    QString m_name;
};
