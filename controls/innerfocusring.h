#pragma once
// The keyboard's focus ring drawn inside a control's own edge, over what its style sheet draws:
// for a dark card on the white page, which a ring of one colour cannot stand out from on both
// sides. It shows while keyboardfocus::shown(control), covers the control and lets the mouse
// through.

#include <QWidget>

class InnerFocusRing : public QWidget {
    Q_OBJECT
public:
    // The control's corners are rounded by radius; the ring keeps to them.
    InnerFocusRing(QWidget* control, qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qreal m_radius;
};
