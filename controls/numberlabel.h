#pragma once
// A whole number with its unit ("6500K", "80%") that may change many times a minute: sized once
// for the widest number of its range, so a new number repaints the label and asks no parent
// for a new layout. The number keeps to the right edge, exactly where a plain label sized for
// it alone would show it. Measured again when the font or style changes, and when a number
// outside the range shows (the range then grows to it).

#include <QLabel>
#include <QString>

class NumberLabel : public QLabel {
    Q_OBJECT
public:
    explicit NumberLabel(QWidget* parent = nullptr);

    // The numbers it is sized for, and the unit written after each.
    void setRange(int minimum, int maximum, const QString& unit);
    void setNumber(int value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void measure();
    int lineWidth(const QString& text) const;
    void keepToTheRight();

    int m_minimum = 0;
    int m_maximum = 0;
    QString m_unit;
    int m_widestLine = 0;
};
