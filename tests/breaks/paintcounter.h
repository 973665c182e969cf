#pragma once
// A widget that counts its paint events, so a test can see that a change repaints (or does not).

class QPaintEvent;

template <typename Widget>
class PaintCounter : public Widget {
public:
    using Widget::Widget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        Widget::paintEvent(event);
    }
};
