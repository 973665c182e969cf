// The keyboard's focus on every stop of a page: reached by the Tab key, beside the same stop
// without the focus.

#include "gallery.h"

#include "focusmark.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace gallery {

namespace {

constexpr int kRoom = 4;      // around a stop, where its ring may reach
constexpr int kGap = 12;      // between the pictures on the sheet

void pressTab(QWidget* window)
{
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(at, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : window, &up);
    QApplication::processEvents();
}

// The stop and the room around it, as the window draws them (the page's texts are checked
// where the page itself is shot).
QImage pictureOf(Shooter& shooter, QWidget* window, QWidget* stop)
{
    QApplication::processEvents();   // the ring follows the focus a turn later on a lone stop
    const QRect area = QRect(stop->mapTo(window, QPoint(0, 0)), stop->size()).adjusted(-kRoom, -kRoom, kRoom, kRoom);
    const qreal scale = shooter.scale();
    QImage part((QSizeF(area.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    part.setDevicePixelRatio(scale);
    part.fill(Qt::transparent);
    window->render(&part, QPoint(), QRegion(area));
    return part.convertToFormat(QImage::Format_ARGB32);
}

QString where(const QWidget* w)
{
    return QStringLiteral("%1#%2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

} // namespace

void shootFocusMarks(Shooter& shooter, QWidget* window, QWidget* page, const QString& name)
{
    window->show();
    QApplication::setActiveWindow(window);
    settle();
    QList<QWidget*> stops;
    for (int i = 0; i < 80; ++i) {
        pressTab(window);
        QWidget* now = QApplication::focusWidget();
        if (!now || stops.contains(now))
            break;
        if (page->isAncestorOf(now) || !stops.isEmpty())
            stops << now;
    }

    QList<QPair<QImage, QImage>> pairs;
    for (QWidget* stop : std::as_const(stops)) {
        // Back on the stop by the Tab key, then without the focus.
        for (int i = 0; i < 80 && !stop->hasFocus(); ++i)
            pressTab(window);
        const QImage focused = pictureOf(shooter, window, stop);
        stop->clearFocus();
        const QImage plain = pictureOf(shooter, window, stop);
        stop->setFocus(Qt::MouseFocusReason);
        const FocusMark mark = focusMarkOf(focused, plain);
        if (mark.points.isEmpty())
            shooter.note(Finding{QStringLiteral("no focus mark"), where(stop), QString(),
                                 QStringLiteral("looks the same with the keyboard's focus")});
        else if (mark.squareCorners())
            shooter.note(Finding{QStringLiteral("square focus frame"), where(stop), QString(),
                                 QStringLiteral("the focus shows as a frame with square corners")});
        else if (!mark.enoughContrast())
            shooter.note(Finding{QStringLiteral("faint focus mark"), where(stop), QString(),
                                 QStringLiteral("%1 of %2 pixels stand out 3 to 1 from what they cover (median %3:1)")
                                     .arg(mark.standingOut)
                                     .arg(mark.points.size())
                                     .arg(mark.medianContrast, 0, 'f', 2)});
        pairs << qMakePair(focused, plain);
    }

    const qreal scale = shooter.scale();
    int width = 0, height = kGap;
    for (const auto& [focused, plain] : std::as_const(pairs)) {
        width = std::max(width, int(focused.width() / scale) * 2 + 3 * kGap);
        height += int(focused.height() / scale) + kGap;
    }
    QImage sheet((QSizeF(std::max(width, 1), height) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(scale);
    sheet.fill(QColor(0xFE, 0xFC, 0xFA));
    QPainter painter(&sheet);
    int y = kGap;
    for (const auto& [focused, plain] : std::as_const(pairs)) {
        const int w = int(focused.width() / scale);
        painter.drawImage(QPoint(kGap, y), focused);
        painter.drawImage(QPoint(2 * kGap + w, y), plain);
        y += int(focused.height() / scale) + kGap;
    }
    painter.end();
    shooter.save(sheet, name);
}

} // namespace gallery
