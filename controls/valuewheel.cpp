#include "valuewheel.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace valuewheel {

namespace {

constexpr char kWheelRuleName[] = "sfl_valuewheel_rule";

// Whether the wheel would change the value the widget holds. A value stepper takes no wheel, as
// a plain widget takes none: the wheel goes on past it to the page by itself.
bool takesValueFromWheel(const QWidget* widget)
{
    if (qobject_cast<const QScrollBar*>(widget))
        return false;   // a scroll bar is the page's own
    return qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QComboBox*>(widget);
}

// Passes a wheel event meant for a value control on to the control's parent: left unaccepted,
// the application offers it to each parent in turn, and the control never sees it.
class WheelRule : public QObject {
public:
    WheelRule()
        : QObject(qApp)
    {
        setObjectName(QLatin1String(kWheelRuleName));
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()
            || !takesValueFromWheel(static_cast<QWidget*>(watched)))
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

void install()
{
    if (!qApp->findChild<WheelRule*>(QLatin1String(kWheelRuleName), Qt::FindDirectChildrenOnly))
        new WheelRule;
}

} // namespace valuewheel
