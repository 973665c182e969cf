#include "roundedprogressbar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

RoundedProgressBar::RoundedProgressBar(QWidget* parent)
    : QProgressBar(parent)
    , m_backgroundColor(QStringLiteral("#F3F4F6"))
    , m_chunkColor(QStringLiteral("#169EB2"))
{
    setTextVisible(false);
}

RoundedProgressBar::~RoundedProgressBar() = default;

void RoundedProgressBar::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void RoundedProgressBar::setChunkColor(const QColor& color)
{
    m_chunkColor = color;
    update();
}

void RoundedProgressBar::paintEvent(QPaintEvent*)
{
    const qreal w = width();
    const qreal h = height();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath track;
    track.addRoundedRect(QRectF(0, 0, w, h), h / 2, h / 2);
    painter.fillPath(track, m_backgroundColor);

    // An empty range has no fraction to show: the track alone.
    const qint64 span = qint64(maximum()) - minimum();
    if (span <= 0)
        return;
    const double fraction = double(qint64(value()) - minimum()) / double(span);
    if (!(fraction > 0))
        return;

    // Any value above the minimum shows at least a round dot as wide as the bar is high.
    const qreal chunkWidth = std::max(h - 1, fraction * (w - 1));
    QPainterPath chunk;
    chunk.addRoundedRect(QRectF(0.5, 0.5, chunkWidth, h - 1), (h - 1) / 2, (h - 1) / 2);
    painter.setClipPath(track);
    painter.fillPath(chunk, m_chunkColor);
}
