#pragma once
// Shared set-up of the Display page tests: the simulated displays built from the test's screen
// layout, the display settings at known values (schedule on, automatic location off so no page
// looks anything up unless a test asks), noon on a set day, and helpers that read the page's
// widgets and wait for its display controller.

#include "displayctrlfixture.h"

#include "controls/colorslider.h"
#include "core/dialoghook.h"
#include "core/eventbus.h"
#include "display/colorbrightnesspercentconvert.h"
#include "display/display.h"
#include "display/macdisplayinfoprovider.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"
#include "tests/core/settingsfixture.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTest>

#include <algorithm>
#include <QDateTime>

#include <ctime>

namespace pagefixture {

namespace drv = sysapi::testing::displays;

inline const QString kAll = QStringLiteral("screen");

// The Health values by default: day 5000 K / 90 %, night 3700 K / 80 %.
constexpr int kDayT = 5000, kDayB = 90, kNightT = 3700, kNightB = 80;

// The Health value by default of a period and dimension.
inline int health(bool night, bool colorTemp)
{
    return colorTemp ? (night ? kNightT : kDayT) : (night ? kNightB : kDayB);
}

// Noon, by day, and half past eleven, at night, under the schedule's default times.
inline const QDateTime kNoon(QDate(2024, 3, 12), QTime(12, 0));
inline const QDateTime kMidnight(QDate(2024, 3, 12), QTime(23, 30));

inline CSetting* settings()
{
    return CSetting::GetInstance();
}

// A monitor's Health value as the settings file holds it.
inline int savedValue(const QString& id, bool night, bool colorTemp)
{
    const auto saved = loadSettings();
    int v = -1;
    if (colorTemp)
        night ? saved->GetNightColorTemp(id, DM_Health, v) : saved->GetColorTemp(id, DM_Health, v);
    else
        night ? saved->GetNightBrightness(id, DM_Health, v) : saved->GetBrightness(id, DM_Health, v);
    return v;
}

inline void useZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Everything a page test starts from; call before building the page.
inline void resetAll(const QDateTime& now = QDateTime(QDate(2024, 3, 12), QTime(12, 0)))
{
    dialoghook::clearAnswers();
    sysapi::World::instance().reset();
    DisplayCtrlFixture::resetSettings();
    // The monitors' own records as well: their ids come back with every fresh world.
    MacDisplayInfoProvider provider;
    QList<DisplayInfo> displays;
    provider.GetDispisplayInfo(true, displays);
    for (const DisplayInfo& info : std::as_const(displays)) {
        settings()->SetScreenWorkType(info.screenId, DM_Health);
        for (EnumDisplayMode m : {DM_Health, DM_Game, DM_Movie, DM_Office, DM_Editing, DM_Reading, DM_Custom})
            settings()->Restore(info.screenId, m);
    }
    settings()->SetEnableSunset(true);
    settings()->EnableAutoLocation(false);
    settings()->SaveSetting();
    sysapi::testing::clock::setLocalNow(now);
}

template <typename T = QWidget>
T* child(const QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

inline QString text(const Display& page, const QString& label)
{
    return child<QLabel>(&page, label)->text();
}

inline ColorSlider* slider(const Display& page, const QString& name)
{
    return child<ColorSlider>(&page, name);
}

inline ColorSlider* sliderOf(const Display& page, bool colorTemp)
{
    return slider(page, colorTemp ? "colortemp_slider" : "brightness_slider");
}

inline QString labelOf(const Display& page, bool colorTemp)
{
    return text(page, colorTemp ? "colortemp_label" : "brightness_label");
}

// What a slider position is in kelvin or percent, and how its label reads.
inline int valueAt(bool colorTemp, int position)
{
    return colorTemp ? CColorBrightnessPercentConvert::Percent2CorlorTemp(position)
                     : CColorBrightnessPercentConvert::Percent2Brightness(position);
}

inline QString labelFor(bool colorTemp, int value)
{
    return QString::number(value) + (colorTemp ? QStringLiteral("K") : QStringLiteral("%"));
}

// Where a key takes a slider of the page: a step of 1, a page of 10, or an end.
inline int stepped(const ColorSlider& s, int key)
{
    switch (key) {
    case Qt::Key_Home:
        return s.minimum();
    case Qt::Key_End:
        return s.maximum();
    case Qt::Key_PageUp:
        return std::min(s.value() + 10, s.maximum());
    case Qt::Key_PageDown:
        return std::max(s.value() - 10, s.minimum());
    case Qt::Key_Right:
    case Qt::Key_Up:
        return std::min(s.value() + 1, s.maximum());
    default:
        return std::max(s.value() - 1, s.minimum());
    }
}

inline QButtonGroup* modeGroup(const Display& page)
{
    return child<QButtonGroup>(&page, QStringLiteral("buttonGroup"));
}

inline QComboBox* monitorList(const Display& page)
{
    return child<QComboBox>(&page, QStringLiteral("monitor_list"));
}

inline void click(const Display& page, const QString& button)
{
    child<QAbstractButton>(&page, button)->click();
}

// The monitor list's entries as their user data.
inline QStringList listedIds(const Display& page)
{
    QStringList ids;
    QComboBox* list = monitorList(page);
    for (int i = 0; i < list->count(); ++i)
        ids << list->itemData(i).toString();
    return ids;
}

inline QStringList screenIds(Display& page)
{
    QStringList ids;
    for (const DisplayInfo& info : page.displayController().GetAllScreenInfos())
        ids << info.screenId;
    return ids;
}

// Every listed screen shows its target.
inline bool settled(DisplayCtrl& ctrl)
{
    const auto applied = ctrl.GetLastScreenValue();
    for (const DisplayInfo& info : ctrl.GetAllScreenInfos()) {
        double t = 0, b = 0;
        EnumDisplayMode m = DM_Health;
        ctrl.GetTargetTransitionValue(info.screenId, t, b, m);
        const ScreenValue c = applied.value(info.screenId);
        if (!applied.contains(info.screenId) || c.colorTemp != t || c.brightness != b || c.mode != m)
            return false;
    }
    return true;
}

// Whatever a pass of the transition thread would do now has been done when this returns.
inline void passBarrier(DisplayCtrl& ctrl)
{
    ctrl.RunOnTransitionSync([&ctrl] {
        ctrl.TransitionSunriseSunset();
        ctrl.SmoothChangeColorTemp();
    });
}

inline ScreenValue target(DisplayCtrl& ctrl, const QString& id)
{
    ScreenValue v;
    ctrl.GetTargetTransitionValue(id, v.colorTemp, v.brightness, v.mode);
    return v;
}

inline bool tablesShow(quint32 display, double kelvin, double brightness)
{
    return DisplayCtrlFixture::sameTables(drv::tables(display), DisplayCtrlFixture::expectedTables(kelvin, brightness));
}

// What a display of the default world showed before the program changed it.
inline bool showsIdentity(quint32 display)
{
    const drv::Tables t = drv::tables(display);
    const int n = int(t.red.size());
    for (int i = 0; i < n; ++i) {
        const float x = float(i) / float(n - 1);
        if (t.red[i] != x || t.green[i] != x || t.blue[i] != x)
            return false;
    }
    return n > 1;
}

// Counts the posts of one event name.
class PostCounter : public QObject {
public:
    explicit PostCounter(const QString& name)
    {
        connect(EventBus::instance(), &EventBus::eventPosted, this, [this, name](const QString& posted, const QVariant& data) {
            if (posted == name) {
                ++count;
                payloads << data;
            }
        });
    }
    int count = 0;
    QVariantList payloads;
};

inline int storedValue(const QString& id, EnumDisplayMode mode, bool night, bool colorTemp)
{
    int v = -1;
    if (colorTemp)
        night ? settings()->GetNightColorTemp(id, mode, v) : settings()->GetColorTemp(id, mode, v);
    else
        night ? settings()->GetNightBrightness(id, mode, v) : settings()->GetBrightness(id, mode, v);
    return v;
}

inline EnumDisplayMode storedMode(const QString& id)
{
    EnumDisplayMode m = DM_Custom;
    settings()->GetScreenWorkType(id, m);
    return m;
}

} // namespace pagefixture

#define PAGE_SETTLE(ctrl)                                                                                              \
    do {                                                                                                               \
        QTRY_VERIFY_WITH_TIMEOUT(pagefixture::settled(ctrl), 20000);                                                   \
        pagefixture::passBarrier(ctrl);                                                                                \
        /* the last step's tips were queued before the barrier task ran: hand them to the page */                      \
        QCoreApplication::sendPostedEvents();                                                                          \
    } while (false)

// A helper's failed check ends the calling test function too.
#define PAGE_CHECKED(call)                                                                                             \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)
