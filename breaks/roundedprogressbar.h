#pragma once
// A thin pill-shaped progress bar: a rounded track with a rounded chunk growing from the left.
// Both colours come from the window's style sheet through qproperty- declarations.

#include <QColor>
#include <QProgressBar>

class RoundedProgressBar : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor chunkColor READ chunkColor WRITE setChunkColor)
public:
    explicit RoundedProgressBar(QWidget* parent = nullptr);
    ~RoundedProgressBar() override;

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    QColor chunkColor() const { return m_chunkColor; }
    void setChunkColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backgroundColor;
    QColor m_chunkColor;
};
