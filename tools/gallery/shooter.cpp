/*
 * Pumps events for a given time and turns widgets into PNG shots with the findings gathered while
 * they were drawn. `render` shows a hidden widget, paints it at the output scale and adds the
 * results of `checkWidgets` and `checkResources` to `m_pending`; `grabScreen` does the same from
 * the screen. `save` attaches every pending finding to the next shot, once each, and then empties
 * the list, so findings belong to whichever save follows them. `shoot` is `render` then `save`.
 */
#include "gallery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace gallery {

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The do-while runs at least one turn even when ms is 0; each turn handles events for up to 5
    // ms and then sleeps 2 ms.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    } while (clock.elapsed() < ms);
}

Shooter::Shooter(const QDir& outDir, const QString& language, qreal scale, const TextCatalog* catalog)
    : m_outDir(outDir)
    , m_language(language)
    , m_scale(scale)
{
    m_context.catalog = catalog;
}

QImage Shooter::render(QWidget* widget)
{
    if (!widget->isVisible()) {
        widget->show();
        settle();
    }
    // The image is scale times the widget's size in pixels, and its device pixel ratio lets
    // `render` paint in widget coordinates.
    QImage image((QSizeF(widget->size()) * m_scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_scale);
    image.fill(Qt::transparent);
    widget->render(&image);
    m_pending += checkWidgets(widget, m_context);
    m_pending += checkResources(widget);
    return image;
}

void Shooter::save(const QImage& image, const QString& name)
{
    const QString file = m_language + QLatin1Char('/') + name + QStringLiteral(".png");
    m_pending += checkResources(nullptr);
    // The recorded size is in logical units: a 1186×1040 image at ratio 2 is stored as 593×520.
    Shot shot{name, file, (QSizeF(image.size()) / image.devicePixelRatio()).toSize(), {}};
    for (const Finding& f : std::as_const(m_pending))
        if (!shot.findings.contains(f))
            shot.findings << f;
    m_pending.clear();
    // When writing fails the pending findings are already cleared, and the shot is counted as a
    // failure instead of being listed.
    if (!image.save(m_outDir.filePath(file))) {
        ++m_failures;
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(m_outDir.filePath(file)));
        return;
    }
    m_shots << shot;
}

void Shooter::shoot(QWidget* widget, const QString& name)
{
    save(render(widget), name);
}

QImage Shooter::grabScreen(QWidget* window)
{
    window->repaint();
    settle();
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    m_pending += checkWidgets(window, m_context);
    m_pending += checkResources(window);
    return image;
}

} // namespace gallery
