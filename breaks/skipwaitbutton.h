#pragma once
// A pill button that confirms only when the left mouse button is held for a set time: a light
// fill grows while it is held, clicked(false) comes when the time is reached, and an early
// release springs the fill back. With a wait of 0 it is an ordinary push button.

#include <QPushButton>
#include <QTimer>

class QVariantAnimation;

class SkipWaitButton : public QPushButton {
    Q_OBJECT
public:
    explicit SkipWaitButton(QWidget* parent = nullptr);
    ~SkipWaitButton() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Seconds to hold, kept within 0..30; a new value ends any hold.
    void setWaitSeconds(int seconds);
    int waitSeconds() const { return m_waitSeconds; }
    static int clampedWaitSeconds(int seconds);

    void setReadyText(const QString& text);
    void setHoldingText(const QString& text);
    void updateDisplayText();

    void resetState();
    void startWaiting();
    void resetWaiting();

    double progress() const { return m_progress; }
    bool isHolding() const { return m_holding; }
    bool isRollingBack() const { return m_rollingBack; }
    bool isCompleted() const { return m_completed; }

public slots:
    void updateWaitingState();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startRollbackAnimation();
    void stopRollbackAnimation();

    QTimer m_holdTimer;
    QVariantAnimation* m_rollback;
    // Start of the hold on the system's monotonic clock.
    qint64 m_holdStartMs = 0;
    int m_waitSeconds = 10;
    double m_progress = 0.0;
    bool m_holding = false;
    bool m_rollingBack = false;
    bool m_completed = false;
    QString m_readyText;
    QString m_holdingText;
};
