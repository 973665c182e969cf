#pragma once
// The Focus page: two tabs over the reading-band and spotlight settings pages, both built with
// the page so their settings, hotkeys and the spotlight are in effect from start-up.

#include <QWidget>
#include <memory>

namespace Ui {
class Focus;
}

class Focus : public QWidget {
    Q_OBJECT
public:
    explicit Focus(QWidget* parent = nullptr);
    ~Focus() override;

public slots:
    void onTabChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void addPage(QWidget* page, const QString& objectName);

    std::unique_ptr<Ui::Focus> ui;
};
