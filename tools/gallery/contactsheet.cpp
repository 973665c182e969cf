/*
 * Records each page run as a JSON manifest in its language folder, reads every manifest back, and
 * turns them into one HTML contact sheet that sets each shot's pictures side by side by language.
 * writeManifest runs once per page and language, readManifests returns the runs in folder-name
 * then file-name order, and writeContactSheet takes that list. Both writers go through QSaveFile,
 * so a failed write leaves any earlier file as it was. Every text placed in the HTML passes
 * through esc first.
 */
#include "contactsheet.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <map>

namespace gallery {

namespace {

// The keys must stay the same as the ones findingFrom reads, or findings come back empty after a
// round trip.
QJsonObject toJson(const Finding& f)
{
    return {{QStringLiteral("kind"), f.kind}, {QStringLiteral("where"), f.where},
            {QStringLiteral("text"), f.text}, {QStringLiteral("detail"), f.detail}};
}

// A missing or non-string key reads back as an empty string, so an incomplete finding still loads.
Finding findingFrom(const QJsonObject& o)
{
    return {o.value(QStringLiteral("kind")).toString(), o.value(QStringLiteral("where")).toString(),
            o.value(QStringLiteral("text")).toString(), o.value(QStringLiteral("detail")).toString()};
}

// Escapes &, <, > and the double quote, which matters because the results also go inside
// double-quoted attributes.
QString esc(const QString& s)
{
    return s.toHtmlEscaped();
}

// The checkerboard behind each image shows through any transparent part of a picture, such as the
// unused corners of a window-and-pop-up canvas. The fail and note classes match the ones set on
// each finding and on the summary.
const char kStyle[] = R"(
body { font: 14px/1.4 sans-serif; margin: 24px; background: #F3F4F6; color: #111827; }
h1 { font-size: 22px; margin: 0 0 4px; }
h2 { font-size: 18px; margin: 32px 0 8px; border-bottom: 1px solid #D1D5DB; }
nav a { margin-right: 12px; }
.shot { background: #FFFFFF; border-radius: 8px; padding: 12px; margin: 12px 0; }
.shot h3 { font: 600 14px monospace; margin: 0 0 8px; }
.langs { display: flex; gap: 16px; align-items: flex-start; flex-wrap: wrap; }
.lang { flex: 1 1 0; min-width: 240px; }
.lang > span { font-size: 12px; color: #6B7280; display: block; }
.lang img { max-width: 100%; height: auto; background: repeating-conic-gradient(#E5E7EB 0 25%, #FFFFFF 0 50%) 0 0 / 16px 16px; }
ul.findings { margin: 6px 0 0; padding-left: 18px; font-size: 12px; }
li.fail { color: #B91C1C; }
li.note { color: #92400E; }
.summary.fail { color: #B91C1C; }
)";

} // namespace

// Writes <outDir>/<language>/<page>.json. The language folder must already exist, because the save
// file is created beside the target; runChild and runAll create it first.
bool writeManifest(const QDir& outDir, const PageRun& run)
{
    QJsonArray shots;
    for (const Shot& shot : run.shots) {
        QJsonArray findings;
        for (const Finding& f : shot.findings)
            findings.append(toJson(f));
        shots.append(QJsonObject{{QStringLiteral("name"), shot.name},
                                 {QStringLiteral("file"), shot.file},
                                 {QStringLiteral("width"), shot.size.width()},
                                 {QStringLiteral("height"), shot.size.height()},
                                 {QStringLiteral("findings"), findings}});
    }
    const QJsonObject doc{{QStringLiteral("page"), run.page}, {QStringLiteral("language"), run.language},
                          {QStringLiteral("shots"), shots}};
    QSaveFile file(outDir.filePath(QStringLiteral("%1/%2.json").arg(run.language, run.page)));
    // The && chain stops at the first failure, so commit() only runs after a successful open and
    // write; an uncommitted QSaveFile discards its temporary file.
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(doc).toJson()) >= 0 && file.commit();
}

// Yields one PageRun for each manifest that opens and names a page.
QList<PageRun> readManifests(const QDir& outDir)
{
    QList<PageRun> runs;
    // Every subfolder counts as a language, including ones left from other runs; callers filter by
    // language themselves.
    for (const QString& language : outDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(outDir.filePath(language));
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // A file that is not valid JSON gives an empty object, whose empty page is skipped
            // just below.
            const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
            PageRun run{doc.value(QStringLiteral("page")).toString(), doc.value(QStringLiteral("language")).toString(), {}};
            // The manifest's language must equal its folder's name, so de/timer.json that says
            // "en" is ignored.
            if (run.page.isEmpty() || run.language != language)
                continue;
            for (const QJsonValue& v : doc.value(QStringLiteral("shots")).toArray()) {
                const QJsonObject o = v.toObject();
                // A missing width or height reads as 0.
                Shot shot{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("file")).toString(),
                          QSize(o.value(QStringLiteral("width")).toInt(), o.value(QStringLiteral("height")).toInt()), {}};
                for (const QJsonValue& f : o.value(QStringLiteral("findings")).toArray())
                    shot.findings << findingFrom(f.toObject());
                run.shots << shot;
            }
            runs << run;
        }
    }
    return runs;
}

// Builds <outDir>/index.html and returns false when it cannot be saved.
bool writeContactSheet(const QDir& outDir, const QList<PageRun>& runs, const QStringList& languageOrder)
{
    QStringList languages = languageOrder;
    for (const PageRun& run : runs)
        if (!languages.contains(run.language))
            languages << run.language;
    // Drops listed languages that have no runs, e.g. order en,de,zh with runs only in en and de
    // leaves en,de, so the header and columns skip zh.
    for (auto it = languages.begin(); it != languages.end();) {
        const bool present = std::any_of(runs.begin(), runs.end(), [&](const PageRun& r) { return r.language == *it; });
        it = present ? it + 1 : languages.erase(it);
    }

    // page -> shot names in the order taken, then shot name -> language -> shot
    QStringList pages;
    // Because languages are walked in order, a page's shots follow the first language's order, and
    // a shot taken only in a later language is appended after them.
    std::map<QString, QStringList> shotNames;
    std::map<QString, std::map<QString, const Shot*>> byName;
    int pictures = 0, failing = 0;
    for (const QString& language : languages) {
        for (const PageRun& run : runs) {
            if (run.language != language)
                continue;
            if (!pages.contains(run.page))
                pages << run.page;
            for (const Shot& shot : run.shots) {
                const QString key = run.page + QLatin1Char('/') + shot.name;
                if (!shotNames[run.page].contains(shot.name))
                    shotNames[run.page] << shot.name;
                // Points into the runs list, which the caller holds unchanged until this returns;
                // a second shot with the same page, name and language replaces the first.
                byName[key][language] = &shot;
                ++pictures;
                failing += int(std::count_if(shot.findings.begin(), shot.findings.end(), [](const Finding& f) { return f.failing(); }));
            }
        }
    }
    // Pages are listed alphabetically, whatever order the runs came in.
    pages.sort();

    QString html;
    html += QStringLiteral("<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Soflumina gallery</title><style>");
    html += QLatin1String(kStyle);
    html += QStringLiteral("</style></head><body>\n<h1>Soflumina gallery</h1>\n");
    // E.g. 12 pictures in "2 languages (en, de); 3 failing findings", with the extra " fail" class
    // only when failing is above zero.
    html += QStringLiteral("<p class=\"summary%1\">%2 pictures in %3 (%4); %5 failing findings.</p>\n")
                .arg(failing ? QStringLiteral(" fail") : QString())
                .arg(pictures)
                .arg(languages.size() == 1 ? QStringLiteral("one language") : QStringLiteral("%1 languages").arg(languages.size()))
                .arg(languages.join(QStringLiteral(", ")))
                .arg(failing);
    html += QStringLiteral("<nav>");
    for (const QString& page : std::as_const(pages))
        html += QStringLiteral("<a href=\"#%1\">%1</a>").arg(esc(page));
    html += QStringLiteral("</nav>\n");
    for (const QString& page : std::as_const(pages)) {
        html += QStringLiteral("<h2 id=\"%1\">%1</h2>\n").arg(esc(page));
        for (const QString& name : shotNames[page]) {
            // The id page-name lets one shot be linked directly, next to the page's own anchor.
            html += QStringLiteral("<div class=\"shot\" id=\"%1-%2\"><h3>%2</h3><div class=\"langs\">\n").arg(esc(page), esc(name));
            const auto& perLanguage = byName[page + QLatin1Char('/') + name];
            for (const QString& language : std::as_const(languages)) {
                const auto it = perLanguage.find(language);
                // A shot that one language did not take simply has no column there.
                if (it == perLanguage.end())
                    continue;
                const Shot& shot = *it->second;
                // The file path is relative to the output folder, where index.html is written, so
                // the link resolves; width and height are in points, so a picture rendered at
                // scale 2 shows at its point size.
                html += QStringLiteral("<div class=\"lang\"><span>%1</span><a href=\"%2\"><img src=\"%2\" width=\"%3\" height=\"%4\" "
                                       "loading=\"lazy\" alt=\"%5 (%1)\"></a>")
                            .arg(esc(language), esc(shot.file))
                            .arg(shot.size.width())
                            .arg(shot.size.height())
                            .arg(esc(name));
                if (!shot.findings.isEmpty()) {
                    html += QStringLiteral("<ul class=\"findings\">");
                    for (const Finding& f : shot.findings)
                        html += QStringLiteral("<li class=\"%1\"><b>%2</b> %3: “%4” (%5)</li>")
                                    .arg(f.failing() ? QStringLiteral("fail") : QStringLiteral("note"), esc(f.kind),
                                         esc(f.where), esc(f.text), esc(f.detail));
                    html += QStringLiteral("</ul>");
                }
                html += QStringLiteral("</div>\n");
            }
            html += QStringLiteral("</div></div>\n");
        }
    }
    html += QStringLiteral("</body></html>\n");

    QSaveFile file(outDir.filePath(QStringLiteral("index.html")));
    // Saved the same way as a manifest: nothing replaces index.html unless the whole page was
    // written.
    return file.open(QIODevice::WriteOnly) && file.write(html.toUtf8()) >= 0 && file.commit();
}

} // namespace gallery
