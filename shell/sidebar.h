#pragma once
// The navigation column of the main window: five checkable buttons in an exclusive group, one
// per page. The page index, the button id and the Tab value are one number.

#include <QWidget>
#include <memory>

namespace Ui {
class Sidebar;
}

class Sidebar : public QWidget {
    Q_OBJECT
public:
    enum Tab { Display = 0, Timer = 1, Focus = 2, Options = 3, About = 4 };

    explicit Sidebar(QWidget* parent = nullptr);
    ~Sidebar() override;

    // Checks the tab's button and asks for its page; a tab outside the buttons does nothing.
    void SwitchPage(Tab tab);

signals:
    void notifySwitchPage(int index);

public slots:
    void SwitchPageSlots(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::unique_ptr<Ui::Sidebar> ui;
};
