#pragma once
// A small dark badge with a monitor's name in the bottom-left corner of its screen, so the
// user can tell which entry of the Display page's monitor list is which monitor. It stays on
// top, never takes the focus and lets clicks through.

#include <QString>
#include <QWidget>

#include <memory>

class QScreen;

namespace Ui {
class MonitorIdentifyOverlay;
}

class MonitorIdentifyOverlay : public QWidget {
    Q_OBJECT
public:
    explicit MonitorIdentifyOverlay(QWidget* parent = nullptr);
    ~MonitorIdentifyOverlay() override;

    void setMonitorName(const QString& name);
    QString monitorName() const;
    // 32 pixels in from the left and up from the bottom of the screen's available area; a
    // null screen means the primary one.
    void moveToScreenCorner(QScreen* screen);

private:
    std::unique_ptr<Ui::MonitorIdentifyOverlay> ui;
};
