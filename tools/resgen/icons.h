#pragma once
// The icon set: every image of the application, painted with QPainter.

#include <QImage>
#include <QList>
#include <QString>

namespace resgen {

struct Picture {
    QString fileName;   // under images/
    QImage image;
};

// Every PNG of the set, at its final size.
QList<Picture> paintAll();

// The application icon at any size (for the PNG, ICO and ICNS files).
QImage paintAppIcon(int size);

// An ICNS container holding the given PNG-encoded images (type code, PNG bytes).
QByteArray makeIcns(const QList<QPair<QByteArray, QByteArray>>& chunks);

} // namespace resgen
