#pragma once
// The description of the shared menu (its entries and what choosing one does) and the single
// place where a chosen command takes effect.

#include <QList>
#include <QString>
#include <QtGlobal>

class QMenu;
class QObject;

class ContextMenuModel {
public:
    ContextMenuModel() = delete;

    enum ItemKind : qint32 { Command = 0, Separator = 1, Submenu = 2 };

    enum ActionId : qint32 {
        ShowWindow = 1,
        PauseFor = 2,
        ResumeTimer = 3,
        RestartTimer = 4,
        TakeBreakNow = 5,
        SetColorTemperature = 6,
        SetBrightness = 7,
        SetDisplayMode = 8,
        DelayBreak = 9,
        ToggleReadingFocus = 10,
        ToggleSpotlightFocus = 11,
        OpenOptions = 12,
        OpenFeedback = 13,
        CheckForUpdates = 14,
        ExitApp = 16,
    };

    struct Action {
        qint32 id = 0;
        qint32 payload = 0;
        bool hasPayload = false;
        bool operator==(const Action&) const = default;
    };

    struct Item {
        ItemKind kind = Command;
        QString text;
        bool enabled = true;
        bool checkable = false;
        bool checked = false;
        Action action;
        QList<Item> children;
    };

    // The whole menu as it stands now, from the settings and the break timer's run-time state.
    static QList<Item> Build();

    // Fills the menu (emptied first) from the items; each command dispatches its action. The
    // connections live as long as `receiver` (the menu itself when null). A null menu is left alone.
    static void PopulateQMenu(QMenu* menu, const QList<Item>& items, QObject* receiver);

    // Runs the action on a later turn of the GUI thread's event loop; returns at once.
    static void Dispatch(const Action& action);

private:
    static void runAction(const Action& action);
};
