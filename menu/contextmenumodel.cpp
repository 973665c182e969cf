/*
 * Describes the shared menu as a plain tree of Item values read from CSetting, and turns chosen
 * commands into effects. Build reads the settings anew on every call. PopulateQMenu walks the tree
 * into QActions whose triggered signal passes a copy of the item's Action to Dispatch. Dispatch
 * defers runAction with a zero timer, and runAction posts a named EventBus event, toggles the
 * reading band, or flips the spotlight setting. Items hold only an id and an optional integer
 * payload, no callbacks, so other menu builders can read the same tree.
 */
#include "contextmenumodel.h"

#include "core/csetting.h"
#include "core/eventbus.h"
#include "focus/focusblurmanager.h"
#include "focus/focusread.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>

#include "display/displaymodeindex.h"
#include "display/solartimes.h"

#include <QMenu>

namespace {
void post(const char* event, const QVariant& data = QVariant())
{
    // Event names are Latin-1 literals, converted here once for every caller.
    EventBus::instance()->post(QString::fromLatin1(event), data);
}
} // namespace

void ContextMenuModel::Dispatch(const Action& action)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object the action is dropped.
    if (!app)
        return;
    // Captured by value, since the caller's Action may be gone before the timer fires.
    const Action copy = action;
    // Runs outside the menu's triggered signal, so a command cannot clear or delete the menu that
    // emitted it while that signal is still running.
    QTimer::singleShot(0, Qt::PreciseTimer, app, [copy] { runAction(copy); });
}

void ContextMenuModel::runAction(const Action& action)
{
    // Commands with an argument do nothing without one.
    const auto withPayload = [&action](const char* event) {
        // The payload travels as an int QVariant. For example, PauseFor with 30 posts timer_paused
        // carrying 30.
        if (action.hasPayload)
            post(event, QVariant(int(action.payload)));
    };
    switch (action.id) {
    case ShowWindow: post("float_lclick"); break;
    case PauseFor: withPayload("timer_paused"); break;
    case ResumeTimer: post("timer_resume"); break;
    case RestartTimer: post("timer_restart"); break;
    case TakeBreakNow: post("timer_break"); break;
    case SetColorTemperature: withPayload("display_colortemp_changed"); break;
    case SetBrightness: withPayload("display_brightness_changed"); break;
    case SetDisplayMode: withPayload("display_mode_changed"); break;
    case DelayBreak: withPayload("timer_delay"); break;
    // The only command besides the spotlight toggle that acts directly instead of posting an
    // event.
    case ToggleReadingFocus: FocusRead::instance()->toggleFocusWindow(); break;
    case ToggleSpotlightFocus: {
        CSetting* settings = CSetting::GetInstance();
        // Flips the stored flag, saves it, applies it to the manager, and only then announces the
        // new value.
        const bool enabled = !settings->IsFocusBlurEnable();
        settings->EnableFocusBlur(enabled);
        settings->SaveSetting();
        FocusBlurManager::instance()->setEnabled(enabled);
        post("focus_config_changed", QVariant(enabled));
        break;
    }
    case OpenOptions: post("ui_options"); break;
    case OpenFeedback: post("ui_feedback"); break;
    case CheckForUpdates: post("update_manual_check"); break;
    case ExitApp: post("app_exiting"); break;
    // Ids outside the list (0, or the unused 15) do nothing.
    default: break;
    }
}

namespace {

// A source text marked elsewhere for translation in the menu's context.
QString translated(const char* source)
{
    // Uses the same "QObject" context as the literal texts in Build. The display mode table's
    // texts go through here.
    return QCoreApplication::translate("QObject", source);
}

ContextMenuModel::Item command(const QString& label, ContextMenuModel::ActionId id, bool enabled = true)
{
    ContextMenuModel::Item item;
    item.text = label;
    item.enabled = enabled;
    item.action.id = id;
    return item;
}

ContextMenuModel::Item valueCommand(const QString& label, ContextMenuModel::ActionId id, int payload,
                                    bool checkable = false, bool checked = false)
{
    // Value entries build on command, so they are always enabled.
    ContextMenuModel::Item item = command(label, id);
    item.checkable = checkable;
    item.checked = checked;
    item.action.payload = payload;
    item.action.hasPayload = true;
    return item;
}

// A submenu carries no action. Its enabled flag applies to its own entry only, not to its
// children.
ContextMenuModel::Item submenu(const QString& label, bool enabled, QList<ContextMenuModel::Item> children)
{
    ContextMenuModel::Item item;
    item.kind = ContextMenuModel::Submenu;
    item.text = label;
    item.enabled = enabled;
    item.children = std::move(children);
    return item;
}

ContextMenuModel::Item separator()
{
    ContextMenuModel::Item item;
    item.kind = ContextMenuModel::Separator;
    return item;
}

QList<ContextMenuModel::Item> minuteEntries(std::initializer_list<int> minutes, ContextMenuModel::ActionId id)
{
    // The plural word for every count, "1 minutes" included.
    const QString unit = QCoreApplication::translate("QObject", "minutes");
    QList<ContextMenuModel::Item> out;
    for (int m : minutes)
        out.append(valueCommand(QStringLiteral("%1 %2").arg(m).arg(unit), id, m));
    return out;
}

// Each display submenu reads the current screen and its mode afresh.
EnumDisplayMode currentMode(CSetting* settings, QString& screenId)
{
    screenId = settings->GetCurrentScreenId();
    // DM_Health is what is used when the lookup leaves the value unchanged.
    EnumDisplayMode mode = DM_Health;
    settings->GetScreenWorkType(screenId, mode);
    return mode;
}

QList<ContextMenuModel::Item> displayModeEntries(CSetting* settings)
{
    QString screenId;
    const EnumDisplayMode mode = currentMode(settings, screenId);
    QList<ContextMenuModel::Item> out;
    for (const DisplayModes::Entry& e : DisplayModes::kTable)
        out.append(valueCommand(translated(e.text), ContextMenuModel::SetDisplayMode, e.index, true, e.mode == mode));
    return out;
}

using StoredValue = bool (CSetting::*)(const QString&, EnumDisplayMode, int&);

// Value entries from `from` to `to`; the one equal to the current screen's stored value of its
// mode for the period in force, what the screens show and what a choice changes, is checked
// (modes without values leave 0, so none is).
QList<ContextMenuModel::Item> valueEntries(CSetting* settings, StoredValue day, StoredValue night, int from, int to,
                                           int step, const QString& format, ContextMenuModel::ActionId id)
{
    QString screenId;
    const EnumDisplayMode mode = currentMode(settings, screenId);
    int stored = 0;
    (settings->*(dayTimeUtils::CurrentIsNightTime() ? night : day))(screenId, mode, stored);
    QList<ContextMenuModel::Item> out;
    // Brightness from 10 to 100 in steps of 10 gives ten entries, "10%" to "100%". Colour
    // temperature from 1500 to 6500 in steps of 500 gives eleven entries, "1500K" to "6500K".
    for (int value = from; value <= to; value += step)
        out.append(valueCommand(format.arg(value), id, value, true, value == stored));
    return out;
}

void fillQMenu(QMenu* menu, const QList<ContextMenuModel::Item>& items, QObject* context)
{
    for (const ContextMenuModel::Item& item : items) {
        switch (item.kind) {
        case ContextMenuModel::Command: {
            QAction* action = menu->addAction(item.text);
            action->setEnabled(item.enabled);
            action->setCheckable(item.checkable);
            action->setChecked(item.checked);
            const ContextMenuModel::Action copy = item.action;
            // The connection ends with `context`. The checked argument is ignored, since the
            // copied Action alone decides what runs.
            QObject::connect(action, &QAction::triggered, context, [copy](bool) { ContextMenuModel::Dispatch(copy); });
            break;
        }
        case ContextMenuModel::Submenu: {
            QMenu* sub = menu->addMenu(item.text);
            // Only the submenu's own entry is disabled; a disabled submenu cannot be opened, so
            // its children keep their own flags.
            sub->menuAction()->setEnabled(item.enabled);
            // Nested submenus share the same context, so all their connections end together.
            fillQMenu(sub, item.children, context);
            break;
        }
        case ContextMenuModel::Separator: menu->addSeparator(); break;
        default: break;
        }
    }
}

} // namespace

QList<ContextMenuModel::Item> ContextMenuModel::Build()
{
    CSetting* settings = CSetting::GetInstance();
    const bool timerOn = settings->IsEnableRestTimer();
    const bool strict = settings->IsEnableForceRest();
    bool snoozeAllowed = false;
    // Snoozing needs the timer, the delay option, and fewer delays used than allowed. With 3
    // allowed, 2 used gives true and 3 used gives false. Both counts are compared as 64-bit signed
    // values.
    if (timerOn && settings->IsEnableDelayTimer())
        snoozeAllowed = qint64(settings->GetTimerDelayedTimes()) < qint64(settings->GetDelayTimes());
    // Forced rest disables pause, resume and restart, while "Take a break now" needs only the
    // timer to be on.
    const bool timerControls = timerOn && !strict;
    const bool paused = settings->IsTimerPaused();

    QList<Item> menu;
    menu.append(command(QCoreApplication::translate("QObject", "Show window"), ShowWindow));
    // A paused timer shows a single Resume command in place of the Pause submenu.
    if (paused)
        menu.append(command(QCoreApplication::translate("QObject", "Resume timer"), ResumeTimer, timerControls));
    else
        menu.append(submenu(QCoreApplication::translate("QObject", "Pause"), timerControls, minuteEntries({1, 10, 30, 60, 120, 180}, PauseFor)));
    // The snooze entries stay enabled; only the submenu follows the snooze rule.
    menu.append(submenu(QCoreApplication::translate("QObject", "Delay"), snoozeAllowed, minuteEntries({3, 5, 8}, DelayBreak)));
    menu.append(command(QCoreApplication::translate("QObject", "Take a break now"), TakeBreakNow, timerOn));
    menu.append(command(QCoreApplication::translate("QObject", "Restart timer"), RestartTimer, timerControls));
    menu.append(separator());
    menu.append(command(QCoreApplication::translate("QObject", "Reading Focus"), ToggleReadingFocus));
    Item spotlight = command(QCoreApplication::translate("QObject", "Spotlight Focus"), ToggleSpotlightFocus);
    spotlight.checkable = true;
    // Mirrors the stored flag that runAction toggles, so the check is always current when the menu
    // is built.
    spotlight.checked = settings->IsFocusBlurEnable();
    menu.append(spotlight);
    menu.append(separator());
    menu.append(submenu(QCoreApplication::translate("QObject", "Display mode"), true, displayModeEntries(settings)));
    menu.append(submenu(QCoreApplication::translate("QObject", "Brightness"), true,
                        valueEntries(settings, &CSetting::GetBrightness, &CSetting::GetNightBrightness, 10, 100,
                                     10, QStringLiteral("%1%"), SetBrightness)));
    menu.append(submenu(QCoreApplication::translate("QObject", "Color temperature"), true,
                        valueEntries(settings, &CSetting::GetColorTemp, &CSetting::GetNightColorTemp, 1500,
                                     6500, 500, QStringLiteral("%1K"), SetColorTemperature)));
    menu.append(separator());
    menu.append(command(QCoreApplication::translate("QObject", "Options"), OpenOptions));
    menu.append(command(QCoreApplication::translate("QObject", "Feedback"), OpenFeedback));
    menu.append(command(QCoreApplication::translate("QObject", "Check for updates"), CheckForUpdates));
    menu.append(separator());
    menu.append(command(QCoreApplication::translate("QObject", "Exit"), ExitApp));
    return menu;
}

void ContextMenuModel::PopulateQMenu(QMenu* menu, const QList<Item>& items, QObject* receiver)
{
    if (!menu)
        return;
    // Emptied first, so filling the same menu again does not add a second copy.
    menu->clear();
    // With no receiver, the menu itself holds the connections and ends them when it goes.
    fillQMenu(menu, items, receiver ? receiver : menu);
}
