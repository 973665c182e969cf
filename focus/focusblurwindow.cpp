#include "focusblurwindow.h"

#include "blendedrepaint.h"
#include "sysapi/toolkitpictures.h"
#include "sysapi/windows.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {
constexpr int kUnmapClearAfterMs = 1000;
// How long a layer that went clear while mapped keeps its picture. A compositing manager reads a
// new alpha value when it comes to it (picom before its next frame), which on a busy machine can
// be tens of milliseconds after the window server has it; a new picture in that time is drawn at
// the old value.
constexpr int kClearTakenInMs = 150;
} // namespace

FocusBlurWindow::FocusBlurWindow(QScreen* screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_blendedRepaint(new BlendedRepaint(this, [this] { paintAgain(); }))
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
    m_unmapClear.setSingleShot(true);
    m_unmapClear.setInterval(kUnmapClearAfterMs);
    connect(&m_unmapClear, &QTimer::timeout, this, [this] {
        if (!isVisible() || m_opacity > 0.0)
            return;
        // One still waiting for its picture is about to show: it stays until it has it.
        if (!m_presented && isWanted())
            m_unmapClear.start();
        else
            setMapped(false);
    });
    m_clearing.setSingleShot(true);
    m_clearing.setInterval(kClearTakenInMs);
    connect(&m_clearing, &QTimer::timeout, this, [this] {
        if (m_pictureDue)
            takePicture();
        else if (std::exchange(m_paintDue, false))
            askPaint();
    });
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
    setOpacities({{this, value}});
}

void FocusBlurWindow::setOpacities(const QList<std::pair<FocusBlurWindow*, double>>& values)
{
    QList<std::pair<sysapi::windows::Number, double>> alphas;
    QList<FocusBlurWindow*> goingClear;
    bool paintedNow = false;
    for (const auto& [layer, value] : values) {
        if (!layer)
            continue;
        layer->m_opacity = qBound(0.0, value, 1.0);
        if (layer->m_opacity > layer->m_fullOpacity) {
            layer->m_fullOpacity = layer->m_opacity;
            layer->changed();
        }
        const double alpha = layer->alphaValue();
        if (alpha != layer->m_alphaSent) {
            if (alpha == 0.0 && layer->isVisible()) {
                goingClear.append(layer);
                // A paint asked for before the clear is done now: done later, it would reach the
                // server after the clear, while a compositing manager may still draw the old value.
                if (layer->m_paintAsked) {
                    layer->repaint();
                    paintedNow = true;
                }
            }
            layer->m_alphaSent = alpha;
            alphas.append({sysapi::windows::numberForView(layer->winId()), alpha});
        }
    }
    if (paintedNow)
        sysapi::windows::waitForPictures();
    // Before any layer maps, so that the first frame drawing it has its value.
    sysapi::windows::setAlphaValues(alphas);
    // Counted from when the server holds the clear: on a busy machine it may get there late.
    for (FocusBlurWindow* layer : std::as_const(goingClear))
        layer->m_clearing.start();
    for (const auto& [layer, value] : values)
        if (layer)
            layer->applyMapping();
}

void FocusBlurWindow::setFullOpacity(double value)
{
    const double v = qBound(0.0, value, 1.0);
    if (v == m_fullOpacity)
        return;
    m_fullOpacity = v;
    changed();
    setOpacities({{this, qMin(m_opacity, v)}});
}

double FocusBlurWindow::alphaValue() const
{
    // Against the picture the window server holds: a new full opacity counts once it is painted.
    const double picture = m_pictureFull >= 0.0 ? m_pictureFull : m_paintFull;
    return picture > 0.0 ? qMin(1.0, m_opacity / picture) : 0.0;
}

void FocusBlurWindow::setColor(QColor color)
{
    m_color = color;
    changed();
}

void FocusBlurWindow::changed()
{
    m_presented = false;
    m_pictureDue = true;
    if (!m_clearing.isActive())
        takePicture();
}

void FocusBlurWindow::paintAgain()
{
    if (m_clearing.isActive())
        m_paintDue = true;
    else
        askPaint();
}

void FocusBlurWindow::takePicture()
{
    m_pictureDue = false;
    m_paintDue = false;
    m_paintColor = m_color;
    m_paintFull = m_fullOpacity;
    ++m_change;
    m_presented = false;
    askPaint();
}

void FocusBlurWindow::askPaint()
{
    m_paintAsked = true;
    update();
}

void FocusBlurWindow::setVisible(bool visible)
{
    m_wanted = visible;
    applyMapping();
}

void FocusBlurWindow::showMapped()
{
    m_wanted = true;
    if (isWanted() && !isVisible())
        setMapped(true);
    // Placed again: its second at 0 counts from now, not from when it last went clear.
    if (m_opacity == 0.0 && isWanted())
        m_unmapClear.start();
    applyMapping();
}

bool FocusBlurWindow::isWanted() const
{
    // Without blending the colour would cover the other windows outright: no layer then.
    return m_wanted && sysapi::windows::blendsTranslucentWindows();
}

void FocusBlurWindow::applyMapping()
{
    const bool map = isWanted() && m_opacity > 0.0;
    const bool clearStillWanted = !map && isWanted() && isVisible();
    if (!clearStillWanted)
        m_unmapClear.stop();
    else if (!m_unmapClear.isActive())
        m_unmapClear.start();
    if (map != isVisible() && !clearStillWanted)
        setMapped(map);
}

void FocusBlurWindow::setMapped(bool mapped)
{
    // A window mapped again is drawn only once it has painted again.
    m_mappedAt = ++m_change;
    m_presented = false;
    if (!mapped) {
        // Unmapped, nothing of it is drawn: its next picture may be painted at once.
        m_clearing.stop();
        m_paintDue = false;
        if (m_pictureDue)
            takePicture();
    }
    QWidget::setVisible(mapped);
}

void FocusBlurWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_blendedRepaint->shown();
}

void FocusBlurWindow::paintEvent(QPaintEvent*)
{
    m_paintAsked = false;
    QPainter painter(this);
    QColor c = m_paintColor.isValid() ? m_paintColor : QColor(Qt::black);
    c.setAlphaF(float(m_paintFull));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), c);
    // The toolkit sends the picture when the paint is done, before queued calls run.
    QMetaObject::invokeMethod(this, [this, change = m_change, full = m_paintFull] { notePainted(change, full); },
                              Qt::QueuedConnection);
}

void FocusBlurWindow::notePainted(quint64 change, double full)
{
    if (change < m_mappedAt || !isVisible())
        return;   // painted before the window was last mapped
    // Sent is not yet at the server: the values that count on the picture (its own, reckoned
    // against it, and that of the layer it takes over from) go on another connection and could
    // get there first.
    sysapi::windows::waitForPictures();
    if (full != m_pictureFull) {
        m_pictureFull = full;
        setOpacities({{this, m_opacity}});
    }
    const bool wasPresented = std::exchange(m_presented, change == m_change && !m_pictureDue);
    // Placed clear to come in, it has its second from its picture on: what it was placed for (a
    // trade, a fade) starts only now, on a busy machine close to the end of a second counted
    // from the placing.
    if (m_presented && !wasPresented && m_opacity == 0.0 && m_unmapClear.isActive())
        m_unmapClear.start();
    emit presented();
}
