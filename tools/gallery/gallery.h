#pragma once
// The gallery renders widgets offscreen into PNG files. Each area of the program registers a
// page function that builds its widgets in their main states and hands them to the Shooter.

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace gallery {

class Shooter {
public:
    explicit Shooter(const QDir& outDir, qreal scale);

    // Shows the widget offscreen, lets it settle and writes <name>.png. The widget stays alive
    // (the caller owns it) so a page can change its state and shoot it again.
    void shoot(QWidget* widget, const QString& name);
    // Renders a widget to an image at the gallery's scale, without writing it.
    QImage render(QWidget* widget);
    // Writes an already composed image.
    void save(const QImage& image, const QString& name);

    qreal scale() const { return m_scale; }
    const QStringList& written() const { return m_written; }
    int failures() const { return m_failures; }

private:
    QDir m_outDir;
    qreal m_scale;
    QStringList m_written;
    int m_failures = 0;
};

// Lets pending events (layouts, polish, animations) run for a while.
void settle(int ms = 30);

// A page inside the main window's shared style sheets, as the window shows it.
class PageHost : public QWidget {
public:
    PageHost(QWidget* page, const QSize& size);
};

template <typename Page>
class HostOf : public PageHost {
public:
    explicit HostOf(const QSize& size)
        : HostOf(new Page, size)
    {
    }
    Page* const page;

private:
    HostOf(Page* p, const QSize& size)
        : PageHost(p, size)
        , page(p)
    {
    }
};

using Page = std::function<void(Shooter&)>;
void registerPage(const QString& name, Page page);

struct PageRegistrar {
    PageRegistrar(const QString& name, Page page) { registerPage(name, std::move(page)); }
};

} // namespace gallery
