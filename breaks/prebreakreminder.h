#pragma once
// The card at the top of the screen under the pointer that announces a break 30 seconds ahead,
// counts those seconds down and offers to snooze the break or to start it now. The compact form
// is a slim strip that grows to show the buttons while the pointer is over it. It slides in and
// out and never takes the focus. A parentless window that deletes itself when closed: keep it
// through a QPointer.

#include <QPoint>
#include <QWidget>
#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QScreen;
class QSequentialAnimationGroup;
class QTimer;

namespace Ui {
class PreBreakReminder;
}

class PreBreakReminder : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double snoozeChevronBounce READ snoozeChevronBounce WRITE setSnoozeChevronBounce)
    Q_PROPERTY(double hoverProgress READ hoverProgress WRITE setHoverProgress)
public:
    PreBreakReminder(QWidget* parent, bool compact, bool preview);
    ~PreBreakReminder() override;

    bool isCompact() const { return m_compact; }
    bool isPreview() const { return m_preview; }
    bool isExpanded() const { return m_expanded; }
    int remainingSeconds() const { return m_remainingSeconds; }

    double hoverProgress() const { return m_hoverProgress; }
    void setHoverProgress(double value);
    double snoozeChevronBounce() const { return m_snoozeChevronBounce; }
    void setSnoozeChevronBounce(double value);

    void setExpanded(bool expanded);
    void onMouseEvent(bool entered);

    void moveToTop();
    // Where the card rests: the top of the available area of the screen under the pointer.
    QPoint finalTopPosition();
    // The resting place of a card of that width on a screen's available area, by remind_position
    // (0 left, 2 right, anything else centred); without a screen, where the card already is.
    static QPoint topPositionOn(const QScreen* screen, int cardWidth, int remindPosition, const QPoint& current);
    void updateDelayButtons();

    int windowHeightForContent(int contentHeight) const;
    static int contentHeightForProgress(double progress);
    void updateSnoozeChevron();

public slots:
    // The one way the card goes: it slides up and closes.
    void fadeOutAndClose();
    void updateCountdown();

private slots:
    void onCloseClicked();
    void on_btnAdd2m_clicked();
    void on_btnAdd5m_clicked();
    void on_btnAdd10m_clicked();
    void on_btnStartBreak_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitSnoozeButtons();
    void setupUiAssets();
    void setupAnimations();
    void postAndClose(const QString& event, const QVariant& payload);
    void startChevronBounce();
    void placeChevron(double offset);
    void resizeToContent(int contentHeight);

    std::unique_ptr<Ui::PreBreakReminder> ui;
    bool m_preview;
    bool m_compact;
    int m_remainingSeconds = 30;
    bool m_expanded = false;
    double m_hoverProgress = 0.0;
    double m_snoozeChevronBounce = 0.0;
    QTimer* m_countdownTimer;
    QGraphicsOpacityEffect* m_footerOpacity = nullptr;
    QGraphicsOpacityEffect* m_chevronOpacity = nullptr;
    QSequentialAnimationGroup* m_chevronBounce = nullptr;
    QPropertyAnimation* m_slideIn = nullptr;
    QPropertyAnimation* m_slideOut = nullptr;
    QPropertyAnimation* m_hoverAnimation = nullptr;
};
