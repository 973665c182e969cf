#include "blendedrepaint.h"

#include "sysapi/windows.h"

#include <QWidget>

#include <iterator>
#include <utility>

namespace {
// After a show, in milliseconds: soon for a compositing manager that was quick, later for one on
// a busy machine.
constexpr int kRepaintDelaysMs[] = {50, 300, 1000, 3000};
} // namespace

BlendedRepaint::BlendedRepaint(QWidget* window, std::function<void()> repaint)
    : QObject(window)
    , m_window(window)
    , m_repaint(repaint ? std::move(repaint) : [window] { window->update(); })
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BlendedRepaint::next);
}

void BlendedRepaint::shown()
{
    if (!sysapi::windows::blendsTranslucentWindows())
        return;
    m_step = 0;
    m_timer.start(kRepaintDelaysMs[0]);
}

void BlendedRepaint::next()
{
    if (!m_window->isVisible())
        return;
    m_repaint();
    if (++m_step < int(std::size(kRepaintDelaysMs)))
        m_timer.start(kRepaintDelaysMs[m_step] - kRepaintDelaysMs[m_step - 1]);
}
