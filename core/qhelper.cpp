/*
 * Provides widget helpers for three jobs. One concatenates style sheets from resource files. Two
 * add or switch stack pages with the page's layout turned off while its window is hidden. One runs
 * work once, at a widget's first show, through a one-shot event filter object that the widget
 * owns.
 */
#include "qhelper.h"

#include <QEvent>
#include <QFile>
#include <QLayout>
#include <QStackedWidget>
#include <QWidget>

namespace qhelper {

namespace {
// Runs change with the layout of page off while page's window is hidden.
template <typename Change>
void withLayoutDeferred(QWidget* page, Change change)
{
    // A null page, or a visible window, gets no deferral, and the change runs with layout as
    // usual.
    QLayout* layout = page && !page->window()->isVisible() ? page->layout() : nullptr;
    // A layout that was already disabled is neither touched nor re-enabled afterwards.
    const bool defer = layout && layout->isEnabled();
    if (defer)
        layout->setEnabled(false);
    change();
    if (defer)
        layout->setEnabled(true);
}

// Watches its widget for the first show event, runs its work then and goes.
class FirstShowWatch : public QObject {
public:
    FirstShowWatch(QWidget* widget, std::function<void()> run)
        : QObject(widget)
        , m_run(std::move(run))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_run) {
            watched->removeEventFilter(this);
            // m_run is emptied before run is called, so a show event during run cannot start it a
            // second time. deleteLater keeps this object alive until run returns.
            const auto run = std::move(m_run);
            m_run = nullptr;
            deleteLater();
            run();
        }
        // The show event is never consumed: the widget still receives it.
        return false;
    }

private:
    std::function<void()> m_run;
};
} // namespace

QString GetQssRes(QList<QString> paths)
{
    QString text;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

void ApplyStyle(QWidget* widget, const QString& name)
{
    ApplyStyle(widget, QList<QString>{name});
}

void ApplyStyle(QWidget* widget, const QList<QString>& names)
{
    if (!widget)
        return;
    QList<QString> paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(QStringLiteral(":/res/qss/") + name);
    widget->setStyleSheet(GetQssRes(paths));
}

void AddStackPage(QStackedWidget* stack, QWidget* page)
{
    // The first page added becomes current, and is shown.
    withLayoutDeferred(page, [&] { stack->addWidget(page); });
}

void SetStackPage(QStackedWidget* stack, int index)
{
    // An index out of range gives a null page, so the index change goes ahead without deferral.
    withLayoutDeferred(stack->widget(index), [&] { stack->setCurrentIndex(index); });
}

void AtFirstShow(QWidget* widget, std::function<void()> run)
{
    new FirstShowWatch(widget, std::move(run));
}

} // namespace qhelper
