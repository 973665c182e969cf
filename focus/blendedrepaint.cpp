#include "blendedrepaint.h"

#include "sysapi/windows.h"

#include <QWidget>

#include <iterator>

namespace {
// After a show, in milliseconds: soon for a compositing manager that was quick, later for one on
// a busy machine.
constexpr int kRepaintDelaysMs[] = {50, 300, 1000, 3000};
} // namespace

BlendedRepaint::BlendedRepaint(QWidget* window)
    : QObject(window)
    , m_window(window)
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
    m_window->update();
    if (++m_step < int(std::size(kRepaintDelaysMs)))
        m_timer.start(kRepaintDelaysMs[m_step] - kRepaintDelaysMs[m_step - 1]);
}
