#pragma once
// A small frameless popup with the 20 break-screen gradients as a 5 x 4 grid of swatches: the
// current one is ringed in blue, the one under the pointer in white. A click on a swatch
// chooses it; any press, on the popup or anywhere else in the application, closes it.
// It holds its place as an open list does: the wheel moves nothing while it shows, and it closes
// when the program loses the front or the window it opened from moves. Where the window server
// draws a translucent window opaque (no compositing manager), it is cut to its rounded shape.
// While it shows it takes the keyboard, however it was opened: the arrows move the focus ring
// among the swatches, Return or Space chooses as a click does, Escape closes, and Tab goes no
// further. The focus it took comes back to where it was when it closes, shown as the keyboard's
// when a key closed it.

#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

class GradientPickerPopup : public QWidget {
    Q_OBJECT
public:
    explicit GradientPickerPopup(QWidget* parent = nullptr);

    // The preset number (1 to 20) to mark; any other number marks none.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    // The cell under the pointer, 0 to 19, or -1.
    int hoverIndex() const { return m_hoverIndex; }
    // The cell the keys are on, 0 to 19, and whether its ring shows (once a key was used, or
    // from the start when the keyboard opened the popup).
    int focusIndex() const { return m_focusIndex; }
    bool focusShown() const { return m_focusShown; }

    // Cell index (0 to 19) shows preset index + 1.
    QRect cellRect(int index) const;
    // The first cell whose rectangle holds pos, edges included; -1 in a margin or a gap.
    int indexAtPos(const QPoint& pos) const;

signals:
    void gradientSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rounded shape it paints, in its own coordinates.
    QRegion shape() const;
    // Whether a point of the screen lies on the popup as shown.
    bool covers(const QPoint& global) const;
    // What a key does while the popup shows.
    void keyPressed(int key);
    void choose(int cell, Qt::FocusReason closedBy);
    void closeBy(Qt::FocusReason reason);

    int m_currentIndex = 1;
    int m_hoverIndex = -1;
    int m_focusIndex = 0;
    bool m_focusShown = false;
    QPointer<QWidget> m_focusBefore;   // held the focus when the popup opened
    Qt::FocusReason m_closedBy = Qt::OtherFocusReason;
};
