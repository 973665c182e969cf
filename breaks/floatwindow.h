#pragma once
// The floating mini window: the work countdown outside the main window, either as a thin strip
// under the menu bar that grows to show the time while hovered, or as a small dark clock. It
// never takes the focus, can be dragged, fades to full opacity under the pointer, opens the main
// window on a double click and the shared menu on a right click.

#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPropertyAnimation;
class QScreen;
class QTimer;
class RoundedProgressBar;
namespace Ui {
class FloatProgressWindow;
class FloatClockWindow;
} // namespace Ui

class FloatWindow : public QWidget {
    Q_OBJECT
public:
    enum FloatMode { ProgressMode = 0, ClockMode = 1 };

    FloatWindow(QWidget* parent, FloatMode mode);
    ~FloatWindow() override;

    FloatMode floatMode() const { return mode; }

    // Shows the remaining time and the part of the run that has passed.
    void update(const QString& text, int percent);
    using QWidget::update;
    // Fades to the opacity the settings ask for.
    void UpdateFloatAlpha();
    // Places the window (a default when none is stored), then stores and saves the position.
    void updatePosition();
    // The top-left corner moved so the window stays in the usable area of its screen.
    QPoint constrainPositionToVisibleArea(const QPoint& topLeft) const;
    QScreen* resolveTargetScreen(const QPoint& point) const;
    void startOpacityAnimation(int percent);

    // The strip's hover layout, applied once per turn of the event loop.
    void scheduleProgressBarHoverState(bool hovered);
    void applyProgressBarHoverState(bool hovered);
    void showPendingNativeContextMenu();

    // Building the form; the two per-mode builders have no caller.
    void initUI();
    void setupProgressBarUI();
    void setupClockWindowUI();

public slots:
    void onOpacityAnimationFinished();
    void keepTopWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void queueHoverUpdate();
    int restingOpacity() const;

    const FloatMode mode;
    QPoint dragOffset;
    QPropertyAnimation* opacityAnimation = nullptr;
    int targetOpacity = 100;
    int settledOpacity = 100;
    QTimer* keepTopTimer = nullptr;   // never started
    int lastPercent = 0;
    QString lastText = QStringLiteral("00:00:00");
    std::unique_ptr<Ui::FloatProgressWindow> progressUi;
    std::unique_ptr<Ui::FloatClockWindow> clockUi;
    QWidget* contentWidget = nullptr;
    RoundedProgressBar* progressBar = nullptr;
    QLabel* timeLabel = nullptr;
    bool hoverApplied = false;
    bool hoverRequested = false;
    bool hoverUpdatePending = false;
    bool menuPending = false;
    QPoint menuPos;
};
