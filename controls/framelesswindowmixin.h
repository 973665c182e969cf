#pragma once
// Base of the frameless windows: the window's content runs under a transparent native title
// bar that keeps the native buttons, and the window moves by a left drag in its own title
// widget. Base is QMainWindow, QDialog or QWidget.

#include "controls/titlebarhider.h"
#include "core/eventbus.h"

#include <QMouseEvent>
#include <QPoint>
#include <QVariant>
#include <QWidget>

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
        if (titleWidget)
            titleWidget->hide();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && titleWidget) {
            const QPoint global = event->globalPosition().toPoint();
            if (titleWidget->rect().contains(titleWidget->mapFromGlobal(global))) {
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

    bool dragging = false;
    QPoint dragOffset;
    QWidget* titleWidget = nullptr;   // not owned
    OSXHideTitleBar titleBarHider;
};
