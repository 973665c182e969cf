#pragma once
// Base of the frameless windows. With a native title bar (see OSXHideTitleBar) the window's
// content runs under it, transparent with the native buttons, and the header widget gives way
// to it. Without one the header stays: a left drag in it hands the move to the window manager,
// and a thin edge tells the window apart from what lies under it. Base is QMainWindow, QDialog
// or QWidget.

#include "controls/titlebarhider.h"
#include "core/eventbus.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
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
                QWindow* window = this->windowHandle();
                if (drawsEdge && window && window->startSystemMove()) {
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
        p.setPen(QColor(0, 0, 0, 70));
        p.drawRect(this->rect().adjusted(0, 0, -1, -1));
    }

    static constexpr int kEdge = 1;
    bool dragging = false;
    bool drawsEdge = false;
    QPoint dragOffset;
    QWidget* titleWidget = nullptr;   // not owned
    OSXHideTitleBar titleBarHider;
};
