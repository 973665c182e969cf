// The compiled-in resources: every style sheet parses, every image loads at its size, every
// sound is the WAV format the players expect, every translation loads.

#include "core/soundcatalog.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtEndian>
#include <QTest>

namespace {

// Returns an empty array when the resource cannot be opened.
QByteArray readResource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Read a little-endian 32- or 16-bit value at byte offset at with no bounds check, so callers
// compare the size first.
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

} // namespace

class TestResources : public QObject {
    Q_OBJECT
private slots:
    void styleSheetParses_data()
    {
        // Rows in the first group must have content; rows in the second must be blank or
        // whitespace only.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("empty");
        for (const char* name : {"common.qss", "main.qss", "options.qss", "sunrise_sunset.qss", "display.qss",
                                 "timer.qss", "focus.qss", "about.qss", "feedback.qss", "float_window.qss",
                                 "lock_screen.qss", "pre_break_reminder.qss", "option_timer.qss"})
            QTest::newRow(name) << QString(name) << false;
        for (const char* name : {"option_general.qss", "option_display.qss", "option_hotkey.qss", "option_rules.qss"})
            QTest::newRow(name) << QString(name) << true;
    }

    void styleSheetParses()
    {
        QFETCH(QString, name);
        QFETCH(bool, empty);
        const QString path = ":/res/qss/" + name;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const QByteArray text = readResource(path);
        // The empty flag must match the trimmed text, so a sheet that gains or loses all its rules
        // fails here.
        QCOMPARE(text.trimmed().isEmpty(), empty);
        // Qt warns "Could not parse stylesheet" when a sheet has a syntax error.
        QTest::failOnWarning(QRegularExpression("stylesheet", QRegularExpression::CaseInsensitiveOption));
        // Polishing the host and a child button makes Qt parse the sheet and apply it to a
        // descendant, while the warning filter is active.
        QWidget host;
        host.setStyleSheet(QString::fromUtf8(text));
        QPushButton child(&host);
        host.ensurePolished();
        child.ensurePolished();
    }

    // The shared sheet's hooks: the green button class draws in the accent colour, a "box" is
    // a white card and a "line" frame is one pixel high.
    void commonSheetHooks()
    {
        QWidget host;
        host.setStyleSheet(QString::fromUtf8(readResource(":/res/qss/common.qss")));
        auto* layout = new QVBoxLayout(&host);
        auto* green = new QPushButton("OK", &host);
        // Dynamic properties give the sheet's selectors something to match; a plain QWidget also
        // needs WA_StyledBackground to paint a sheet background.
        green->setProperty("class", "green");
        green->setFixedSize(80, 30);
        auto* box = new QWidget(&host);
        box->setProperty("box", true);
        box->setAttribute(Qt::WA_StyledBackground);
        box->setFixedSize(80, 40);
        auto* line = new QFrame(&host);
        line->setProperty("line", true);
        layout->addWidget(green);
        layout->addWidget(box);
        layout->addWidget(line);
        host.resize(120, 160);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        // The one-pixel height comes from the sheet, since the frame's own height is never set.
        QCOMPARE(line->height(), 1);
        const QImage button = green->grab().toImage();
        // Samples 6 pixels in from the left at mid-height, inside the button but clear of the
        // centred "OK" text.
        QCOMPARE(QColor(button.pixel(6, button.height() / 2)), QColor("#169EB2"));
        const QImage card = box->grab().toImage();
        QCOMPARE(QColor(card.pixel(card.width() / 2, card.height() / 2)), QColor(Qt::white));
    }

    void imageLoadsAtItsSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // Adds the file name with its expected pixel size; the name is also the row tag.
        auto row = [](const QString& name, int w, int h) { QTest::newRow(qPrintable(name)) << name << QSize(w, h); };
        row("main.png", 32, 32);
        row("main.ico", 256, 256);
        row("main_bar.png", 36, 36);
        // Each page image has a pressed variant of the same size; the mode images below follow the
        // same pattern.
        for (const char* page : {"display", "timer", "focus", "options", "about"}) {
            row(QString(page) + ".png", 54, 54);
            row(QString(page) + "_press.png", 54, 54);
        }
        for (const char* mode : {"pause", "health", "game", "movie", "office", "editing", "reading", "custom"}) {
            row(QString(mode) + ".png", 48, 48);
            row(QString(mode) + "_press.png", 48, 48);
        }
        // three-state strips
        row("close.png", 84, 28);
        row("min.png", 84, 28);
        // Each strip is three frames side by side, so width is three times height: 84 = 3 × 28, 54
        // = 3 × 18, 60 = 3 × 20.
        row("setting.png", 54, 18);
        row("reset.png", 60, 20);
        row("chevron.png", 18, 18);
        for (const char* small : {"arrow", "arrow_hover", "check", "radio", "radio_check", "radio_hover", "question"})
            row(QString(small) + ".png", 16, 16);
        row("image.png", 32, 32);
        for (const char* m : {"monitor", "monitor_hover", "monitor_press"})
            row(QString(m) + ".png", 44, 44);
        for (const char* i : {"icon_brightness", "icon_colortemp", "icon_contact"})
            row(QString(i) + ".png", 24, 24);
        row("alarm_clock_bg.png", 160, 160);
        row("clock_bg.png", 80, 28);
        row("reminder_bg.png", 450, 110);
        row("tab_bg.png", 300, 30);
        row("tab_left_bg.png", 150, 30);
        row("tips_up_bg.png", 120, 44);
        row("break_green.png", 32, 32);
        row("break_red.png", 32, 32);
        row("float_eye.png", 32, 32);
        row("eye.png", 40, 40);
        row("pomodoro.png", 48, 48);
        row("magicx.png", 48, 48);
        row("magicx_press.png", 48, 48);
        row("speaker.png", 16, 16);
        row("about_homepage.png", 32, 32);
        row("about_feedback.png", 32, 32);
        row("about_update.png", 32, 32);
        row("about_driver.png", 32, 32);
    }

    void imageLoadsAtItsSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage image(":/res/images/" + name);
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(image.size(), size);
        // Not a blank canvas: something is drawn.
        bool drawn = false;
        // Both loops stop at the first pixel with nonzero alpha, so only a fully transparent image
        // fails.
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY(drawn);
    }

    void imageSetIsComplete()
    {
        // 66 files above plus the ICNS icon, nothing else.
        const QStringList files = QDir(":/res/images").entryList(QDir::Files);
        // Adding an image without a row above, or removing one, breaks this count.
        QCOMPARE(files.size(), 67);
        QVERIFY(files.contains("main.icns"));
    }

    // The ICNS container: header, length, and PNG chunks that load.
    void icnsContainer()
    {
        const QByteArray icns = readResource(":/res/images/main.icns");
        QVERIFY(icns.size() > 8);
        // The file starts with the "icns" tag and a big-endian total length equal to the file
        // size.
        QCOMPARE(icns.left(4), QByteArray("icns"));
        QCOMPARE(qFromBigEndian<quint32>(icns.constData() + 4), quint32(icns.size()));
        int at = 8, chunks = 0;
        // Each chunk has a 4-byte type and a big-endian length that includes its 8-byte header. at
        // advances by that length, so the walk ends exactly at the end of the file. len > 8 keeps
        // it moving and guarantees a payload, which must decode as a square PNG.
        while (at < icns.size()) {
            QVERIFY(at + 8 <= icns.size());
            const quint32 len = qFromBigEndian<quint32>(icns.constData() + at + 4);
            QVERIFY(len > 8 && at + int(len) <= icns.size());
            QImage png;
            QVERIFY(png.loadFromData(icns.mid(at + 8, int(len) - 8), "PNG"));
            QCOMPARE(png.width(), png.height());
            at += int(len);
            ++chunks;
        }
        QVERIFY(chunks >= 1);
    }

    // Every sound of the catalogue, reached through the URL the players are given.
    void soundFormat_data()
    {
        QTest::addColumn<QString>("url");
        // Ten catalogue items, matching the ten files soundsAreDistinct finds in the folder.
        QCOMPARE(SoundCatalog::items().size(), 10);
        for (const SoundCatalog::SoundItem& item : SoundCatalog::items())
            QTest::newRow(qPrintable(item.id)) << SoundCatalog::resourcePath(item.id);
    }

    void soundFormat()
    {
        QFETCH(QString, url);
        // mid(3) drops the "qrc" scheme and leaves the ":/res/sounds/..." path that QFile opens.
        QVERIFY(url.startsWith("qrc:/res/sounds/"));
        const QByteArray wav = readResource(url.mid(3));
        // A 44-byte header plus 88200 samples of 2 bytes; at 44100 Hz mono, that is two seconds.
        QCOMPARE(wav.size(), 44 + 88200 * 2);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        // The RIFF size excludes the 8 bytes of the "RIFF" tag and the size field itself.
        QCOMPARE(le32(wav, 4), quint32(wav.size() - 8));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(le32(wav, 16), 16u);
        QCOMPARE(le16(wav, 20), quint16(1));        // PCM
        QCOMPARE(le16(wav, 22), quint16(1));        // mono
        QCOMPARE(le32(wav, 24), 44100u);
        // Byte rate is 44100 frames times 2 bytes per mono 16-bit frame, which also gives the
        // block align of 2 and 16 bits per sample.
        QCOMPARE(le32(wav, 28), 44100u * 2);
        QCOMPARE(le16(wav, 32), quint16(2));
        QCOMPARE(le16(wav, 34), quint16(16));
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        QCOMPARE(le32(wav, 40), 88200u * 2);

        // Audible, unclipped, and silent at the end (no click when it stops).
        int peak = 0;
        // Samples are read as signed 16-bit. The peak must clear 3000 and stay below 32767, the
        // full-scale value.
        for (int i = 0; i < 88200; ++i)
            peak = std::max(peak, std::abs(int(qint16(le16(wav, 44 + 2 * i)))));
        QVERIFY2(peak > 3000 && peak < 32767, qPrintable(QString::number(peak)));
        // Sample 88199 is the last one, at byte 44 + 2 × 88199.
        QCOMPARE(qint16(le16(wav, 44 + 2 * 88199)), qint16(0));
    }

    void soundsAreDistinct()
    {
        const QStringList files = QDir(":/res/sounds").entryList(QDir::Files);
        QCOMPARE(files.size(), 10);
        // Identical files collapse into one set entry, so a size of 10 means every pair of sounds
        // differs.
        QSet<QByteArray> contents;
        for (const QString& f : files)
            contents.insert(readResource(":/res/sounds/" + f));
        QCOMPARE(contents.size(), 10);
    }

    void translationLoads_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char* l : {"zh_CN", "es_ES", "de_DE", "it_IT", "ja_JP", "tr_TR", "fr_FR", "nl_NL", "en_US"})
            QTest::newRow(l) << QString(l);
    }

    void translationLoads()
    {
        QFETCH(QString, locale);
        const QString path = ":/i18n/sfl_" + locale + ".qm";
        QVERIFY(QFile::exists(path));
        QTranslator translator;
        QVERIFY(translator.load(path));
        // en_US only has to load. Every other file must hold messages, and its language must map
        // back to the row's locale name, for example "de_DE".
        if (locale != "en_US") {
            QVERIFY(!translator.isEmpty());
            QCOMPARE(QLocale(translator.language()).name(), locale);
        }
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
