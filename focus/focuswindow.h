#pragma once
// One reading-band window covering one screen: a covered area above and below a clear band
// around the pointer's row. A 30 ms timer shows it only while the pointer is on its screen and
// keeps the band on the pointer. Where the window server does not blend translucent windows
// (no compositing manager) both areas and the band would be drawn opaque: then the window is
// cut down to the hint, and covers nothing.

#include <QColor>
#include <QWidget>
#include <climits>

class BlendedRepaint;
class QLabel;
class QTimer;

class FocusWindow : public QWidget {
    Q_OBJECT
public:
    explicit FocusWindow(QWidget* parent = nullptr);

    // Stored only; the next tick applies them.
    void setFocusInfo(const QColor& color, int alpha, int height);
    // Hides the three parts (true) or shows them (false).
    void setIsForegroundRegion(bool on);

    // Read back.
    QWidget* topArea() const { return topPanel; }
    QWidget* band() const { return focusBand; }
    QWidget* bottomArea() const { return bottomPanel; }
    QLabel* hint() const { return hintLabel; }
    QTimer* followTimer() const { return timer; }

signals:
    void exitFocusMode();

public slots:
    void onTimer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initCtrls();
    void doFocus();
    void resizeFocusWindow();
    void updateColorAndAlpha();
    QRegion hintArea() const;

    static constexpr int kNoRow = INT_MIN;   // nothing laid out since creation or closing

    QWidget* topPanel = nullptr;
    QWidget* focusBand = nullptr;
    QWidget* bottomPanel = nullptr;
    QLabel* hintLabel = nullptr;
    int bandHeight = 300;
    int alphaPercent = 50;
    QColor color = Qt::black;
    int appliedAlpha = 0;
    QColor appliedColor;
    int lastCursorY = kNoRow;
    QTimer* timer = nullptr;
    BlendedRepaint* blendedRepaint = nullptr;
};
