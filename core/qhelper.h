#pragma once
// Loading style sheets from the compiled-in resources; pages added to stacks; work put off
// until a widget is first shown.

#include <QList>
#include <QString>

#include <functional>

class QStackedWidget;
class QWidget;

namespace qhelper {

// Concatenates the UTF-8 text of every listed file that can be opened, in order.
QString GetQssRes(QList<QString> paths);
// Replaces the widget's style sheet with ":/res/qss/" + name (empty when it is missing).
void ApplyStyle(QWidget* widget, const QString& name);
void ApplyStyle(QWidget* widget, const QList<QString>& names);

// QStackedWidget::addWidget and setCurrentIndex, but while the stack's window is hidden the
// page shown is not laid out yet: it would be at a size it never has, and again at the
// window's show. The window's show lays it out, as does a later show of the page.
void AddStackPage(QStackedWidget* stack, QWidget* page);
void SetStackPage(QStackedWidget* stack, int index);

// Runs run once, when widget gets its first show event (before anything of it is painted):
// for work a widget hidden at start need not do yet.
void AtFirstShow(QWidget* widget, std::function<void()> run);

} // namespace qhelper
