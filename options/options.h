#pragma once
// The Options page of the main window: a row of four tabs above the General, Timer, Display and
// Hotkeys option pages. There is no Apply button: each page stores its settings as they change.

#include <QWidget>
#include <memory>

namespace Ui {
class Options;
}

class Options : public QWidget {
    Q_OBJECT
public:
    explicit Options(QWidget* parent = nullptr);
    ~Options() override;

public slots:
    // Shows page index (0 to 3).
    void switchPage(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void addPage(QWidget* page, const QString& objectName);

    std::unique_ptr<Ui::Options> ui;
};
