// gallery [folder] [--lang en,de] [--page NAME]... [--scale N] [--jobs N]
// Renders every registered page (or the named ones) in each language into PNG files under
// folder/<language>/ (default gallery-out/), checks every picture, and writes the contact sheet
// folder/index.html. Each page and language runs in a process of its own, several at a time, so
// no state carries over from one to the next. Exits 1 when a check fails.

#include "contactsheet.h"
#include "gallery.h"

#include "controls/keyboardfocus.h"
#include "core/csetting.h"
#include "core/qhelper.h"
#include "core/languagemanager.h"
#include "tests/common/heldhotkeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace gallery {
namespace {
// A function-local static, so pages registered by static PageRegistrar objects elsewhere find the
// map constructed. Keyed by name, so pages list and run in name order.
std::map<QString, Page>& pages()
{
    static std::map<QString, Page> all;
    return all;
}

// The languages --lang accepts, and what "all" expands to.
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("zh"),
                                QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("ja"),
                                QStringLiteral("tr"), QStringLiteral("fr"), QStringLiteral("nl")};

// "de" -> "de_DE", the name of the translation file.
QString localeOf(const QString& language)
{
    // Chinese is mapped by hand to zh_CN rather than left to QLocale.
    return language == QLatin1String("zh") ? QStringLiteral("zh_CN") : QLocale(language).name();
}
} // namespace

void registerPage(const QString& name, Page page)
{
    // Registering a name again replaces the earlier page.
    pages()[name] = std::move(page);
}

// Works in global coordinates: a window at (100,100) sized 300×200 and a pop-up at (350,250) sized
// 100×80 give a 350×230 point canvas, the window at (0,0) and the pop-up at (250,150); at scale 2
// that is 700×460 pixels. Both are drawn through render(), so the pop-up's checks are kept too.
QImage withPopup(Shooter& shooter, QWidget* window, QWidget* popup)
{
    const QImage base = shooter.render(window);
    // Without a visible pop-up this is just the window's render.
    if (!popup || !popup->isVisible())
        return base;
    const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect popupRect(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    const QRect all = windowRect.united(popupRect);
    QImage canvas((QSizeF(all.size()) * shooter.scale()).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(shooter.scale());
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(windowRect.topLeft() - all.topLeft(), base);
    painter.drawImage(popupRect.topLeft() - all.topLeft(), shooter.render(popup));
    return canvas;
}

// Only a combo box named comboLanguage is looked at; its entries are marked as data so the
// translation check passes over them.
void markLanguageNames(Shooter& shooter, QWidget* root)
{
    if (const auto* combo = root->findChild<QComboBox*>(QStringLiteral("comboLanguage")))
        for (int i = 0; i < combo->count(); ++i)
            shooter.markData(combo->itemText(i));
}

// Each list is opened, saved and closed before the next one, with a settle after each step so the
// pop-up has shown or gone.
void shootLists(Shooter& shooter, QWidget* window, const QString& name)
{
    const QList<QComboBox*> combos = window->findChildren<QComboBox*>();
    for (qsizetype i = 0; i < combos.size(); ++i) {
        QComboBox* combo = combos.at(i);
        if (!combo->isVisibleTo(window) || combo->count() == 0)
            continue;
        combo->showPopup();
        settle();
        // An unnamed combo box is labelled by its index among all found, hidden or empty ones
        // included, so labels do not shift when one of them is skipped.
        const QString label = combo->objectName().isEmpty() ? QStringLiteral("combo%1").arg(i) : combo->objectName();
        // The open list lives in its own top-level window, which withPopup paints over the window.
        shooter.save(withPopup(shooter, window, combo->view()->window()), QStringLiteral("%1_list_%2").arg(name, label));
        combo->hidePopup();
        settle();
    }
}

// Holds the hotkeys for the object's lifetime; the destructor releases them.
HotkeysNotActive::HotkeysNotActive()
{
    heldhotkeys::hold(true);
}

HotkeysNotActive::~HotkeysNotActive()
{
    heldhotkeys::hold(false);
}

// Loads the two style sheets the main window uses; WA_StyledBackground lets a style sheet paint
// this plain QWidget's background.
PageHost::PageHost(const QSize& size)
{
    setStyleSheet(qhelper::GetQssRes({QStringLiteral(":/res/qss/main.qss"), QStringLiteral(":/res/qss/common.qss")}));
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("frame"));
    auto* layout = new QVBoxLayout(this);
    // No margins, so the held page fills the host's whole size.
    layout->setContentsMargins(0, 0, 0, 0);
    resize(size);
}

void PageHost::hold(QWidget* page)
{
    // As the main window's stack holds its pages.
    keyboardfocus::followAll(page);
    layout()->addWidget(page);
}

namespace {

// Defaults used when an option is not given; jobs follows the machine's thread count but is never
// below 1.
struct Options {
    QString outPath = QStringLiteral("gallery-out");
    qreal scale = 2.0;
    QStringList languages = {QStringLiteral("en"), QStringLiteral("de")};
    QStringList pages;
    int jobs = qMax(1, QThread::idealThreadCount());
    // Set by --child, which runAll passes to each process it starts.
    bool child = false;
};

// Lists the registered pages after the options.
void usage()
{
    std::printf("usage: gallery [folder] [--lang en,de|all] [--page NAME]... [--scale N] [--jobs N]\n"
                "  folder   where the pictures go, one folder per language, and index.html (default gallery-out)\n"
                "  --lang   languages: %s (default en,de)\n"
                "pages:",
                qPrintable(kLanguages.join(QLatin1Char(','))));
    for (const auto& [name, page] : pages())
        std::printf(" %s", qPrintable(name));
    std::printf("\n");
}

// Parses the command line; false with a message when it cannot be followed.
bool parse(const QStringList& args, Options& o, QString& error)
{
    // Starts at 1 to skip the program's name. An option takes a value only when one follows, so a
    // trailing "--scale" misses its branch and is reported as an unknown option.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--scale") && hasValue) {
            // Clamped to 1–4; a value that is not a number reads as 0 and becomes 1.
            o.scale = qBound(1.0, args.at(++i).toDouble(), 4.0);
        } else if (a == QLatin1String("--page") && hasValue) {
            o.pages << args.at(++i);
        } else if (a == QLatin1String("--lang") && hasValue) {
            const QString value = args.at(++i);
            o.languages = value == QLatin1String("all") ? kLanguages : value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (a == QLatin1String("--jobs") && hasValue) {
            // A value that is not a number reads as 0 and becomes 1.
            o.jobs = qMax(1, args.at(++i).toInt());
        } else if (a == QLatin1String("--child")) {
            o.child = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            // Any bare argument is the folder; the last one given wins.
            o.outPath = a;
        }
    }
    for (const QString& language : std::as_const(o.languages))
        if (!kLanguages.contains(language)) {
            error = QStringLiteral("unknown language %1").arg(language);
            return false;
        }
    for (const QString& page : std::as_const(o.pages))
        if (pages().find(page) == pages().end()) {
            error = QStringLiteral("unknown page %1").arg(page);
            return false;
        }
    // With no --page, every registered page runs, in name order.
    if (o.pages.isEmpty())
        for (const auto& [name, page] : pages())
            o.pages << name;
    return true;
}

// One page in one language, in this process: 0 when every check passed, 2 when one failed,
// 1 when the pictures could not be written.
int runChild(int argc, char** argv, const Options& o)
{
    // A person runs this on a desktop too; offscreen keeps windows from flashing up.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages that read or save the settings do so in a folder of their own, never the user's.
    const QTemporaryDir dataHome;
    // Set before the application starts so settings paths pick it up; the temporary folder is
    // removed when runChild returns.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    watchResources();
    QApplication app(argc, argv);
    // The offscreen platform reports every raise() and size-hint call it cannot honour.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    // A lambda without captures can be used as a message handler, which is why the previous
    // handler is kept in a static; every other message still goes to it.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, message);
    });

    // runAll passes exactly one language to each child; only the first is used.
    const QString language = o.languages.value(0);
    const QString locale = localeOf(language);
    CSetting::GetInstance()->SetLang(locale);
    if (!LanguageManager::instance()->applyLanguage(locale)) {
        std::fprintf(stderr, "gallery: no translation for %s\n", qPrintable(locale));
        return 1;
    }
    TextCatalog catalog;
    // English is the source language, so it has no catalog and the Shooter gets no catalog to
    // check against.
    if (language != QLatin1String("en")) {
        QString error;
        if (!catalog.load(QStringLiteral(SFL_TRANSLATIONS_DIR "/sfl_%1.ts").arg(locale), &error)) {
            std::fprintf(stderr, "gallery: %s\n", qPrintable(error));
            return 1;
        }
    }

    const QDir outDir(o.outPath);
    if (!outDir.mkpath(language)) {
        std::fprintf(stderr, "gallery: cannot create %s\n", qPrintable(outDir.filePath(language)));
        return 1;
    }
    // Keep the pointer away from the widgets unless a page hovers on purpose.
    QCursor::setPos(-1000, -1000);

    int failing = 0;
    for (const QString& name : o.pages) {
        // A new Shooter for each page, so shots and pending findings never carry from one page to
        // the next.
        Shooter shooter(outDir, language, o.scale, catalog.isLoaded() ? &catalog : nullptr);
        pages()[name](shooter);
        // Any failure reported by the Shooter counts as pictures that could not be written;
        // because of the ||, the manifest is written only when there were none.
        if (shooter.failures() || !writeManifest(outDir, PageRun{name, language, shooter.shots()})) {
            std::fprintf(stderr, "gallery: cannot write the pictures of %s (%s)\n", qPrintable(name), qPrintable(language));
            return 1;
        }
        for (const Shot& shot : shooter.shots())
            failing += int(std::count_if(shot.findings.begin(), shot.findings.end(), [](const Finding& f) { return f.failing(); }));
    }
    // 2 keeps failing findings apart from 1, which runAll treats as a broken run.
    return failing ? 2 : 0;
}

// Prints only the failing findings or only the notes, as asked.
void printFindings(const QList<PageRun>& runs, bool failing)
{
    for (const PageRun& run : runs)
        for (const Shot& shot : run.shots)
            for (const Finding& f : shot.findings)
                if (f.failing() == failing)
                    std::printf("  %s %s: %s: %s \"%s\" (%s)\n", qPrintable(run.language), qPrintable(shot.name),
                                qPrintable(f.kind), qPrintable(f.where), qPrintable(f.text), qPrintable(f.detail));
}

// Runs every page in every language as a child process, a few at a time, then writes the
// contact sheet and the list of findings.
int runAll(const Options& o)
{
    // Folders are created before any child starts, since children write manifests into them.
    QDir outDir(o.outPath);
    for (const QString& language : o.languages) {
        if (!outDir.mkpath(language)) {
            std::fprintf(stderr, "gallery: cannot create %s\n", qPrintable(outDir.filePath(language)));
            return 1;
        }
        // Pictures of an earlier run would show under a page that no longer takes them.
        for (const QString& page : o.pages) {
            // Only manifests of the chosen pages are removed; others stay and still appear on the
            // contact sheet. A file that is not there is simply not removed.
            QFile::remove(outDir.filePath(QStringLiteral("%1/%2.json").arg(language, page)));
        }
    }

    struct Job {
        QString language, page;
        std::unique_ptr<QProcess> process;
        QElapsedTimer clock;
    };
    // Each child gets two minutes before it is killed.
    constexpr qint64 kPageTimeoutMs = 120000;
    std::deque<Job> waiting;
    for (const QString& language : o.languages)
        for (const QString& page : o.pages)
            waiting.push_back(Job{language, page, nullptr, {}});
    std::vector<Job> running;
    QStringList broken;
    const QString self = QCoreApplication::applicationFilePath();
    // Starts children until jobs are running, then polls each one with a 20 ms wait, so one round
    // takes up to 20 ms per running child.
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && int(running.size()) < o.jobs) {
            Job job = std::move(waiting.front());
            waiting.pop_front();
            // Each child is this same program, run with --child for a single language and page;
            // its standard output is dropped and its errors pass through.
            job.process = std::make_unique<QProcess>();
            job.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            job.process->setStandardOutputFile(QProcess::nullDevice());
            job.process->start(self, {QStringLiteral("--child"), o.outPath, QStringLiteral("--lang"), job.language,
                                      QStringLiteral("--page"), job.page, QStringLiteral("--scale"), QString::number(o.scale)});
            job.clock.start();
            running.push_back(std::move(job));
        }
        for (auto it = running.begin(); it != running.end();) {
            QProcess& p = *it->process;
            // A child still running within its time is left for the next round; one past the
            // timeout is killed and waited for before it is recorded.
            if (p.state() != QProcess::NotRunning && !p.waitForFinished(20)) {
                if (it->clock.elapsed() < kPageTimeoutMs) {
                    ++it;
                    continue;
                }
                p.kill();
                p.waitForFinished();
                broken << QStringLiteral("%1 (%2) took longer than %3 s").arg(it->page, it->language).arg(kPageTimeoutMs / 1000);
            } else if (p.error() == QProcess::FailedToStart) {
                broken << QStringLiteral("%1 (%2) did not start: %3").arg(it->page, it->language, p.errorString());
            } else if (p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && p.exitCode() != 2)) {
                broken << QStringLiteral("%1 (%2) %3").arg(it->page, it->language,
                                                           p.exitStatus() == QProcess::NormalExit
                                                               ? QStringLiteral("ended with exit code %1").arg(p.exitCode())
                                                               : QStringLiteral("crashed"));
            }
            // Every job that got this far has finished, whether or not it was recorded as broken,
            // and leaves the running list.
            it = running.erase(it);
        }
    }

    // Reads every manifest in the folder, so the contact sheet also shows pages and languages from
    // earlier runs.
    const QList<PageRun> runs = readManifests(outDir);
    if (!writeContactSheet(outDir, runs, o.languages)) {
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(outDir.filePath(QStringLiteral("index.html"))));
        return 1;
    }
    // Counts only the languages and pages of this run.
    int pictures = 0, failing = 0, notes = 0;
    for (const PageRun& run : runs)
        if (o.languages.contains(run.language) && o.pages.contains(run.page))
            for (const Shot& shot : run.shots) {
                ++pictures;
                for (const Finding& f : shot.findings)
                    ++(f.failing() ? failing : notes);
            }
    QList<PageRun> ours;
    for (const PageRun& run : runs)
        if (o.languages.contains(run.language) && o.pages.contains(run.page))
            ours << run;
    // Every language shows the same pictures: one missing means a page lost its way there.
    std::map<QString, std::map<QString, QStringList>> taken;   // page -> shot -> languages
    for (const PageRun& run : std::as_const(ours))
        for (const Shot& shot : run.shots)
            taken[run.page][shot.name] << run.language;
    // A shot missing in any requested language is broken: "timer: x has no picture in de". A page
    // whose child wrote no manifest at all has no entry here; only the job loop above reports it.
    for (const auto& [page, shots] : taken)
        for (const auto& [shot, languages] : shots)
            for (const QString& language : o.languages)
                if (!languages.contains(language))
                    broken << QStringLiteral("%1: %2 has no picture in %3").arg(page, shot, language);
    if (notes) {
        std::printf("gallery: %d notes (not failures):\n", notes);
        printFindings(ours, false);
    }
    if (failing) {
        std::printf("gallery: %d findings:\n", failing);
        printFindings(ours, true);
    }
    for (const QString& b : std::as_const(broken))
        std::printf("gallery: %s\n", qPrintable(b));
    std::printf("gallery: %d pictures of %lld pages in %s; %d findings; contact sheet %s\n", pictures,
                qlonglong(o.pages.size()), qPrintable(o.languages.join(QLatin1Char(','))), failing,
                qPrintable(outDir.filePath(QStringLiteral("index.html"))));
    std::fflush(stdout);
    // Fails on any failing finding or any broken run; notes alone still exit 0.
    return failing || !broken.isEmpty() ? 1 : 0;
}

} // namespace
} // namespace gallery

// --help is checked before parsing, so it prints the usage even beside options that would not
// parse.
int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    gallery::Options options;
    QString error;
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        gallery::usage();
        return 0;
    }
    if (!gallery::parse(args, options, error)) {
        std::fprintf(stderr, "gallery: %s (--help lists the options)\n", qPrintable(error));
        return 1;
    }
    // A child builds its own QApplication inside runChild, after setting its environment.
    if (options.child)
        return gallery::runChild(argc, argv, options);
    // The parent only starts processes and writes files, so a core application is enough; it also
    // gives applicationFilePath() for starting the children.
    QCoreApplication app(argc, argv);
    return gallery::runAll(options);
}
