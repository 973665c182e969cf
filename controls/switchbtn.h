#pragma once
// A small flat toggle drawn on a push button; it flips on every press, without animation.

#include <QPushButton>

class SwitchBtn : public QPushButton {
    Q_OBJECT
public:
    explicit SwitchBtn(QWidget* parent = nullptr);
    ~SwitchBtn() override;

    bool isOn() const { return m_on; }

signals:
    void toggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
};
