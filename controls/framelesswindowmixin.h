#pragma once
// Base of the frameless windows. With a native title bar (see OSXHideTitleBar) the window's
// content runs under it, transparent with the native buttons, and the header widget gives way
// to it. Without one the header stays: a left drag in it hands the move to the window manager,
// and a thin edge tells the window apart from what lies under it. Base is QMainWindow, QDialog
// or QWidget.

#include "controls/titlebarhider.h"
#include "core/eventbus.h"
#include "sysapi/windows.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <QWindow>

template <typename Base>
class FramelessWindowMixin : public Base {
public:
    explicit FramelessWindowMixin(QWidget* parent = nullptr) : Base(parent, Qt::WindowFlags()) {}
    ~FramelessWindowMixin() override = default;

protected:
    // Called once by the concrete window after its form is built and titleWidget is set.
    void setupTitleBar(bool useDelegate, bool enableMiniaturize)
    {
        this->setAttribute(Qt::WA_NativeWindow, true);
        titleBarHider.hideTitleBar(long(this->winId()), useDelegate, enableMiniaturize);
        QObject::connect(
            &titleBarHider, &OSXHideTitleBar::windowCloseRequested, &titleBarHider,
            [] { EventBus::instance()->post(QStringLiteral("app_close"), QVariant()); }, Qt::DirectConnection);
        drawsEdge = !OSXHideTitleBar::hasNativeTitleBar();
        if (drawsEdge) {
            // The content keeps clear of the edge's pixel.
            this->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
        } else if (titleWidget) {
            titleWidget->hide();
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && titleWidget) {
            const QPoint global = event->globalPosition().toPoint();
            if (titleWidget->rect().contains(titleWidget->mapFromGlobal(global))) {
                // The window manager moves the window where it can; else it follows the pointer.
                if (drawsEdge && sysapi::windows::startMove(this->windowHandle(), event->globalPosition())) {
                    event->accept();
                    return;
                }
                dragging = true;
                dragOffset = global - this->frameGeometry().topLeft();
            }
        }
        Base::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            dragging = false;
        Base::mouseReleaseEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        Base::mouseMoveEvent(event);
        if ((event->buttons() & Qt::LeftButton) && dragging) {
            this->move(event->globalPosition().toPoint() - dragOffset);
            event->accept();
        }
    }

    void paintEvent(QPaintEvent* event) override
    {
        Base::paintEvent(event);
        if (!drawsEdge)
            return;
        // A hairline edge, as the rim of a panel with a shadow.
        QPainter p(this);
        const QColor edge(0, 0, 0, 70);
        const QRect r = this->rect();
        if (this->devicePixelRatio() != 1.0 || r.width() < 3 || r.height() < 3) {
            p.setPen(edge);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            return;
        }
        // The outline's own pixels, its sides in short strips: Qt spreads a blend of 96 rows or
        // more over the global thread pool, whose threads would start at the first frame for a
        // pixel's width.
        constexpr int kStrip = 32;
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), edge);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), edge);
        for (int y = r.top() + 1; y < r.bottom(); y += kStrip) {
            const int rows = qMin(kStrip, r.bottom() - y);
            p.fillRect(QRect(r.left(), y, 1, rows), edge);
            p.fillRect(QRect(r.right(), y, 1, rows), edge);
        }
    }

    static constexpr int kEdge = 1;
    bool dragging = false;
    bool drawsEdge = false;
    QPoint dragOffset;
    QWidget* titleWidget = nullptr;   // not owned
    OSXHideTitleBar titleBarHider;
};
