#include "nativecontextmenu.h"

#include "nativemenubuilder.h"

#include "sysapi/statusbar.h"
#include "sysapi/windows.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWindow>
#include <memory>
#include <vector>

namespace {

namespace sb = sysapi::statusbar;

// Target of one command: keeps a copy of the command's action.
class SFLContextMenuTarget final : public sb::MenuTarget {
public:
    ContextMenuModel::Action action;   // value-initialised: {0, 0, false}

    void onItemActivated(sb::MenuItem) override
    {
        const ContextMenuModel::Action copy = action;
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [copy] { ContextMenuModel::Dispatch(copy); }, Qt::QueuedConnection);
    }
};

// The targets of one menu; attached to the menu so they live exactly as long as it does.
using TargetArray = std::vector<std::shared_ptr<SFLContextMenuTarget>>;

} // namespace

namespace Platform {

void showNativeContextMenuMac(unsigned long long view, const QPoint& globalPos,
                              const QList<ContextMenuModel::Item>& items)
{
    using namespace sysapi::windows;
    if (!view)
        return;
    const Number window = numberForView(WId(view));
    if (!window)
        return;   // not one of our native views, or it has no window

    auto targets = std::make_shared<TargetArray>();
    const sb::Menu menu = buildNativeMenu(items, [&targets](const ContextMenuModel::Action& action) {
        auto target = std::make_shared<SFLContextMenuTarget>();
        target->action = action;
        targets->push_back(target);
        return std::shared_ptr<sb::MenuTarget>(target);
    });
    sb::setAssociatedObject(menu, QStringLiteral("SFLContextMenuTargets"), targets);

    // Qt's top-left global point to the screen's bottom-left space, with the frame of the
    // window's screen (else the main screen), then into the window and the view.
    QPointF screenPoint(globalPos.x(), globalPos.y());
    std::optional<QRectF> screenFrame;
    const QRectF frame = frameBottomLeft(window);
    for (const ScreenFrame& s : screens()) {
        if (s.frame.contains(frame.center())) {
            screenFrame = s.frame;
            break;
        }
    }
    if (!screenFrame)
        if (const auto main = mainScreen())
            screenFrame = main->frame;
    if (screenFrame)
        screenPoint.setY(screenFrame->y() + screenFrame->height() - globalPos.y());
    // Into the window, then into Qt's content view, which covers the window's content rect and
    // is flipped (origin top left).
    QRectF content = frame;
    if (const QWindow* qw = qtWindow(window))
        content = toBottomLeft(QRectF(qw->geometry()));
    const QPointF inContent = screenPoint - content.topLeft();
    const QPointF inView(inContent.x(), content.height() - inContent.y());

    sb::popUpMenu(menu, 0, inView, view);
    sb::releaseMenu(menu);
}

} // namespace Platform
