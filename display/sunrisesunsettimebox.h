#pragma once
// An hour or minute editor of the schedule dialog: always two digits, as on a clock ("06", "00").

#include <QSpinBox>

class SunriseSunsetTimeBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};
