#include "titlebarhider.h"

#include "sysapi/windows.h"

#include <QGuiApplication>

namespace sw = sysapi::windows;

namespace {
constexpr char kMouseDownCanMoveWindow[] = "mouseDownCanMoveWindow";
}

// Answers the close and minimise buttons of the window it is installed on.
class OSXHideTitleBar::WindowDelegate final : public sw::WindowDelegate {
public:
    OSXHideTitleBar* bridge = nullptr;   // not owned; null once the owner is gone

    // The window never closes itself: the owner decides what the red button does.
    bool windowShouldClose(sw::Number) override
    {
        if (bridge)
            emit bridge->windowCloseRequested();
        return false;
    }
    void windowWillMiniaturize(sw::Number) override
    {
        if (bridge)
            emit bridge->windowMinimizeRequested();
    }
};

bool OSXHideTitleBar::hasNativeTitleBar()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("cocoa") || platform == QLatin1String("offscreen")
        || platform == QLatin1String("minimal");
}

OSXHideTitleBar::OSXHideTitleBar(QObject* parent) : QObject(parent), m_delegate(std::make_unique<WindowDelegate>())
{
    m_delegate->bridge = this;
}

OSXHideTitleBar::~OSXHideTitleBar()
{
    m_delegate->bridge = nullptr;
    for (const quint32 window : std::as_const(m_delegateWindows))
        if (sw::exists(window) && sw::delegate(window) == m_delegate.get())
            sw::setDelegate(window, nullptr);
}

void OSXHideTitleBar::hideTitleBar(long winId, bool useDelegate, bool enableMiniaturize)
{
    if (!winId)
        return;
    const sw::Number window = sw::numberForView(WId(winId));
    if (!window)
        return;

    sw::setTitleHidden(window, true);
    sw::setTitlebarTransparent(window, true);
    sw::setStyleMask(window, sw::styleMask(window) | sw::kStyleTitled | sw::kStyleFullSizeContentView);

    // Added to Qt's view class once: every content view then lets a drag in the transparent
    // title-bar strip move its window.
    if (!sw::contentViewHasMethod(QString::fromLatin1(kMouseDownCanMoveWindow)))
        sw::addContentViewMethod(QString::fromLatin1(kMouseDownCanMoveWindow));

    if (useDelegate && m_delegate) {
        sw::setDelegate(window, m_delegate.get());
        if (!m_delegateWindows.contains(window))
            m_delegateWindows.append(window);
    }

    sw::setButtonHidden(window, sw::TitleButton::Close, false);
    sw::setButtonEnabled(window, sw::TitleButton::Miniaturize, enableMiniaturize);
    sw::setButtonEnabled(window, sw::TitleButton::Zoom, false);
}

void OSXHideTitleBar::OnWindowShouldClose()
{
    emit windowCloseRequested();
}

void OSXHideTitleBar::OnWindowWillMiniaturize()
{
    emit windowMinimizeRequested();
}
