#pragma once
// An on/off check box drawn as a rounded track with a sliding white knob, the text on its left.
// The keyboard's focus shows as a ring around the track, in the room the switch keeps around it.

#include <QCheckBox>
#include <QColor>

class QPropertyAnimation;

class Switch : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(float position READ position WRITE setPosition)
public:
    explicit Switch(QWidget* parent = nullptr);
    ~Switch() override;

    // Knob position: 0 is off (left), 1 is on (right). Stored as given, painted clamped.
    float position() const { return m_position; }
    void setPosition(float position);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void animateTo(int state);
    QRect trackRect() const;

    float m_position = 0.0f;
    QPropertyAnimation* m_animation = nullptr;
    int m_trackWidth = 26;
    int m_trackHeight = 16;
    int m_textSpacing = 8;
    QColor m_checkedColor{0x01, 0xbd, 0xd6};
    QColor m_uncheckedColor{0xE5, 0xE7, 0xEB};
};
