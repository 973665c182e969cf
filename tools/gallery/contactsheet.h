#pragma once
// What one run of a page leaves beside its pictures (<folder>/<language>/<page>.json), and the
// contact sheet <folder>/index.html made from all of them.

#include "gallery.h"

#include <QDir>
#include <QList>
#include <QString>

namespace gallery {

struct PageRun {
    QString page;
    QString language;
    QList<Shot> shots;
};

bool writeManifest(const QDir& outDir, const PageRun& run);
// Every manifest under the folder, in language then page order.
QList<PageRun> readManifests(const QDir& outDir);
// The languages in the order given first, then any others found.
bool writeContactSheet(const QDir& outDir, const QList<PageRun>& runs, const QStringList& languageOrder);

} // namespace gallery
