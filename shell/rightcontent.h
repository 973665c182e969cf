#pragma once
// The page area of the main window: a stack that builds the five pages (Display, Timer, Focus,
// Options, About) in this order. Each page subscribes to its events and starts its machinery
// while it is built, so this is also the order in which their handlers run, all before the
// main window's own.

#include <QWidget>
#include <memory>

class QStackedWidget;

namespace Ui {
class RightContent;
}

class RightContent : public QWidget {
    Q_OBJECT
public:
    explicit RightContent(QWidget* parent = nullptr);
    ~RightContent() override;

    QStackedWidget* stack() const;

public slots:
    // An index outside the stack is ignored.
    void OnSwitchPage(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    // One step per page, in page order.
    QWidget* createDisplayPage();
    QWidget* createTimerPage();
    QWidget* createFocusPage();
    QWidget* createOptionsPage();
    QWidget* createAboutPage();
    // Pages are built inside the stack (moving a built page in would polish it all again),
    // named, then added to it.
    void addPage(QWidget* page, const QString& objectName);

    std::unique_ptr<Ui::RightContent> ui;
};
