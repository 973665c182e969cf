// Writes the application's images and sounds into a resources folder:
//   sfl_resgen <resources-dir>
//   sfl_resgen --sheet <file.png>   (a contact sheet to look the set over)
// Output is deterministic, so regenerating shows up in git only when the drawing changed.

#include "icons.h"
#include "sounds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);   // for PNG: the strongest compression
    writer.write(image.convertToFormat(QImage::Format_ARGB32));
    return bytes;
}

// A contact sheet of every image, twice its size, on the window colour and on a dark card, to
// look the set over in one picture.
QImage contactSheet(const QList<resgen::Picture>& pictures)
{
    const int cellW = 240, cellH = 140, columns = 8;
    const int rows = int((pictures.size() + columns - 1) / columns);
    QImage sheet(cellW * columns, cellH * rows, QImage::Format_ARGB32);
    sheet.fill(QColor(0xFE, 0xFC, 0xFA));
    QPainter p(&sheet);
    for (int i = 0; i < pictures.size(); ++i) {
        const QRect cell((i % columns) * cellW, (i / columns) * cellH, cellW, cellH);
        p.fillRect(cell.adjusted(cellW / 2, 0, 0, -20), QColor(0x31, 0x34, 0x5F));
        const QImage& img = pictures[i].image;
        const QSize shown = img.size().scaled(QSize(cellW / 2 - 8, cellH - 28), Qt::KeepAspectRatio)
                                .boundedTo(img.size() * 2);
        const QImage scaled = img.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(cell.topLeft() + QPoint((cellW / 2 - shown.width()) / 2, (cellH - 20 - shown.height()) / 2), scaled);
        p.drawImage(cell.topLeft() + QPoint(cellW / 2 + (cellW / 2 - shown.width()) / 2, (cellH - 20 - shown.height()) / 2), scaled);
        p.setPen(Qt::black);
        p.drawText(cell.adjusted(4, cellH - 20, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString("%1 %2x%3").arg(pictures[i].fileName).arg(img.width()).arg(img.height()));
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--sheet")
        return contactSheet(resgen::paintAll()).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources-dir> | --sheet <file.png>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath("images") || !root.mkpath("sounds")) {
        std::fprintf(stderr, "cannot create output folders\n");
        return 1;
    }
    bool ok = true;
    for (const resgen::Picture& picture : resgen::paintAll())
        ok &= writeFile(root.filePath("images/" + picture.fileName), png(picture.image));

    const QImage icon256 = resgen::paintAppIcon(256);
    {
        QByteArray ico;
        QBuffer buffer(&ico);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        if (!writer.write(icon256.convertToFormat(QImage::Format_ARGB32))) {
            std::fprintf(stderr, "no ICO writer: %s\n", qPrintable(writer.errorString()));
            ok = false;
        } else {
            ok &= writeFile(root.filePath("images/main.ico"), ico);
        }
    }
    // No ICNS plugin here: the container is just typed PNG chunks.
    ok &= writeFile(root.filePath("images/main.icns"),
                    resgen::makeIcns({{"ic07", png(resgen::paintAppIcon(128))}, {"ic08", png(icon256)},
                                      {"ic09", png(resgen::paintAppIcon(512))}}));

    for (const resgen::Sound& sound : resgen::synthesiseAll())
        ok &= writeFile(root.filePath("sounds/" + sound.id + ".wav"), sound.wav);
    return ok ? 0 : 1;
}
