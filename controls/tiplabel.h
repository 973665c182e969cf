#pragma once
// A small rounded message bubble with an optional downward arrow. It places itself above a
// global point, stays inside that screen's available area and can hide itself after a time-out
// or on a press outside it.

#include <QColor>
#include <QLabel>

class QTimer;

class TipLabel : public QLabel {
    Q_OBJECT
public:
    explicit TipLabel(QWidget* parent = nullptr);
    ~TipLabel() override;

    // Shows the bubble for text above globalPos (below it when there is no room above);
    // hides it again after timeoutMs when that is at least 1. An empty text does nothing.
    void showTip(const QString& text, const QPoint& globalPos, int timeoutMs);
    void hideTip();

    void setText(const QString& text);
    void setBackgroundColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setTrianglePosition(int x);
    int trianglePosition() const { return m_trianglePos; }
    void showArrow(bool on);
    void setRadius(int radius);
    void setHideOnOutsideClick(bool on);
    bool hideOnOutsideClick() const { return m_hideOnOutsideClick; }
    void updateOutsideClickFilter();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToText();

    QColor m_backgroundColor{0xFF, 0x99, 0x00};
    QColor m_textColor{Qt::white};
    int m_trianglePos = -1;
    QTimer* m_hideTimer = nullptr;
    bool m_arrowVisible = true;
    bool m_hideOnOutsideClick = false;
    bool m_filterInstalled = false;
    int m_radius = 3;
    int m_wrapWidth = 0;
};
