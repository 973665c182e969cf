#pragma once
// The About page: the product's name and version, buttons to open the web site, send feedback
// and check for updates, and the copyright notice. It keeps no state; its buttons post events
// that the main window handles.

#include <QWidget>
#include <memory>

namespace Ui {
class About;
}

class About : public QWidget {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);
    ~About() override;

public slots:
    void on_toolButtonHomepage_clicked();
    void on_toolButtonFeedback_clicked();
    void on_toolButtonUpdate_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setIcons();
    void initUI();
    void retranslateTexts();

    std::unique_ptr<Ui::About> ui;
};
