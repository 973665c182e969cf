/*
 * Swallows key events for every widget outside the break windows while its own window is shown. It
 * watches that window's Show and Hide and is an application-wide filter only in between.
 */
#include "coveredkeyguard.h"

#include "breaks/lockscreenwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool isKeyEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:   // accepted here, so no shortcut of a covered window fires
        return true;
    default:
        return false;
    }
}

// A widget of a covered window: any widget but those of the break windows.
bool isCovered(QObject* receiver)
{
    const auto* widget = qobject_cast<QWidget*>(receiver);
    // Non-widget receivers pass, and so does every widget whose top-level window is any break
    // window, not only this guard's own.
    return widget && !qobject_cast<LockScreenWindow*>(widget->window());
}

} // namespace

CoveredKeyGuard::CoveredKeyGuard(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    setEngaged(window->isVisible());
}

CoveredKeyGuard::~CoveredKeyGuard()
{
    setEngaged(false);
}

void CoveredKeyGuard::setEngaged(bool engaged)
{
    // Keeps install and removal paired across repeated Show events.
    if (engaged == m_engaged)
        return;
    m_engaged = engaged;
    if (engaged)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CoveredKeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        setEngaged(event->type() == QEvent::Show);
        // Returning false lets the window still handle its own Show and Hide.
        return false;
    }
    if (m_engaged && isKeyEvent(event) && isCovered(watched)) {
        event->accept();
        return true;
    }
    return false;
}
