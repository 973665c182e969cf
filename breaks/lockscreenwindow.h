#pragma once
// The full-screen break window, one per screen: a gradient preset or a custom picture behind the
// wall clock, the break title and advice, the remaining time, hold-to-skip (flexible mode only)
// and a lock button. The first window of a break to run out or to complete a hold reports it
// through notifyCloseLockScreen, once for all of them; the break cycle then closes every window.
// A parentless window that deletes itself when closed: keep it through a QPointer.

#include <QMutex>
#include <QPixmap>
#include <QWidget>
#include <memory>

class QPropertyAnimation;
class QScreen;
class QTimer;

namespace Ui {
class LockScreenWindow;
}

class LockScreenWindow : public QWidget {
    Q_OBJECT
public:
    LockScreenWindow(QScreen* screen, int breakSeconds, int skipWaitSeconds, QWidget* parent = nullptr);
    ~LockScreenWindow() override;

    // Opens the next break: the first end of it may report again.
    static void resetSignalSentFlag();

    void setSkipWaitSeconds(int seconds);
    int skipWaitSeconds() const { return m_skipWaitSeconds; }
    int remainingSeconds() const { return m_remainingSeconds; }
    using QWidget::updateGeometry;
    void updateGeometry(QScreen* screen);
    void KeepTop();
    // The custom picture scaled to the window, or null while the gradient is shown.
    const QPixmap& wallpaper() const { return m_wallpaper; }

    // "%1:%2" minutes and seconds, minutes not limited to 59.
    static QString countdownText(int seconds);

signals:
    void notifyCloseLockScreen();

public slots:
    void updateCountdown();

private slots:
    void on_lockos_btn_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitCtrls();
    void UpdateDateTime();
    void loadWallpaper();
    void startFadeAnimation();
    void endBreak();
    void tryEmitSignal();
    void fadeOutAndClose();

    static QMutex s_mutex;
    static bool s_signalSent;

    std::unique_ptr<Ui::LockScreenWindow> ui;
    QTimer* m_countdownTimer = nullptr;
    QPropertyAnimation* m_fadeIn;
    QPropertyAnimation* m_fadeOut;
    int m_remainingSeconds;
    int m_skipWaitSeconds;
    QPixmap m_wallpaper;
};
