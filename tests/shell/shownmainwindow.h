#pragma once
// The main window as the program builds it, shown and in front, every web address it reaches
// served locally, and its pages chosen as the sidebar and the tabs choose them.

#include "core/csetting.h"
#include "shell/mainwindow.h"
#include "shell/rightcontent.h"
#include "tests/common/localendpoints.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStackedWidget>
#include <QTest>

struct ShownMainWindow {
    LocalEndpoints servers;
    MainWindow window;
    ShownMainWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
    }
    QStackedWidget* pages() const { return window.findChild<RightContent*>(QStringLiteral("content"))->stack(); }
    QWidget* page(const QString& name) const { return pages()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly); }
    // The page made the current one, with the tab of it chosen (none for a page without tabs).
    QWidget* showPage(const QString& pageName, const QString& tab)
    {
        QWidget* p = page(pageName);
        pages()->setCurrentWidget(p);
        if (!tab.isEmpty())
            p->findChild<QAbstractButton*>(tab)->click();
        QTest::qWait(120);   // switches slide into place
        return p;
    }
};

// Every control the pages can show is shown: the Day and Night choice, the schedule's times
// typed in rather than looked up, the sounds that can be heard beforehand.
inline void showEveryControl()
{
    CSetting* settings = CSetting::GetInstance();
    settings->SetEnableSunset(true);
    settings->EnableAutoLocation(false);
    settings->SetPlayBreakStartSoundEnabled(true);
    settings->SetPlayBreakEndSoundEnabled(true);
}
