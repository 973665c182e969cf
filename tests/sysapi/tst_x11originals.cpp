// The file of originals without an X server: what is written reads back as it was, a reader
// takes only sound entries and only from a regular file of ours, the file stays within its
// bound by dropping the oldest entries of monitors that are away, and an entry is matched to
// the monitor on its output.

#include "sysapi/x11originals.h"
#include "sysapi/x11displays.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace x11 = sysapi::displays::x11;

// Registers Identity as a metatype so it can serve as a QTest data column in
// entriesBelongToTheMonitorOnItsOutput_data.
Q_DECLARE_METATYPE(x11::Identity)

namespace {

// A ramp of its own: level i = 65535 * (i / (size-1))^exponent.
x11::Ramp powerRamp(int size, double exponent)
{
    // Level 0 is 0 and level size-1 is 65535, whatever the exponent; size must be at least 2,
    // since size-1 is the divisor (callers pass 256, 1024 and 4096).
    QVector<quint16> ch(size);
    for (int i = 0; i < size; ++i)
        ch[i] = quint16(std::lround(65535.0 * std::pow(double(i) / double(size - 1), exponent)));
    // The same levels go to all three channels, so a ramp differs from another only by its size or
    // exponent.
    return {ch, ch, ch};
}

x11::Identity identity(quint32 number, const QByteArray& edidId, const QString& output, int screen = 0)
{
    return {number, edidId, output, screen};
}

x11::KeptEntry entry(quint32 number, const QString& output, const x11::Ramp& ramp, const QVector<quint32>& matrix = {})
{
    // Every entry shares one fixed edid id, so entries built here differ only by number, output,
    // ramp and matrix.
    return {identity(number, QByteArray::fromHex("10acb5d004030201"), output), ramp, matrix};
}

// Compares entry by entry in order, not as sets: the bound test depends on which away entries come
// first.
bool sameEntries(const QList<x11::KeptEntry>& a, const QList<x11::KeptEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto &x = a[i], &y = b[i];
        if (x.id.number != y.id.number || x.id.edidId != y.id.edidId || x.id.output != y.id.output
            || x.id.screen != y.id.screen || !(x.ramp == y.ramp) || x.matrix != y.matrix)
            return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opens and every byte is written; a short write counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QJsonArray array(const QVector<quint16>& levels)
{
    QJsonArray a;
    // Each quint16 level goes into JSON as an int, so 65535 stays exact.
    for (const quint16 v : levels)
        a.append(int(v));
    return a;
}

// One entry as a file holds it, with the fields a test changes.
QJsonObject entryJson(const x11::Ramp& ramp)
{
    // The number is a double because JSON numbers are doubles; onlySoundEntriesAreRead checks this
    // 1234 and edid after reading, and the plain entry has no matrix key.
    return {{"number", 1234.0}, {"edid", "10acb5d004030201"}, {"output", "DP-1"}, {"screen", 0},
            {"red", array(ramp.red)}, {"green", array(ramp.green)}, {"blue", array(ramp.blue)}};
}

QByteArray fileOf(const QJsonArray& entries)
{
    // The reader finds entries under the top-level "outputs" key.
    return QJsonDocument(QJsonObject{{"outputs", entries}}).toJson(QJsonDocument::Compact);
}

// Kept in its encoded form so tests compare quint32 values directly, without knowing the encoding.
const QVector<quint32> kWarm = x11::encodeMatrix({0.9, 0.1, 0, -0.25, 1.25, 0, 0, 0, 0.5});

} // namespace

class TestX11Originals : public QObject {
    Q_OBJECT
private:
    // One temporary folder serves every test of this object; each test works under its kept
    // subfolder.
    QTemporaryDir dir;
    QString path;
    const x11::Ramp curve = powerRamp(256, 2.2);

private slots:
    void init()
    {
        // init removes kept, so every test starts with neither the file nor its folder;
        // writeOriginals must make the folder itself.
        path = dir.filePath(QStringLiteral("kept/display-originals.json"));
        QDir(dir.filePath(QStringLiteral("kept"))).removeRecursively();
    }

    void whatIsWrittenReadsBack()
    {
        // One entry with a ramp only, one with a matrix only and an empty ramp, so each part is
        // read back on its own.
        const QList<x11::KeptEntry> own{entry(1, "DP-1", curve), entry(2, "DP-2", {}, kWarm)};
        QList<x11::KeptEntry> others{entry(3, "HDMI-1", powerRamp(1024, 1.8), kWarm)};
        QString why;
        // why is filled only on failure and is printed with the failed check.
        QVERIFY2(x11::writeOriginals(path, own, others, &why), qPrintable(why));
        // others is in and out: it stays one entry because nothing had to be dropped to fit.
        QCOMPARE(others.size(), 1);
        // A folder of its own, private like the file.
        QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        const auto shared = QFile::ReadOther | QFile::ReadGroup;
        // The kept folder must give group and others no read access.
        QCOMPARE(QFile::permissions(dir.filePath("kept")) & shared, QFile::Permissions());
        // Read back in write order: this run's own first, then the others.
        QVERIFY(sameEntries(x11::readOriginals(path), own + others));

        // Nothing left to keep: the file goes.
        QList<x11::KeptEntry> none;
        // With both lists empty the file is removed rather than left empty.
        QVERIFY(x11::writeOriginals(path, {}, none, &why));
        QVERIFY(!QFile::exists(path));
        QVERIFY(x11::readOriginals(path).isEmpty());
    }

    // An entry is taken only when every part of it is sound; a part that is not goes alone.
    void onlySoundEntriesAreRead_data()
    {
        // The bytes to put in the file, then whether the ramp and the matrix should survive
        // reading.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ramp");
        QTest::addColumn<bool>("matrix");
        const QJsonObject plain = entryJson(curve);
        // Adds or replaces one key of the plain entry and wraps it as a whole file.
        const auto with = [&](const char* key, const QJsonValue& value) {
            QJsonObject e = plain;
            e.insert(key, value);
            return fileOf({e});
        };
        // Drops keys from the plain entry, for files that lack a field.
        const auto without = [&](std::initializer_list<const char*> keys) {
            QJsonObject e = plain;
            for (const char* key : keys)
                e.remove(key);
            return fileOf({e});
        };
        QJsonArray flat;
        for (int i = 0; i < 256; ++i)
            flat.append(0);
        QJsonArray outOfRange = array(curve.red);
        // 65536 is one past the largest quint16 level.
        outOfRange[255] = 65536;
        QJsonArray fraction = array(curve.red);
        // A level of 3.5 is a number but not a whole one.
        fraction[10] = 3.5;
        QJsonArray matrix;
        for (const quint32 v : kWarm)
            matrix.append(double(v));
        QJsonArray grey;
        for (const quint32 v : x11::encodeMatrix(x11::grayscaleMatrix()))
            grey.append(double(v));
        QJsonArray shortMatrix = matrix;
        shortMatrix.removeLast();

        // The plain entry carries no matrix, so only its ramp is read.
        QTest::newRow("sound") << fileOf({plain}) << true << false;
        QTest::newRow("with a matrix") << with("matrix", matrix) << true << true;
        // An entry with no channels but a sound matrix is still kept, for its matrix.
        QTest::newRow("a matrix alone") << fileOf({[&] {
            QJsonObject e = plain;
            e.remove("red");
            e.remove("green");
            e.remove("blue");
            e.insert("matrix", matrix);
            return e;
        }()}) << false << true;
        // An entry without output and screen still reads whole.
        QTest::newRow("written before outputs were named") << without({"output", "screen"}) << true << false;
        QTest::newRow("a flat channel") << with("blue", flat) << false << false;
        QTest::newRow("a level out of range") << with("red", outOfRange) << false << false;
        QTest::newRow("a level that is no whole number") << with("red", fraction) << false << false;
        // A green channel of one level next to 256-level red and blue spoils the ramp; with no
        // matrix, nothing of the entry is left.
        QTest::newRow("channels of one entry") << with("green", QJsonArray{0}) << false << false;
        // The grey matrix is dropped alone: the ramp of the same entry is kept.
        QTest::newRow("the grey matrix") << with("matrix", grey) << true << false;
        QTest::newRow("a matrix of 17 numbers") << with("matrix", shortMatrix) << true << false;
        // A bad number drops the whole entry, sound ramp and all.
        QTest::newRow("number 0") << with("number", 0) << false << false;
        // 2147483648 is 2^31, one past the largest 31-bit value.
        QTest::newRow("number past 31 bits") << with("number", 2147483648.0) << false << false;
        QTest::newRow("not JSON") << QByteArray("\x01\x02 not tables") << false << false;
    }
    void onlySoundEntriesAreRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ramp);
        QFETCH(bool, matrix);
        // init removed the folder, so it is made again before writing by hand.
        QVERIFY(QDir().mkpath(dir.filePath("kept")));
        QVERIFY(writeFile(path, file));
        const auto read = x11::readOriginals(path);
        // One entry is expected when either part survives, none when both fail.
        QCOMPARE(read.size(), qsizetype(ramp || matrix ? 1 : 0));
        if (read.isEmpty())
            return;
        // A dropped part reads as an empty ramp or an empty matrix.
        QCOMPARE(read[0].ramp, ramp ? curve : x11::Ramp());
        QCOMPARE(read[0].matrix, matrix ? kWarm : QVector<quint32>());
        QCOMPARE(read[0].id.number, 1234u);
        QCOMPARE(read[0].id.edidId, QByteArray::fromHex("10acb5d004030201"));
    }

    // Only a regular file at the name itself and within the bound is ours to read.
    void onlyAFileOfOursIsRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a sound file") << "link";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("past the bound") << "large";
    }
    void onlyAFileOfOursIsRead()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(dir.filePath("kept")));
        QByteArray sound = fileOf({entryJson(curve)});
        const QString elsewhere = dir.filePath("kept/elsewhere.json");
        QVERIFY(writeFile(elsewhere, sound));
        // The same bytes read fine under another name, so an empty read below comes from the kind
        // of file, not its content.
        QVERIFY(!x11::readOriginals(elsewhere).isEmpty());
        if (kind == "link") {
            QVERIFY(QFile::link(elsewhere, path));
        } else if (kind == "pipe") {
            // A named pipe at the name; a reader that opened it would wait for a writer, so the
            // test would hang rather than fail.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            // Pads with trailing spaces, which JSON allows, to exactly one byte past the bound: N
            // bytes plus max+1-N gives max+1, so only the size can reject it.
            sound.append(QByteArray(x11::kMaxOriginalsFileBytes + 1 - sound.size(), ' '));
            QVERIFY(writeFile(path, sound));
        }
        QVERIFY(x11::readOriginals(path).isEmpty());
    }

    // Filled up to the bound with entries of monitors that are away, the most recent first, the
    // file keeps this run's entries and as many of those as still fit, the oldest dropped.
    void theFileStaysWithinItsBound()
    {
        QList<x11::KeptEntry> away;
        // 200 entries of 4096 levels per channel, each with its own exponent so no two ramps are
        // equal; together they are far past the bound.
        for (quint32 n = 1; n <= 200; ++n)
            away.append(entry(1000 + n, QStringLiteral("DP-%1").arg(n), powerRamp(4096, 1.0 + 0.01 * n)));
        QList<x11::KeptEntry> others = away;
        // After the write, others holds only the away entries that were kept.
        QVERIFY(x11::writeOriginals(path, {}, others));
        QVERIFY(QFileInfo(path).size() <= x11::kMaxOriginalsFileBytes);
        // At least two fit, but not all 200.
        QVERIFY(others.size() >= 2 && others.size() < away.size());
        const qsizetype fitted = others.size();
        // Those kept are the leading ones, the most recent; the dropping starts from the tail.
        QVERIFY(sameEntries(others, away.mid(0, fitted)));

        const QList<x11::KeptEntry> own{entry(7, "eDP-1", powerRamp(4096, 0.5))};
        // This run's entry takes room, so fewer away entries fit than before.
        QVERIFY(x11::writeOriginals(path, own, others));
        QVERIFY(QFileInfo(path).size() <= x11::kMaxOriginalsFileBytes);
        QVERIFY(others.size() < fitted);
        // The file holds own first, then the leading away entries that still fit.
        QVERIFY(sameEntries(x11::readOriginals(path), own + away.mid(0, others.size())));
    }

    // A write that cannot be done leaves the file as it was and says why.
    void aWriteThatCannotBeDone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no folder for it") << "no path";
        QTest::newRow("this run's own too large") << "too large";
    }
    void aWriteThatCannotBeDone()
    {
        QFETCH(QString, kind);
        QList<x11::KeptEntry> others{entry(1, "DP-1", curve)};
        // A file with one entry, to compare against after the failed write.
        QVERIFY(x11::writeOriginals(path, {}, others));
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QList<x11::KeptEntry> own;
        // Only entries of monitors that are away are dropped to fit, so 120 large entries of this
        // run's own cannot fit and the write must fail.
        if (kind == "too large")
            for (int n = 0; n < 120; ++n)
                own.append(entry(100 + n, QStringLiteral("DP-%1").arg(n), powerRamp(4096, 1.0 + 0.01 * n)));
        else
            own.append(entry(2, "DP-2", curve));
        QString why;
        // An empty path stands for a place with no folder to write into.
        QVERIFY(!x11::writeOriginals(kind == "no path" ? QString() : path, own, others, &why));
        QVERIFY(!why.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The earlier file is left byte for byte as it was.
        QCOMPARE(f.readAll(), before);
    }

    // Nothing to keep removes only a file of ours: a link at the name stays.
    void aLinkAtTheNameIsNotRemoved()
    {
        QVERIFY(QDir().mkpath(dir.filePath("kept")));
        const QString target = dir.filePath("kept/target.json");
        QVERIFY(writeFile(target, "{}"));
        QVERIFY(QFile::link(target, path));
        QList<x11::KeptEntry> none;
        // Succeeds with nothing to keep, yet leaves the link and its target.
        QVERIFY(x11::writeOriginals(path, {}, none));
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(QFile::exists(target));
    }

    // The same monitor on the same output; an entry naming no output, the same monitor under the
    // same number.
    void entriesBelongToTheMonitorOnItsOutput_data()
    {
        QTest::addColumn<x11::Identity>("entry");
        QTest::addColumn<bool>("belongs");
        const QByteArray id = QByteArray::fromHex("10acb5d004030201");
        // Differs from id only in its last byte.
        const QByteArray twin = QByteArray::fromHex("10acb5d004030299");
        QTest::newRow("same monitor, same output") << identity(5, id, "DP-1") << true;
        QTest::newRow("same monitor, same output, another number") << identity(6, id, "DP-1") << true;
        QTest::newRow("same monitor, another output") << identity(5, id, "DP-2") << false;
        // The same output name on X screen 1, while the reference is on screen 0.
        QTest::newRow("same monitor, output of another X screen") << identity(5, id, "DP-1", 1) << false;
        QTest::newRow("another monitor, same output") << identity(5, twin, "DP-1") << false;
        // An entry naming no output is matched by number alone.
        QTest::newRow("no output named, same number") << identity(5, id, QString()) << true;
        QTest::newRow("no output named, another number") << identity(6, id, QString()) << false;
    }
    void entriesBelongToTheMonitorOnItsOutput()
    {
        QFETCH(x11::Identity, entry);
        QFETCH(bool, belongs);
        // The reference monitor is number 5 with the shared edid, on DP-1 of screen 0.
        QCOMPARE(x11::isEntryOf(entry, identity(5, QByteArray::fromHex("10acb5d004030201"), "DP-1")), belongs);
    }

    // The record on the server reads back as written, byte for byte the same for the same record;
    // a record that is unsound anywhere names nothing, so nothing is put back from it.
    void theServerRecordReadsBackOnlyWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QByteArray>("again");   // what the record read gives when written again
        x11::ServerRecord record;
        // 0x41 is 65 and 0x3f is 63, which the edited rows rely on: turning "crtc":65 into
        // "crtc":63 gives one CRTC twice.
        record.crtcs.insert(0x41, curve);
        record.crtcs.insert(0x3f, powerRamp(1024, 1.8));
        record.matrices.insert(0x52, kWarm);
        // Edits below are made on this exact text, so they depend on the encoder writing "crtc":65
        // with no spaces.
        const QByteArray text = x11::encodeServerRecord(record);
        const auto edited = [&](const QByteArray& from, const QByteArray& to) {
            QByteArray t = text;
            return t.replace(from, to);
        };
        QJsonArray flat;
        for (int i = 0; i < 256; ++i)
            flat.append(0);
        QJsonObject flatCrtc = QJsonObject{{"crtc", 0x41}, {"red", flat}, {"green", flat}, {"blue", flat}};
        QJsonArray grey;
        for (const quint32 v : x11::encodeMatrix(x11::grayscaleMatrix()))
            grey.append(double(v));
        const auto recordOf = [](const QJsonArray& crtcs, const QJsonArray& matrices) {
            return QJsonDocument(QJsonObject{{"crtcs", crtcs}, {"matrices", matrices}}).toJson();
        };
        QTest::newRow("as written") << text << true << text;
        // An indented empty record reads back and encodes to the encoder's own form for an empty
        // record, not to the input bytes.
        QTest::newRow("empty") << recordOf({}, {}) << true << x11::encodeServerRecord({});
        QTest::newRow("a CRTC twice") << edited("\"crtc\":65", "\"crtc\":63") << false << QByteArray();
        QTest::newRow("a CRTC id 0") << edited("\"crtc\":65", "\"crtc\":0") << false << QByteArray();
        // All-zero channels on CRTC 65 make the whole record unsound.
        QTest::newRow("a table that would blacken the screen") << recordOf({flatCrtc}, {}) << false << QByteArray();
        QTest::newRow("a grey matrix") << recordOf({}, {QJsonObject{{"output", 0x52}, {"matrix", grey}}}) << false << QByteArray();
        // A missing matrices key is unsound even when the CRTC list is empty.
        QTest::newRow("no matrices") << QJsonDocument(QJsonObject{{"crtcs", QJsonArray()}}).toJson() << false << QByteArray();
        // Half the text is JSON cut off mid-object.
        QTest::newRow("cut short") << text.left(text.size() / 2) << false << QByteArray();
        QTest::newRow("not JSON") << QByteArray("\x01 tables") << false << QByteArray();
    }
    void theServerRecordReadsBackOnlyWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, sound);
        QString why;
        const auto read = x11::decodeServerRecord(text, &why);
        QCOMPARE(read.has_value(), sound);
        if (!sound) {
            // Every refusal must say why.
            QVERIFY(!why.isEmpty());
            return;
        }
        QFETCH(QByteArray, again);
        // Encoding what was read gives the expected bytes exactly, so the same record always
        // encodes the same way.
        QCOMPARE(x11::encodeServerRecord(*read), again);
    }
};

QTEST_GUILESS_MAIN(TestX11Originals)
#include "tst_x11originals.moc"
