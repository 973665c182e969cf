#pragma once
// The gallery renders widgets offscreen into PNG files. Each area of the program registers a
// page function that builds its widgets in their main states and hands them to the Shooter,
// which checks every picture it takes (see checks.h).

#include "checks.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace gallery {

struct Shot {
    QString name;
    QString file;  // relative to the output folder: "de/options_tab_timer.png"
    QSize size;    // in points
    QList<Finding> findings;
};

class Shooter {
public:
    // Writes into outDir/language/; a null catalog leaves the translation check out.
    Shooter(const QDir& outDir, const QString& language, qreal scale, const TextCatalog* catalog);

    // Shows the widget offscreen, lets it settle and writes <name>.png. The widget stays alive
    // (the caller owns it) so a page can change its state and shoot it again.
    void shoot(QWidget* widget, const QString& name);
    // Renders a widget to an image at the gallery's scale, without writing it. Its checks are
    // kept for the picture saved next.
    QImage render(QWidget* widget);
    // The window as the screen shows it, from its own backing store (render() leaves out children
    // drawn through an opacity effect), at one pixel per point; checked like a rendered one.
    QImage grabScreen(QWidget* window);
    // Writes an already composed image, with the checks of what was rendered for it.
    void save(const QImage& image, const QString& name);
    // A text the page shows as data (a folder, a typed message): not judged as a translation.
    void markData(const QString& text) { m_context.dataTexts.insert(text); }
    // A finding of the page's own, kept for the picture saved next.
    void note(const Finding& finding) { m_pending << finding; }

    qreal scale() const { return m_scale; }
    QString language() const { return m_language; }
    const QList<Shot>& shots() const { return m_shots; }
    int failures() const { return m_failures; }

private:
    QDir m_outDir;
    QString m_language;
    qreal m_scale;
    CheckContext m_context;
    QList<Finding> m_pending;
    QList<Shot> m_shots;
    int m_failures = 0;
};

// A window with a pop-up of its own (a tip bubble) painted where the pop-up shows, on a canvas
// grown to hold both; the window alone when the pop-up is hidden.
QImage withPopup(Shooter& shooter, QWidget* window, QWidget* popup);

// The language list names each language in its own words, the same in every run.
void markLanguageNames(Shooter& shooter, QWidget* root);

// While it lives, the settings hold hotkeys on the Hotkeys page and on each focus page that
// another program holds (tests/common/heldhotkeys.h), so that their fields say they are not
// active. Pages built meanwhile show them.
class HotkeysNotActive {
public:
    HotkeysNotActive();
    ~HotkeysNotActive();
    HotkeysNotActive(const HotkeysNotActive&) = delete;
    HotkeysNotActive& operator=(const HotkeysNotActive&) = delete;
};

// Lets pending events (layouts, polish, animations) run for a while.
void settle(int ms = 30);

// A page inside the main window's shared style sheets, as the window shows it.
class PageHost : public QWidget {
public:
    explicit PageHost(const QSize& size);

protected:
    void hold(QWidget* page);
};

// The page is built inside its host, as the main window builds it inside its stack: a widget
// built under a style sheet is polished once, and a picture shows what that leaves.
template <typename Page>
class HostOf : public PageHost {
public:
    explicit HostOf(const QSize& size)
        : PageHost(size)
        , page(new Page(this))
    {
        hold(page);
    }
    Page* const page;
};

// Opens the list of every combo box the window shows, one at a time, and saves the window with
// the open list as <name>_list_<combo box>; the checks see whether every entry shows whole.
void shootLists(Shooter& shooter, QWidget* window, const QString& name);

// Goes round the Tab chain of the window's stops on page, and saves <name>: each stop reached by
// the Tab key beside itself without the focus. A stop that looks the same either way, or whose
// mark is a square frame, is a finding.
void shootFocusMarks(Shooter& shooter, QWidget* window, QWidget* page, const QString& name);

using Page = std::function<void(Shooter&)>;
void registerPage(const QString& name, Page page);

struct PageRegistrar {
    PageRegistrar(const QString& name, Page page) { registerPage(name, std::move(page)); }
};

} // namespace gallery
