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

// A row for every page and every tab of a page, by the page's name and the tab's button (none
// for a page without tabs).
inline void addEveryPageRows()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("tab");
    QTest::newRow("display") << QStringLiteral("display") << QString();
    QTest::newRow("timer") << QStringLiteral("timer") << QString();
    QTest::newRow("about") << QStringLiteral("about") << QString();
    QTest::newRow("focus, reading band") << QStringLiteral("focus") << QStringLiteral("focus_read_btn");
    QTest::newRow("focus, spotlight") << QStringLiteral("focus") << QStringLiteral("focus_blur_btn");
    QTest::newRow("options, general") << QStringLiteral("options") << QStringLiteral("tab1_btn");
    QTest::newRow("options, timer") << QStringLiteral("options") << QStringLiteral("tab2_btn");
    QTest::newRow("options, display") << QStringLiteral("options") << QStringLiteral("tab3_btn");
    QTest::newRow("options, hotkeys") << QStringLiteral("options") << QStringLiteral("tab4_btn");
}
