// The Focus page on both tabs, a reading-band window and a spotlight overlay.

#include "gallery.h"

#include "core/qhelper.h"
#include "focus/focus.h"
#include "focus/focusblurwindow.h"
#include "focus/focuswindow.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A light page of text lines, standing in for what the focus tools cover.
QImage backdrop(const QSize& size, qreal scale)
{
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(0xF7, 0xF7, 0xF4));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    for (int y = 60; y < size.height() - 40; y += 36) {
        const int width = size.width() - 240 - ((y / 36) % 4) * 90;
        p.setBrush(QColor(0x9C, 0xA3, 0xAF));
        p.drawRoundedRect(QRectF(120, y, width, 12), 6, 6);
    }
    return image;
}

QImage over(QImage base, const QImage& layer, qreal opacity)
{
    QPainter p(&base);
    p.setOpacity(opacity);
    p.drawImage(QPointF(0, 0), layer);
    return base;
}

// A key or a click delivered as the window system delivers it.
void press(QWidget* widget, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
    gallery::settle();
}

void click(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
    gallery::settle();
}

// The main window's shared sheet reaches the page through its host.
struct Host : gallery::HostOf<Focus> {
    Host()
        : HostOf(QSize(593, 520))
    {
    }
};

// Each tab's hotkey is held by another program, so its field says that it is not active.
void focusPage(gallery::Shooter& shooter)
{
    const gallery::HotkeysNotActive notActive;
    Host host;
    shooter.shoot(&host, QStringLiteral("focus_reading"));
    auto* reading = host.page->findChild<QPushButton*>(QStringLiteral("focus_read_btn"));
    auto* spotlight = host.page->findChild<QPushButton*>(QStringLiteral("focus_blur_btn"));
    spotlight->click();
    gallery::settle();
    shooter.shoot(&host, QStringLiteral("focus_spotlight"));
    gallery::shootFocusMarks(shooter, &host, host.page, QStringLiteral("focus_spotlight_focus"));
    reading->click();
    gallery::settle();
    gallery::shootFocusMarks(shooter, &host, host.page, QStringLiteral("focus_reading_focus"));

    // Once the keyboard has moved the focus the window shows where it is: on the chosen pill
    // when the Tab key reaches the pills; a click on a pill takes no focus and draws no frame.
    reading->click();
    host.activateWindow();
    for (int i = 0; i < 20 && !reading->hasFocus(); ++i)
        press(host.focusWidget() ? host.focusWidget() : &host, Qt::Key_Tab);
    shooter.shoot(&host, QStringLiteral("focus_tabs_keyboard"));
    reading->clearFocus();
    click(spotlight);
    shooter.shoot(&host, QStringLiteral("focus_tabs_clicked"));
}

void band(gallery::Shooter& shooter)
{
    FocusWindow window;
    window.setGeometry(0, 0, 1920, 1080);
    window.setFocusInfo(Qt::black, 50, 300);
    const QPoint saved = QCursor::pos();
    QCursor::setPos(960, 500);
    window.onTimer();
    gallery::settle();
    QCursor::setPos(saved);
    shooter.save(over(backdrop(window.size(), shooter.scale()), shooter.render(&window), 1.0),
                 QStringLiteral("focus_band_row500"));
}

void overlay(gallery::Shooter& shooter)
{
    FocusBlurWindow window(QGuiApplication::primaryScreen());
    window.setGeometry(0, 0, 960, 540);
    window.setColor(Qt::black);
    window.setImmediateOpacity(0.6);
    const QImage layer = shooter.render(&window);
    // The layer paints its strength into its own alpha channel.
    shooter.save(over(backdrop(window.size(), shooter.scale()), layer, 1.0),
                 QStringLiteral("focus_spotlight_overlay"));
}

const gallery::PageRegistrar registrar(QStringLiteral("focus"), [](gallery::Shooter& shooter) {
    focusPage(shooter);
    band(shooter);
    overlay(shooter);
});

} // namespace
