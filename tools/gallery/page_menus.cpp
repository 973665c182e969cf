// The shared menu as a Qt menu in a few states, the menu-bar item's button as the status bar
// would draw it, and the floating mini window in both layouts.

#include "gallery.h"

#include "breaks/floatwindow.h"
#include "core/csetting.h"
#include "menu/contextmenumodel.h"
#include "menu/menubarstatus.h"
#include "sysapi/testing/statusbar_driver.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace {

namespace drv = sysapi::testing::statusbar;

// Each state is written to the settings before a fresh `QMenu` is filled from a newly built model,
// so every menu reflects only the state just set.
void menus(gallery::Shooter& shooter)
{
    CSetting* s = CSetting::GetInstance();
    struct State {
        const char* name;
        bool timerOn;
        bool paused;
        bool spotlight;
    };
    const State states[] = {
        {"menu_timer_running", true, false, false},
        {"menu_timer_off", false, false, false},
        {"menu_paused_spotlight_on", true, true, true},
    };
    for (const State& state : states) {
        s->EnableRestTimer(state.timerOn);
        s->SetTimerPaused(state.paused);
        s->EnableFocusBlur(state.spotlight);
        QMenu menu;
        // The menu is passed as the third argument as well as the target.
        ContextMenuModel::PopulateQMenu(&menu, ContextMenuModel::Build(), &menu);
        shooter.shoot(&menu, QString::fromLatin1(state.name));
    }

    // The display submenus with the current screen in Pause: its fixed 100 % and 6500 K checked.
    s->EnableRestTimer(true);
    // A running timer with the spotlight off, so that only the Pause mode differs in the submenus.
    s->SetTimerPaused(false);
    s->EnableFocusBlur(false);
    s->SetScreenWorkType(s->GetCurrentScreenId(), DM_Pause);
    QMenu menu;
    ContextMenuModel::PopulateQMenu(&menu, ContextMenuModel::Build(), &menu);
    // The menu's texts are translated in the context "QObject".
    const std::pair<const char*, QString> submenus[] = {{"Display mode", QStringLiteral("menu_sub_display_mode")},
                                                        {"Brightness", QStringLiteral("menu_sub_brightness")}};
    // Only top-level actions that carry a submenu and whose text equals the translated title are
    // shot; the others are skipped.
    for (QAction* action : menu.actions()) {
        for (const auto& [title, name] : submenus)
            if (action->menu() && action->text() == QCoreApplication::translate("QObject", title))
                shooter.shoot(action->menu(), name);
    }
    // The current screen goes back to Health so later pages start from it.
    s->SetScreenWorkType(s->GetCurrentScreenId(), DM_Health);
}

// Draws the item's button from what the stand-in holds: the image (template images in the menu
// bar's text colour) left of the title.
QImage drawStatusButton(const gallery::Shooter& shooter, const drv::StatusItemInfo& item)
{
    const qreal scale = shooter.scale();
    // The bar is 22 points high; all geometry below is in points and is scaled by the device pixel
    // ratio.
    const int barHeight = 22;
    QFont font;
    // A font size that is zero or negative falls back to 12 pt.
    font.setPointSizeF(item.button.font.pointSize > 0 ? item.button.font.pointSize : 12.0);
    const QFontMetrics metrics(font);
    // An image is drawn only when the item has one and its position is not 0.
    const bool image = item.button.image && item.button.imagePosition != 0;
    const int imageWidth = image ? int(item.button.image->size.width()) : 0;
    const int textWidth = item.button.title.isEmpty() ? 0 : metrics.horizontalAdvance(item.button.title) + 4;
    // There are 12 points of padding on each side. For example, an 18-wide image and a title with
    // an advance of 30 give 12 + 18 + 34 + 12 = 76.
    const int width = 12 + imageWidth + textWidth + 12;

    QImage out(QSize(width, barHeight) * scale, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(scale);
    out.fill(QColor(0xEC, 0xEC, 0xEE));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int x = 12;
    if (image) {
        // The representation closest to the output's density, drawn at its point size.
        const sysapi::statusbar::BitmapRep* best = nullptr;
        // This picks the representation whose pixels-per-point is nearest the scale: for 18 and 36
        // px versions of an 18 pt image at scale 2 the ratios are 1 and 2, so the 36 px one wins;
        // on a tie the earlier one stays.
        for (const auto& rep : item.button.image->representations)
            if (!best || qAbs(rep.pixels.width() / rep.size.width() - scale)
                    < qAbs(best->pixels.width() / best->size.width() - scale))
                best = &rep;
        if (best) {
            QImage pixels = best->pixels;
            if (item.button.image->isTemplate) {
                QPainter tint(&pixels);
                // `SourceIn` keeps each pixel's alpha but replaces its colour, so a template image
                // takes the text colour.
                tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tint.fillRect(pixels.rect(), QColor(0x1D, 0x1D, 0x1F));
            }
            const QSizeF size = best->size;
            // The image is centred in its slot across and in the bar down.
            const QPointF at(x + (imageWidth - size.width()) / 2, (barHeight - size.height()) / 2);
            p.drawImage(QRectF(at, size), pixels);
        }
        // The slot's width is skipped even if no representation was found.
        x += imageWidth;
    }
    if (textWidth) {
        p.setFont(font);
        p.setPen(QColor(0x1D, 0x1D, 0x1F));
        // The text starts 4 points past the image, which matches the 4 added to `textWidth`.
        p.drawText(QRect(x + 4, 0, textWidth, barHeight), Qt::AlignVCenter | Qt::AlignLeft, item.button.title);
    }
    return out;
}

void statusItem(gallery::Shooter& shooter)
{
    MenuBarStatus* status = MenuBarStatus::instance();
    QIcon icon(QStringLiteral(":/res/images/main_bar.png"));
    icon.setIsMask(true);
    status->setIcon(icon, true);
    status->setTemplate(true);
    status->setVisible(true);
    // The lambda copies the driver's first item afresh on each call, so each drawing sees the
    // state after the setters just before it.
    const auto item = [] { return *drv::statusItem(drv::statusItems().first()); };

    status->setDisplayMode(MenuBarStatus::IconOnly);
    shooter.save(drawStatusButton(shooter, item()), QStringLiteral("statusitem_icon"));
    status->setDisplayMode(MenuBarStatus::IconAndText);
    // The title is set once and stays for the following text-only mode.
    status->setTitle(QStringLiteral("24:59"));
    shooter.save(drawStatusButton(shooter, item()), QStringLiteral("statusitem_icon_text"));
    status->setDisplayMode(MenuBarStatus::TextOnly);
    shooter.save(drawStatusButton(shooter, item()), QStringLiteral("statusitem_text"));
    status->setVisible(false);
}

// The floating window over a desktop-like backdrop, since it is translucent.
QImage onDesktop(gallery::Shooter& shooter, QWidget* window)
{
    const QImage shot = shooter.render(window);
    const int margin = 16;
    // The output is 16 points larger on every side than the window and is filled with a gradient
    // before the shot is drawn at that offset.
    QImage out(QSize(window->width() + 2 * margin, window->height() + 2 * margin) * shooter.scale(),
               QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(shooter.scale());
    QPainter p(&out);
    QLinearGradient desk(0, 0, out.width(), out.height());
    desk.setColorAt(0, QColor(0x8E, 0xB8, 0xD8));
    desk.setColorAt(1, QColor(0xD8, 0xC8, 0xE8));
    p.fillRect(QRect(QPoint(), out.size()), desk);
    p.drawImage(QPoint(margin, margin), shot);
    return out;
}

void floatWindows(gallery::Shooter& shooter)
{
    CSetting* s = CSetting::GetInstance();
    s->EnableFloatAlpha(false);

    FloatWindow clock(nullptr, FloatWindow::ClockMode);
    clock.update(QStringLiteral("24:10"), 35);
    clock.show();
    gallery::settle();
    shooter.save(onDesktop(shooter, &clock), QStringLiteral("float_clock"));

    FloatWindow strip(nullptr, FloatWindow::ProgressMode);
    strip.update(QStringLiteral("00:24:10"), 35);
    strip.show();
    gallery::settle();
    shooter.save(onDesktop(shooter, &strip), QStringLiteral("float_strip"));

    // The enter event places the pointer 2 points inside the strip's corner, in local, scene and
    // global coordinates.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(strip.mapToGlobal(QPoint(2, 2))));
    QCoreApplication::sendEvent(&strip, &enter);
    gallery::settle(600);   // the layout follows on the next turn, the fade takes 500 ms
    shooter.save(onDesktop(shooter, &strip), QStringLiteral("float_strip_hovered"));
}

// The page's steps run in this order: menus, the status item, then the floating windows.
const gallery::PageRegistrar registrar(QStringLiteral("menus"), [](gallery::Shooter& shooter) {
    menus(shooter);
    statusItem(shooter);
    floatWindows(shooter);
});

} // namespace
