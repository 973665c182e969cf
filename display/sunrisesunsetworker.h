#pragma once
// Looks the location up and computes today's sunrise and sunset off the GUI thread, for the
// schedule dialog. One lookup at a time: the start-up lookup on the GUI thread shares the mark.

#include "solartimes.h"

#include <QObject>

#include <atomic>

class SunriseSunSetWorker : public QObject {
    Q_OBJECT
public:
    explicit SunriseSunSetWorker(QObject* parent = nullptr);
    ~SunriseSunSetWorker() override;

    // Takes the busy mark; false when a lookup already holds it. Any thread.
    bool TryMarkBusy();
    void ClearBusy();
    bool IsBusy() const { return busy; }

signals:
    // Standard-time sunrise and sunset of today; not emitted when the lookup fails.
    void FetchCompleted(SolarTimes::TimeSpan sunrise, SolarTimes::TimeSpan sunset);

public slots:
    // Runs on the worker's thread; does nothing while another lookup runs.
    void FetchSunriseSunset();

private:
    std::atomic<bool> busy {false};
};
