#pragma once
// The main window as the program builds it, on a real X desktop with a window manager: shown,
// in front, and clicked through XTEST as a user clicks.

#include "shell/mainwindow.h"

#include "core/csetting.h"
#include "shell/rightcontent.h"
#include "sysapi/testing/x11server_driver.h"
#include "focusstops.h"
#include "tests/common/localendpoints.h"
#include "tests/platform/x11desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStackedWidget>
#include <QTest>

namespace x11program {

constexpr int kWaitMs = 20000;

// Before the first test: the program goes on when its window closes, at a version of its own.
inline void setUpApplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setApplicationVersion("2.5.1");
}

// Before each test: no update check, and the window's close button hides it.
inline void setUpSettings()
{
    CSetting* settings = CSetting::GetInstance();
    settings->EnableAutoUpdate(false);
    settings->EnableClose2Tray(true);
}

// A click on the middle of a widget (or at a point of it), as a user clicks.
inline bool click(const QWidget* w, QPoint at = QPoint(-1, -1))
{
    return sysapi::testing::x11::click(w->mapToGlobal(at.x() < 0 ? w->rect().center() : at));
}

// Where a widget's top-left corner shows on the screen: its window's place as the server has it,
// not as the program holds it.
inline QPoint shownAt(x11desktop::Client& desktop, const QWidget* widget)
{
    return desktop.position(quint32(widget->window()->winId())) + widget->mapTo(widget->window(), QPoint(0, 0));
}

// The main window as the program builds it, shown and in front.
struct Program {
    LocalEndpoints servers;
    MainWindow window;
    Program() { window.ShowForegroundWindow(); }
    // Active to the program and to the window manager, which (fluxbox) may set the focus again
    // once it has made the window active, so a key typed next reaches it. The window manager
    // has placed the window by then (fluxbox: out of the frame's title bar), and the program,
    // which places the clicks from where it holds the window, has heard where.
    bool ready()
    {
        x11desktop::Client desktop;
        return QTest::qWaitForWindowActive(&window, kWaitMs)
            && QTest::qWaitFor([&] { return desktop.activeWindow() == window.winId(); }, kWaitMs)
            && window.isActiveWindow()
            && QTest::qWaitFor(
                [&] { return window.mapToGlobal(QPoint(0, 0)) == desktop.position(quint32(window.winId())); },
                kWaitMs);
    }
    QWidget* page(const QString& name) const
    {
        return window.findChild<RightContent*>(QStringLiteral("content"))->stack()->findChild<QWidget*>(name);
    }
    template <typename T = QWidget>
    T* child(const QString& name) const
    {
        return focusstops::child<T>(&window, name);
    }
    // A page by its button in the sidebar, and a tab of it, chosen by the mouse.
    bool choose(const QString& pageButton, const QString& tab = QString())
    {
        auto* button = child(QStringLiteral("sidebar"))->findChild<QAbstractButton*>(pageButton);
        if (!click(button) || !QTest::qWaitFor([button] { return button->isChecked(); }, kWaitMs))
            return false;
        if (tab.isEmpty())
            return true;
        auto* pill = child<QAbstractButton>(tab);
        return QTest::qWaitFor([pill] { return pill->isVisible(); }, kWaitMs) && click(pill)
            && QTest::qWaitFor([pill] { return pill->isChecked(); }, kWaitMs);
    }
};

} // namespace x11program
