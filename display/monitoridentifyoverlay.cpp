#include "monitoridentifyoverlay.h"

#include "ui_monitoridentifyoverlay.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr int kCornerInset = 32;
} // namespace

MonitorIdentifyOverlay::MonitorIdentifyOverlay(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::MonitorIdentifyOverlay>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The form's sheet draws the background and the border of the window itself.
    setAttribute(Qt::WA_StyledBackground);
    // Unmanaged, never focused and transparent for input at the window system: the badge
    // covers a corner of the screen without taking a click or a place in Alt+Tab.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint
                   | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
}

MonitorIdentifyOverlay::~MonitorIdentifyOverlay() = default;

void MonitorIdentifyOverlay::setMonitorName(const QString& name)
{
    ui->nameLabel->setText(name);
}

QString MonitorIdentifyOverlay::monitorName() const
{
    return ui->nameLabel->text();
}

void MonitorIdentifyOverlay::moveToScreenCorner(QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    adjustSize();
    const QSize minimum = minimumSize();
    if (width() < minimum.width() || height() < minimum.height())
        resize(size().expandedTo(minimum));
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.left() + kCornerInset, area.top() + area.height() - height() - kCornerInset);
}
