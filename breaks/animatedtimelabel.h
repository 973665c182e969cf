#pragma once
// A countdown label whose changed digits roll upwards: the old digit slides up and fades out while
// the new one rises and fades in. Digits sit in cells as wide as an "8", so the text never jitters.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>

class QVariantAnimation;

class AnimatedTimeLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)
public:
    explicit AnimatedTimeLabel(QWidget* parent = nullptr);
    ~AnimatedTimeLabel() override;

    // The only way to change the text: same length rolls the changed digits, other lengths switch.
    void setTimeText(const QString& text);
    QString timeText() const { return m_text; }
    void setTextColor(const QColor& color);
    QColor textColor() const { return m_textColor; }

    double progress() const { return m_progress; }
    void setProgress(double progress);

    // Read-only views of the layout.
    QList<int> rollingPositions() const;
    double textWidth() const { return m_totalWidth; }
    double rollDistance() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Cell {
        double width = 0;
        QChar current;
        QChar previous;
        bool changed = false;
    };

    void relayoutCharacters();
    void markChangedCharacters(const QList<bool>& digitChanged);

    QString m_text;
    QString m_previousText;
    double m_progress = 1.0;
    QColor m_textColor;
    QVariantAnimation* m_roll;

    // Measured once per font: the advance of "8" and of ":", and the line height.
    double m_digitAdvance = 0;
    double m_colonAdvance = 0;
    double m_lineHeight = 0;
    QFont m_metricsFont;

    double m_totalWidth = 0;
    QList<Cell> m_cells;
};
