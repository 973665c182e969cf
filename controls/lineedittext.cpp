#include "lineedittext.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace lineedittext {
namespace {

// The gap a line edit keeps between its text margins and its text, on either side.
constexpr int kInnerGap = 2;
// Wide enough for any frame, padding and buttons, so the style's contents rect is never empty.
constexpr int kProbeWidth = 10000;

// The frame and padding the style draws around the contents, as the line edit asks the style.
QMargins frame(const QLineEdit* edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    const QRect outer(0, 0, kProbeWidth, qMax(edit->height(), 1));
    opt.rect = outer.marginsRemoved(edit->contentsMargins());
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    return {contents.left() - outer.left(), 0, outer.right() - contents.right(), 0};
}

} // namespace

QMargins around(const QLineEdit* edit, Buttons buttons)
{
    const QMargins text = edit->textMargins();
    QMargins margins = frame(edit) + QMargins(text.left() + kInnerGap, 0, text.right() + kInnerGap, 0);
    // An action's button takes its width and the style's gap beside it, on the side it stands.
    const int gap = edit->style()->pixelMetric(QStyle::PM_LineEditIconMargin, nullptr, edit);
    for (const auto* button : edit->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (!button->inherits("QLineEditIconButton") || (buttons == Buttons::Shown && !button->isVisibleTo(edit)))
            continue;
        if (button->geometry().center().x() < edit->width() / 2)
            margins.setLeft(margins.left() + button->width() + gap);
        else
            margins.setRight(margins.right() + button->width() + gap);
    }
    return margins;
}

int need(const QLineEdit* edit, const QString& text)
{
    // The line edit counts a pixel beyond the text's rounded width.
    return qRound(QFontMetricsF(edit->font()).horizontalAdvance(text)) + 1;
}

int room(const QLineEdit* edit)
{
    const QMargins margins = around(edit);
    return edit->width() - margins.left() - margins.right();
}

int widthFor(const QLineEdit* edit, const QString& text, Buttons buttons)
{
    const QMargins margins = around(edit, buttons);
    return margins.left() + need(edit, text) + margins.right();
}

} // namespace lineedittext
