#include "numberlabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

NumberLabel::NumberLabel(QWidget* parent)
    : QLabel(parent)
{
}

void NumberLabel::setRange(int minimum, int maximum, const QString& unit)
{
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
    m_unit = unit;
    measure();
}

void NumberLabel::setNumber(int value)
{
    if (value < m_minimum || value > m_maximum) {
        m_minimum = std::min(m_minimum, value);
        m_maximum = std::max(m_maximum, value);
        measure();
    }
    setText(QString::number(value) + m_unit);
    keepToTheRight();
}

void NumberLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        measure();
        break;
    default:
        break;
    }
}

void NumberLabel::measure()
{
    // Polished first: a style sheet's font arrives with the polish and measures by itself.
    ensurePolished();
    // Digits need not share one width: every place may hold the widest, so each end of the range
    // is measured with all its digits made the widest one.
    const QFontMetrics metrics = fontMetrics();
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);

    // The label's own size hint for each text, its margins and style included; unfixed and with
    // the default indent while it measures, as both enter the hint.
    const QString shown = text();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setIndent(-1);
    QSize size;
    m_widestLine = 0;
    for (const int end : {m_minimum, m_maximum}) {
        QString digits = QString::number(end);
        std::replace_if(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }, widest);
        const QString sample = digits + m_unit;
        setText(sample);
        size = size.expandedTo(sizeHint());
        m_widestLine = std::max(m_widestLine, lineWidth(sample));
    }
    setText(shown);
    // Fixed: Qt asks no parent for a new layout when the text of a widget of fixed size changes.
    setFixedSize(size);
    keepToTheRight();
}

int NumberLabel::lineWidth(const QString& text) const
{
    // As QLabel measures a line of plain text for its size hint.
    return fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).width();
}

void NumberLabel::keepToTheRight()
{
    // Left-aligned after the default indent and what the text lacks of the widest: a right
    // alignment would place it by its exact width, a fraction of a pixel away from where the
    // plain label had it. The default indent is none without a frame, half an "x" with one.
    const int plainIndent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin() : 0;
    setIndent(std::max(0, plainIndent + m_widestLine - lineWidth(text())));
}
