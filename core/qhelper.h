#pragma once
// Loading style sheets from the compiled-in resources.

#include <QList>
#include <QString>

class QWidget;

namespace qhelper {

// Concatenates the UTF-8 text of every listed file that can be opened, in order.
QString GetQssRes(QList<QString> paths);
// Replaces the widget's style sheet with ":/res/qss/" + name (empty when it is missing).
void ApplyStyle(QWidget* widget, const QString& name);
void ApplyStyle(QWidget* widget, const QList<QString>& names);

} // namespace qhelper
