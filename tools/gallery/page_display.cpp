// The Display page by day with two monitors, at night, in Pause, with one monitor and with the
// schedule off; the schedule dialog in its modes; an identify badge.

#include "gallery.h"

#include "core/csetting.h"
#include "display/display.h"
#include "display/monitoridentifyoverlay.h"
#include "display/sunrisesunset.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"

#include <QAbstractButton>
#include <QRadioButton>

#include <ctime>

namespace {

namespace drv = sysapi::testing::displays;

// The main window's shared sheet reaches the page through its host.
struct Host : gallery::HostOf<Display> {
    Host()
        : HostOf(QSize(593, 520))
    {
    }
};

void useZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Clicks a button and lets the page lay itself out again.
void click(QWidget* parent, const char* name)
{
    child<QAbstractButton>(parent, name)->click();
    gallery::settle(100);
}

// A fresh simulated system at noon in summer (a reset puts the clock back to real time).
void freshWorld()
{
    sysapi::World::instance().reset();
    sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 7, 10), QTime(12, 0)));
}

void twoMonitors(gallery::Shooter& shooter)
{
    freshWorld();
    drv::DisplaySpec spec;
    spec.name = QStringLiteral("DELL U2720Q");
    spec.productNames = QList<QPair<QString, QString>>{{QStringLiteral("en_US"), *spec.name}};
    spec.serial = 7301;
    drv::addDisplay(spec);
    shooter.markData(*spec.name);   // a monitor's own name
}

void displayPages(gallery::Shooter& shooter)
{
    useZone("Europe/Berlin");
    CSetting* settings = CSetting::GetInstance();
    // Never asks the network: the location lookup stays off.
    settings->EnableAutoLocation(false);
    settings->SetEnableSunset(true);
    settings->SetCurrentScreenId(QStringLiteral("screen"));
    settings->SetScreenWorkType(QStringLiteral("screen"), DM_Health);

    twoMonitors(shooter);
    {
        Host host;
        host.show();
        gallery::settle(1000);   // the switch slides to its place and the screens reach their values
        shooter.shoot(&host, QStringLiteral("display_day"));
        gallery::shootLists(shooter, &host, QStringLiteral("display_day"));
        gallery::shootFocusMarks(shooter, &host, host.page, QStringLiteral("display_focus"));
        click(host.page, "night_btn");
        shooter.shoot(&host, QStringLiteral("display_night"));
        click(host.page, "pause_btn");
        shooter.shoot(&host, QStringLiteral("display_pause"));
        click(host.page, "health_btn");
        click(host.page, "daynight_btn");
        shooter.shoot(&host, QStringLiteral("display_schedule_off"));
        click(host.page, "daynight_btn");
    }

    freshWorld();
    {
        Host host;
        host.show();
        gallery::settle(1000);
        shooter.shoot(&host, QStringLiteral("display_one_monitor"));
    }
}

void dialogs(gallery::Shooter& shooter)
{
    CSetting* settings = CSetting::GetInstance();
    settings->SetSunrise(PackTimeOfDay(5, 12));
    settings->SetSunset(PackTimeOfDay(21, 34));
    settings->SetTransitionDuration(PackTimeOfDay(1, 0));
    settings->EnableAutoDaylightSavingTime(true);
    Host host;

    settings->EnableAutoLocation(true);
    {
        auto* dialog = new SunriseSunset(host.page);
        shooter.shoot(dialog, QStringLiteral("sunrise_sunset_location"));
        delete dialog;
    }
    settings->EnableAutoLocation(false);
    {
        auto* dialog = new SunriseSunset(host.page);
        shooter.shoot(dialog, QStringLiteral("sunrise_sunset_custom"));
        gallery::shootLists(shooter, dialog, QStringLiteral("sunrise_sunset_custom"));
        gallery::shootFocusMarks(shooter, dialog, dialog, QStringLiteral("sunrise_sunset_focus"));
        click(dialog, "previewButton");
        shooter.shoot(dialog, QStringLiteral("sunrise_sunset_preview"));
        click(dialog, "previewButton");
        delete dialog;
    }
    useZone("UTC");
    {
        auto* dialog = new SunriseSunset(host.page);
        shooter.shoot(dialog, QStringLiteral("sunrise_sunset_no_daylight_saving"));
        delete dialog;
    }
}

void badge(gallery::Shooter& shooter)
{
    MonitorIdentifyOverlay overlay;
    overlay.setMonitorName(QStringLiteral("DELL U2720Q"));
    shooter.markData(overlay.monitorName());
    overlay.moveToScreenCorner(nullptr);
    shooter.shoot(&overlay, QStringLiteral("monitor_identify_badge"));
}

const gallery::PageRegistrar registrar(QStringLiteral("display"), [](gallery::Shooter& shooter) {
    displayPages(shooter);
    dialogs(shooter);
    badge(shooter);
    sysapi::testing::clock::useRealTime();
});

} // namespace
