/*
 * A label that shows a time string with changed digits rolling upward. Each same-length text is
 * compared character by character with the text before it and laid out as fixed-width cells. A 220
 * ms linear animation then moves a progress value from 0 to 1. paintEvent eases that value
 * separately for each changed cell, sliding the old character up and out while the new one comes
 * up into place. A change of length, or of font, lays the cells out again at once.
 */
#include "animatedtimelabel.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace {

bool isDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    // Non-ASCII decimal digits count too, so they get the digit width and can roll.
    return c.unicode() > 0x7F && c.category() == QChar::Number_DecimalDigit;
}

double eased(double t)
{
    // Clamping holds the shifted and scaled progress values used in paintEvent at 0 or 1 outside
    // their window.
    static const QEasingCurve curve(QEasingCurve::InOutSine);
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

} // namespace

AnimatedTimeLabel::AnimatedTimeLabel(QWidget* parent)
    : QLabel(parent)
    , m_roll(new QVariantAnimation(this))
{
    m_roll->setDuration(220);
    m_roll->setStartValue(0.0);
    m_roll->setEndValue(1.0);
    // Linear, because paintEvent applies InOutSine itself, at a different offset for each part of
    // the roll.
    m_roll->setEasingCurve(QEasingCurve::Linear);
    connect(m_roll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
    setAttribute(Qt::WA_StyledBackground);
}

AnimatedTimeLabel::~AnimatedTimeLabel() = default;

void AnimatedTimeLabel::setProgress(double progress)
{
    m_progress = progress;
    update();
}

void AnimatedTimeLabel::setTimeText(const QString& text)
{
    if (text.size() == m_text.size()) {
        if (text == m_text)
            return;
        // A roll still running restarts from 0, rolling from the last text set rather than from
        // what was half shown.
        m_previousText = m_text;
        m_text = text;
        QLabel::setText(text);
        relayoutCharacters();
        m_roll->stop();
        m_progress = 0.0;
        m_roll->start();
        return;
    }
    // A change of length (the first text included) switches at once.
    m_roll->stop();
    m_text = text;
    // With previous equal to current no cell is marked changed, so every character is drawn plain.
    m_previousText = text;
    m_progress = 1.0;
    QLabel::setText(text);
    relayoutCharacters();
    update();
}

void AnimatedTimeLabel::setTextColor(const QColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
}

QList<int> AnimatedTimeLabel::rollingPositions() const
{
    QList<int> out;
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells.at(i).changed)
            out << i;
    return out;
}

double AnimatedTimeLabel::rollDistance() const
{
    // Example: line height 20 and contents height 30 give room 28, min(14, 28) = 14, and 0.58 × 14
    // = 8.12 px of travel.
    const double line = std::clamp(m_lineHeight, 12.0, 28.0);
    const double room = std::max(contentsRect().height() - 2, 0);
    return std::clamp(0.58 * std::min(0.7 * line, room), 6.0, 16.0);
}

void AnimatedTimeLabel::relayoutCharacters()
{
    if (m_text.isEmpty())
        return;
    const QFont f = font();
    if (m_digitAdvance == 0 || f != m_metricsFont) {
        const QFontMetricsF fm(f);
        // Every digit gets the width of '8', so the cells do not shift sideways as digits change.
        m_digitAdvance = fm.horizontalAdvance(QLatin1Char('8'));
        m_colonAdvance = fm.horizontalAdvance(QLatin1Char(':'));
        m_lineHeight = fm.height();
        m_metricsFont = f;
    }

    const int n = int(m_text.size());
    m_cells.resize(n);
    QList<bool> digitChanged(n, false);
    m_totalWidth = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = m_text.at(i);
        const QChar p = i < m_previousText.size() ? m_previousText.at(i) : QLatin1Char(' ');
        Cell& cell = m_cells[i];
        if (isDigit(c))
            cell.width = m_digitAdvance;
        else if (c == QLatin1Char(':'))
            cell.width = m_colonAdvance;
        else
            cell.width = QFontMetricsF(f).horizontalAdvance(c);
        m_totalWidth += cell.width;
        cell.current = c;
        cell.previous = p;
        cell.changed = c != p;
        // Only digit-to-digit changes are narrowed below; any other changed character keeps
        // changed set and rolls.
        digitChanged[i] = cell.changed && isDigit(c) && isDigit(p);
    }
    markChangedCharacters(digitChanged);
}

void AnimatedTimeLabel::markChangedCharacters(const QList<bool>& digitChanged)
{
    // Only the right-most group of changed digits rolls; other changed digits switch at once.
    int last = int(digitChanged.size()) - 1;
    // Example: "12:59" to "13:00" marks positions 1, 3 and 4; last is 4, and first stops at 3
    // because of the colon, so only ":00" rolls while the "3" switches at once.
    while (last >= 0 && !digitChanged.at(last))
        --last;
    int first = last;
    while (first > 0 && m_text.at(first - 1) != QLatin1Char(':') && digitChanged.at(first - 1))
        --first;
    for (int i = 0; i < m_cells.size(); ++i) {
        Cell& cell = m_cells[i];
        // Digit cells outside that group are cleared, so they are drawn as their current
        // character.
        if (isDigit(cell.current) && isDigit(cell.previous))
            cell.changed = last >= 0 && i >= first && i <= last && digitChanged.at(i);
    }
}

void AnimatedTimeLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QRect cr = contentsRect();
    if (m_text.isEmpty() || m_cells.isEmpty() || cr.width() == 0 || cr.height() == 0)
        return;

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(m_textColor.isValid() ? m_textColor : palette().color(QPalette::WindowText));

    double x = cr.left();
    // cr.right() is left + width − 1, so the + 1 makes the text end at the right edge.
    if (alignment() & Qt::AlignRight)
        x = cr.right() - m_totalWidth + 1;
    else if (alignment() & Qt::AlignHCenter)
        x += (cr.width() - m_totalWidth) / 2;
    const double distance = rollDistance();
    const double p = m_progress;

    for (const Cell& cell : std::as_const(m_cells)) {
        const QRectF box(x, cr.top(), cell.width, cr.height());
        if (!cell.changed) {
            painter.setOpacity(1.0);
            painter.drawText(box, Qt::AlignCenter, QString(cell.current));
        } else {
            // The old character fades out over progress 0.12 to 0.82 and rises over 0 to 0.82. The
            // new one fades in over 0.18 to 0.92 and climbs from one roll distance below over 0.1
            // to 1.
            painter.setOpacity(1.0 - eased((p - 0.12) / 0.7));
            painter.drawText(box.translated(0, -eased(p / 0.82) * distance), Qt::AlignCenter, QString(cell.previous));
            painter.setOpacity(eased((p - 0.18) / 0.74));
            painter.drawText(box.translated(0, (1.0 - eased((p - 0.1) / 0.9)) * distance), Qt::AlignCenter,
                             QString(cell.current));
        }
        x += cell.width;
    }
}

void AnimatedTimeLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A zero advance forces relayoutCharacters to measure the new font again.
        m_digitAdvance = 0;
        relayoutCharacters();
        update();
    }
}
