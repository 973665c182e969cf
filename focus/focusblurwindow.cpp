#include "focusblurwindow.h"

#include "blendedrepaint.h"
#include "sysapi/windows.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>

FocusBlurWindow::FocusBlurWindow(QScreen* screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_blendedRepaint(new BlendedRepaint(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Unmanaged (no frame, no entry in the window manager's lists, never in Alt+Tab), never
    // focused, and transparent for input at the window system, so clicks and the wheel reach
    // the windows under the layer.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus
                   | Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Soflumina Overlay"));
    if (QWindow* native = windowHandle())
        native->setScreen(screen);
    if (screen)
        setGeometry(screen->geometry());
    m_blendingToken = sysapi::notify::addObserver(sysapi::notify::Center::Workspace,
                                                  sysapi::windows::kBlendingDidChange,
                                                  [this](const sysapi::notify::Notification&) { applyMapping(); });
}

FocusBlurWindow::~FocusBlurWindow()
{
    sysapi::notify::removeObserver(sysapi::notify::Center::Workspace, m_blendingToken);
}

void FocusBlurWindow::setImmediateOpacity(double value)
{
    const double v = qBound(0.0, value, 1.0);
    if (v == m_opacity)
        return;
    m_opacity = v;
    applyMapping();
    update();
}

void FocusBlurWindow::setColor(QColor color)
{
    m_color = color;
    update();
}

void FocusBlurWindow::setVisible(bool visible)
{
    m_wanted = visible;
    applyMapping();
}

void FocusBlurWindow::applyMapping()
{
    // Without blending the colour would cover the other windows outright: no layer then.
    const bool map = m_wanted && m_opacity > 0.0 && sysapi::windows::blendsTranslucentWindows();
    if (map != isVisible())
        QWidget::setVisible(map);
}

void FocusBlurWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_blendedRepaint->shown();
}

void FocusBlurWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor c = m_color.isValid() ? m_color : QColor(Qt::black);
    c.setAlphaF(float(m_opacity));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), c);
}
