#include "displayctrl.h"

#include "core/csetting.h"
#include "displayid.h"
#include "macddcdisplaycontrol.h"
#include "macdisplayinfoprovider.h"
#include "macgammadisplaycontrol.h"
#include "macgrayscaledisplaycontrol.h"
#include "macnativedisplaycontrol.h"
#include "sysapi/clock.h"
#include "sysapi/displays.h"

#include <QDebug>
#include <QHash>
#include <system_error>
#include <utility>

namespace {

BackendRegistration registration(const char* id, DisplayEffects effects, std::unique_ptr<IDisplayControl> control)
{
    return {QString::fromLatin1(id), effects, true, true, std::move(control)};
}

// What the display shares with the other monitors of its model.
QString modelOf(const DisplayInfo& info)
{
    namespace sd = sysapi::displays;
    unsigned number = 0;
    display_id::parse(info.displayId, number);
    return MakeModelId(sd::vendorNumber(number), sd::modelNumber(number), sd::serialNumber(number));
}

} // namespace

DisplayCtrl::DisplayCtrl(QObject* parent)
    : QObject(parent)
{
    platformType = CurrentPlatformType();
    currentScreenId = CSetting::GetInstance()->GetCurrentScreenId();
    instant = sysapi::clock::localNow();
    scheduleOn = CSetting::GetInstance()->IsEnableSunset();

    UpdateDeviceIdScreenId();
    BuildBackendRegistry();
    plans = BuildDefaultPlanDescriptors(platformType);
    ValidatePlans();

    try {
        transitionThread = std::thread([this] { TransitionUpdate(); });
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(), "thread constructor failed");
    }
    // Work handed over from now on must reach the thread, so wait until it knows its id.
    {
        std::unique_lock<std::mutex> lock(taskMutex);
        taskCondition.wait(lock, [this] { return transitionThreadId != std::thread::id(); });
    }

    isNight = IsNight();
    sysapi::displays::registerReconfigurationCallback(&DisplayCtrl::OnDisplaysReconfigured, this);
}

DisplayCtrl::~DisplayCtrl()
{
    sysapi::displays::removeReconfigurationCallback(&DisplayCtrl::OnDisplaysReconfigured, this);
    // The final restore and the stop are handed over as one task, so no pass can come between
    // them, whether a ramp is unfinished or a re-application is pending.
    const auto finalRestore = [this] {
        RestoreDefaultColorTempInternal(kAllScreens);
        displaysReleased = true;
        std::lock_guard<std::mutex> lock(taskMutex);
        stopping = true;
    };
    try {
        RunOnTransitionSync(finalRestore);
    } catch (...) {
        // A backend that throws must not stop the thread from ending.
    }
    {
        std::lock_guard<std::mutex> lock(taskMutex);
        stopping = true;
        taskCondition.notify_all();
    }
    if (transitionThread.joinable())
        transitionThread.join();
}

void DisplayCtrl::OnDisplaysReconfigured(quint32 display, quint32 flags, void* controller)
{
    auto* self = static_cast<DisplayCtrl*>(controller);
    {
        std::lock_guard<std::mutex> lock(self->reportedMutex);
        self->reportedChanges[display] |= flags;
    }
    // Qt reports displays coming and going, never a table capacity that changed (a new mode):
    // the tables kept at the old one may no longer fit, so they go back and the values are
    // applied again, as after a screen change. Where only the displays that changed are handled,
    // a display that came or went must be handled too when Qt sees no screen change (another
    // monitor on the same output), and one whose tables were lost (its output moved to another
    // CRTC), which Qt never sees. Queued, as the report may come from any thread.
    constexpr quint32 kComeOrGo = sysapi::displays::Added | sysapi::displays::Removed | sysapi::displays::MirrorChanged
                                  | sysapi::displays::TablesLost;
    if ((flags & sysapi::displays::CapacityChanged)
        || ((flags & kComeOrGo) && sysapi::displays::tablesSurviveReconfiguration()))
        QMetaObject::invokeMethod(self, &DisplayCtrl::OnDisplaysReported, Qt::QueuedConnection);
}

void DisplayCtrl::OnDisplaysReported()
{
    {
        std::lock_guard<std::mutex> lock(reportedMutex);
        if (reportedChanges.isEmpty())
            return;   // a screen change took it in already
    }
    NotifyDisplayChange();
}

QHash<quint32, quint32> DisplayCtrl::TakeReportedChanges()
{
    std::lock_guard<std::mutex> lock(reportedMutex);
    return std::exchange(reportedChanges, {});
}

void DisplayCtrl::BuildBackendRegistry()
{
    backends.clear();
    constexpr DisplayEffect B = DisplayEffect::Brightness;
    backends.push_back(registration("gamma", DisplayEffects(B) | DisplayEffect::Temperature | DisplayEffect::Invert,
                                    std::make_unique<MacGammaDisplayControl>()));
    // No plan of this platform picks the two brightness backends; the DDC/CI one still starts
    // its worker thread, which then only waits.
    backends.push_back(registration("ddc", B, std::make_unique<MacDDCDisplayControl>()));
    backends.push_back(registration("native", B, std::make_unique<MacNativeDisplayControl>()));
    backends.push_back(registration("mac_grayscale", DisplayEffect::Grayscale,
                                    std::make_unique<MacGrayscaleDisplayControl>()));
}

void DisplayCtrl::ValidatePlans()
{
    QList<BackendDescriptor> descriptors;
    for (const auto& b : backends)
        descriptors.append({b.id, b.supportedEffects, b.flagA, b.flagB});
    // The plans stay in use whatever the check finds.
    for (const QString& message : ValidatePlanDescriptors(descriptors, plans))
        qWarning().noquote() << "Display plan validation error:" << message;
}

void DisplayCtrl::InitDisplay()
{
    // Armed before the restore wakes the thread: its day/night pass may set the first targets
    // even before this call does, and the first application ramps from the neutral values too.
    smoothArmed = true;
    RestoreAllCurrentColorTemp(true);
}

void DisplayCtrl::UpdateDeviceIdScreenId()
{
    std::lock_guard<std::mutex> lock(displayMutex);
    MacDisplayInfoProvider provider;
    QList<DisplayInfo> list;
    // The other monitors of a mirror set show the picture of its main one, which alone is tinted;
    // they are connected all the same, so their records are kept as those of monitors at hand.
    QList<DisplayInfo> mirrors;
    provider.GetDisplayInfoAndMirrors(list, mirrors);
    QHash<QString, int> seen;
    QList<ConnectedScreen> connected;
    for (DisplayInfo& info : list) {
        const int n = seen[info.name]++;
        if (n > 0)
            info.name = QStringLiteral("%1-%2").arg(info.name).arg(n);
        connected.append({info.screenId, modelOf(info)});
    }
    for (const DisplayInfo& info : std::as_const(mirrors))
        connected.append({info.screenId, modelOf(info)});
    displays = list;
    // Told under the lock, so the settings learn of two changes in the order they came.
    CSetting::GetInstance()->NoteConnectedScreens(connected);
}

void DisplayCtrl::GetAllScreenIds(QList<QString>& ids)
{
    std::lock_guard<std::mutex> lock(displayMutex);
    for (const DisplayInfo& info : displays)
        ids.append(info.screenId);
}

QList<QString> DisplayCtrl::ScreenIdsOrAll()
{
    QList<QString> ids;
    GetAllScreenIds(ids);
    if (ids.isEmpty())
        ids.append(kAllScreens);
    return ids;
}

QList<DisplayInfo> DisplayCtrl::GetAllScreenInfos()
{
    std::lock_guard<std::mutex> lock(displayMutex);
    return displays;
}

bool DisplayCtrl::IsNight() const
{
    // The menu, which cannot reach this controller, asks the same function.
    return dayTimeUtils::CurrentIsNightTime();
}

QMap<QString, ScreenValue> DisplayCtrl::GetLastScreenValue()
{
    // A map of its own: a shared copy would let the transition thread write into it in place
    // once this side let go of it, without ordering the two.
    QMap<QString, ScreenValue> copy;
    std::lock_guard<std::mutex> lock(valueMutex);
    for (auto it = currentValues.cbegin(); it != currentValues.cend(); ++it)
        copy.insert(it.key(), it.value());
    return copy;
}

std::optional<DisplayCtrl::StepTowardsTarget> DisplayCtrl::LastValueTowardsTarget(const QString& screenId)
{
    // A monitor that keeps values of its own shows none of all monitors' values. Read before the
    // values' lock: the settings take a lock of their own.
    QList<QString> ids {screenId};
    if (screenId == kAllScreens) {
        ids = ScreenIdsOrAll();
        ids.removeIf([](const QString& id) { return !HoldsAllScreensValues(id); });
    }
    std::lock_guard<std::mutex> lock(valueMutex);
    // Of monitors ramping to one target from different values, the nearest moves as one monitor
    // that showed all monitors' values would.
    auto nearest = currentValues.cend();
    for (const QString& id : std::as_const(ids)) {
        const auto it = currentValues.constFind(id);
        if (it != currentValues.cend()
            && (nearest == currentValues.cend()
                || PassesToTarget(it.value(), targetValues.value(id))
                       < PassesToTarget(nearest.value(), targetValues.value(nearest.key()))))
            nearest = it;
    }
    if (nearest == currentValues.cend() || targetsSet.value(nearest.key()) != targetsTakenUp.value(nearest.key()))
        return std::nullopt;
    return StepTowardsTarget {nearest.value(), targetValues.value(nearest.key())};
}

std::unique_ptr<IDisplayInfoProvider> DisplayCtrl::CreateDisplayInfoProvider() const
{
    return std::make_unique<MacDisplayInfoProvider>();
}

BackendRegistration* DisplayCtrl::FindBackend(const QString& id)
{
    for (auto& b : backends)
        if (b.id == id)
            return &b;
    return nullptr;
}

QString DisplayCtrl::GetScreenIdByDeviceId(const QString& id)
{
    std::lock_guard<std::mutex> lock(displayMutex);
    for (const DisplayInfo& info : displays)
        if (info.screenId == id)
            return id;
    return kAllScreens;
}

QString DisplayCtrl::GetScreenNameByDeviceId(const QString& screenId)
{
    std::lock_guard<std::mutex> lock(displayMutex);
    for (const DisplayInfo& info : displays)
        if (info.screenId == screenId)
            return info.name;
    return {};
}

bool DisplayCtrl::GetDeviceNameByDeviceId(const QString& screenId, QList<QString>& out)
{
    std::lock_guard<std::mutex> lock(displayMutex);
    if (screenId == kAllScreens) {
        for (const DisplayInfo& info : displays)
            out.append(info.displayId);
        return true;
    }
    for (const DisplayInfo& info : displays) {
        if (info.screenId != screenId)
            continue;
        if (info.displayId.isEmpty())
            return false;
        out.append(info.displayId);
        return true;
    }
    return false;
}

bool DisplayCtrl::GetScreenIdByHWND(void* window, QString& screenId)
{
    const auto provider = CreateDisplayInfoProvider();
    QString answer;
    if (!provider->GetDisplayNameFromWindow(window, answer) || answer.isEmpty())
        return false;
    screenId = GetScreenIdByDeviceId(answer);
    return true;
}
