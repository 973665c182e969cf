// gallery [output-folder] [--scale N] [--page NAME]...
// Renders every registered page (or the named ones) into PNG files, default folder gallery-out/.

#include "gallery.h"

#include "core/qhelper.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <map>

namespace gallery {
namespace {
std::map<QString, Page>& pages()
{
    static std::map<QString, Page> all;
    return all;
}
} // namespace

void registerPage(const QString& name, Page page)
{
    pages()[name] = std::move(page);
}

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    } while (clock.elapsed() < ms);
}

PageHost::PageHost(QWidget* page, const QSize& size)
{
    setStyleSheet(qhelper::GetQssRes({QStringLiteral(":/res/qss/main.qss"), QStringLiteral(":/res/qss/common.qss")}));
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("frame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    resize(size);
}

Shooter::Shooter(const QDir& outDir, qreal scale)
    : m_outDir(outDir)
    , m_scale(scale)
{
}

QImage Shooter::render(QWidget* widget)
{
    if (!widget->isVisible()) {
        widget->show();
        settle();
    }
    QImage image((QSizeF(widget->size()) * m_scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_scale);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

void Shooter::save(const QImage& image, const QString& name)
{
    const QString path = m_outDir.filePath(name + QStringLiteral(".png"));
    if (image.save(path)) {
        m_written << path;
    } else {
        ++m_failures;
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
    }
}

void Shooter::shoot(QWidget* widget, const QString& name)
{
    save(render(widget), name);
}

} // namespace gallery

int main(int argc, char** argv)
{
    // A person runs this on a desktop too; offscreen keeps windows from flashing up.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages that read or save the settings do so in a folder of their own, never the user's.
    const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QApplication app(argc, argv);
    // The offscreen platform reports every raise() and size-hint call it cannot honour.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, message);
    });

    QString outPath = QStringLiteral("gallery-out");
    qreal scale = 2.0;
    QStringList only;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--scale") && i + 1 < args.size()) {
            scale = qBound(1.0, args.at(++i).toDouble(), 4.0);
        } else if (a == QLatin1String("--page") && i + 1 < args.size()) {
            only << args.at(++i);
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::printf("usage: gallery [output-folder] [--scale N] [--page NAME]...\npages:");
            for (const auto& [name, page] : gallery::pages())
                std::printf(" %s", qPrintable(name));
            std::printf("\n");
            return 0;
        } else {
            outPath = a;
        }
    }

    QDir outDir(outPath);
    if (!outDir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "gallery: cannot create %s\n", qPrintable(outPath));
        return 1;
    }

    // Keep the pointer away from the widgets unless a page hovers on purpose.
    QCursor::setPos(-1000, -1000);

    gallery::Shooter shooter(outDir, scale);
    for (const auto& [name, page] : gallery::pages()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        page(shooter);
    }
    for (const QString& path : shooter.written())
        std::printf("%s\n", qPrintable(path));
    return shooter.failures() == 0 ? 0 : 1;
}
