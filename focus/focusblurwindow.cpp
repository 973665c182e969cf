#include "focusblurwindow.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>

FocusBlurWindow::FocusBlurWindow(QScreen* screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::FramelessWindowHint, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    setWindowFlag(Qt::NoDropShadowWindowHint, true);
    // The attribute above only keeps Qt from handling clicks; this lets the window system pass
    // them to the windows under the layer.
    setWindowFlag(Qt::WindowTransparentForInput, true);
    setWindowTitle(QStringLiteral("Soflumina Overlay"));
    if (QWindow* native = windowHandle())
        native->setScreen(screen);
    if (screen)
        setGeometry(screen->geometry());
    setWindowOpacity(0.0);
}

void FocusBlurWindow::setImmediateOpacity(double value)
{
    setWindowOpacity(qBound(0.0, value, 1.0));
}

void FocusBlurWindow::setColor(QColor color)
{
    m_color = color;
    update();
}

void FocusBlurWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), m_color);
}
