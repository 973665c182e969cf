/*
 * Turns menu-bar menu actions into work. Dispatch queues each action for a later turn of the event
 * loop, then runAction maps its id to an event posted on the event bus; the spotlight toggle also
 * changes and saves the setting itself, and the reading toggle calls its window directly. Commands
 * that take a number post only when the action carries one.
 */
#include "contextmenumodel.h"

#include "core/csetting.h"
#include "core/eventbus.h"
#include "focus/focusblurmanager.h"
#include "focus/focusread.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>

namespace {
// Event names are plain ASCII, read as Latin-1; commands without an argument post an invalid
// QVariant.
void post(const char* event, const QVariant& data = QVariant())
{
    EventBus::instance()->post(QString::fromLatin1(event), data);
}
} // namespace

void ContextMenuModel::Dispatch(const Action& action)
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object there is no event loop to run the action on, so it is dropped.
    if (!app)
        return;
    // The lambda holds its own copy, so the caller's action may be gone when it runs; a 0 ms
    // single shot runs it only after the current menu call has returned.
    const Action copy = action;
    QTimer::singleShot(0, Qt::PreciseTimer, app, [copy] { runAction(copy); });
}

void ContextMenuModel::runAction(const Action& action)
{
    // Commands with an argument do nothing without one.
    const auto withPayload = [&action](const char* event) {
        // For example, SetBrightness with payload 70 posts display_brightness_changed carrying 70;
        // without a payload nothing is posted.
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
    case ToggleReadingFocus: FocusRead::instance()->toggleFocusWindow(); break;
    // The saved setting is flipped and stored before the blur manager and listeners hear of it, so
    // they read the new value.
    case ToggleSpotlightFocus: {
        CSetting* settings = CSetting::GetInstance();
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
    // Ids without a case are ignored.
    default: break;
    }
}
