#pragma once
// What the open list of a combo box shows: which of its entries show whole in the list's
// viewport, whether it scrolls, and whether every entry would fit on the combo box's screen.

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QScreen>
#include <QScrollBar>

namespace openlist {

struct Shown {
    int entries = 0;    // the rows the list holds (hidden ones left out)
    int whole = 0;      // those that show their whole height in the viewport
    int firstCut = -1;  // the first that does not, or -1
    bool scrolls = false;
    int need = 0;       // the height of every row with the list's frame and margins
    int room = 0;       // the height the combo box's screen has for it

    bool fits() const { return need <= room; }
    bool allWhole() const { return whole == entries && !scrolls; }
};

inline Shown shown(const QComboBox* combo)
{
    Shown s;
    const QAbstractItemView* view = combo->view();
    const auto* list = qobject_cast<const QListView*>(view);
    const QWidget* popup = view->window();
    const QRect viewport = view->viewport()->rect();
    int rows = 0;
    for (int row = 0; row < combo->count(); ++row) {
        if (list && list->isRowHidden(row))
            continue;
        const QRect r = view->visualRect(combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex()));
        ++s.entries;
        rows += r.height();
        // A row drawn as a menu entry may reach past the viewport's side; its height is what a
        // short list cuts.
        if (r.top() >= viewport.top() && r.bottom() <= viewport.bottom())
            ++s.whole;
        else if (s.firstCut < 0)
            s.firstCut = row;
    }
    // A list shown as a menu scrolls with arrows of its own, its scroll bar switched off.
    int arrows = 0;
    for (const QWidget* child : popup->findChildren<QWidget*>())
        if (child->inherits("QComboBoxPrivateScroller") && child->isVisible()) {
            s.scrolls = true;
            arrows += child->height();
        }
    const QScrollBar* bar = view->verticalScrollBar();
    s.scrolls = s.scrolls || bar->maximum() > bar->minimum();
    s.need = rows + popup->height() - viewport.height() - arrows;
    s.room = combo->screen()->availableGeometry().height();
    return s;
}

} // namespace openlist
