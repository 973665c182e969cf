/*
 * Checks KIniWrap, which parses INI text into sections of key=value pairs and writes it back.
 * LoadFile reads a regular file of at most kMaxFileSize bytes as local 8-bit (1), UTF-8 (2) or
 * UTF-16 (3), folds section and key names to lower case, drops what an earlier load or Write left,
 * and returns false when it refused a line or the whole input, while keeping the good lines. Read
 * and Write give typed access, and SaveFile writes sorted text with a byte-order mark through a
 * ".saving-" temporary that replaces the target, writing nothing when the bytes would not change.
 * The helpers flatten the map into comparable strings and build raw file bytes; m_dir is one
 * temporary folder shared by every test.
 */
#include "core/kiniwrap.h"
#include "largestallocation.h"
#include "nodacoverride.h"
#include "writelimit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Flattens the map into sorted "section|key=value" entries; an empty section shows as "section|".
QStringList entries(const KIniWrap& ini)
{
    QStringList out;
    const auto& all = ini.ReadAll();
    for (auto s = all.cbegin(); s != all.cend(); ++s) {
        // Without this marker a section left with no keys would not show in the list at all.
        if (s->isEmpty())
            out << s.key() + "|";
        for (auto k = s->cbegin(); k != s->cend(); ++k)
            out << s.key() + "|" + k.key() + "=" + k.value();
    }
    return out;
}

// Encodes each UTF-16 code unit of text in the chosen byte order, after U+FEFF when bom is set:
// "[a]" little-endian with a mark gives FF FE 5B 00 61 00 5D 00.
QByteArray utf16(const QString& text, bool bigEndian, bool bom)
{
    QByteArray out;
    auto put = [&](char16_t u) {
        char b[2];
        if (bigEndian)
            qToBigEndian(u, b);
        else
            qToLittleEndian(u, b);
        out.append(b, 2);
    };
    if (bom)
        put(0xFEFF);
    for (QChar c : text)
        put(c.unicode());
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // True only when every byte was written.
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // Any open failure yields an empty array, which the tests compare like content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestKIniWrap : public QObject {
    Q_OBJECT
private:
    // Shared by every test of this object, so files under fixed names are overwritten from one
    // test to the next.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // result is false whenever LoadFile refused a line or the whole input, even when good lines
    // around it were still stored.
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("expected");

        const QStringList ab {"a|k=1", "b|m=2"};
        QTest::newRow("lf") << QByteArray("[a]\nk=1\n[b]\nm=2\n") << 2 << true << ab;
        QTest::newRow("crlf") << QByteArray("[a]\r\nk=1\r\n[b]\r\nm=2\r\n") << 2 << true << ab;
        // Lone CR, CRLF and LF each end a line, and a missing final break still ends the text.
        QTest::newRow("cr only") << QByteArray("[a]\rk=1\r[b]\rm=2\r") << 2 << true << ab;
        QTest::newRow("no final line feed") << QByteArray("[a]\nk=1\n[b]\nm=2") << 2 << true << ab;
        // The UTF-8 byte-order mark is skipped, not read as part of the first header.
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF[a]\nk=1\n[b]\nm=2\n") << 2 << true << ab;
        // Names fold to lower case and blanks around '=' are trimmed, but the value keeps its
        // case: "Lang = De_DE" becomes lang=De_DE.
        QTest::newRow("names folded, values kept")
            << QByteArray("[Screen]\nMode = 9\nLang = De_DE\n") << 2 << true << QStringList {"screen|lang=De_DE", "screen|mode=9"};
        // The line splits at its first '=', so later '=' signs and brackets belong to the value.
        QTest::newRow("value holds = and brackets")
            << QByteArray("[a]\nkey=a=b\nx=[y]\n") << 2 << true << QStringList {"a|key=a=b", "a|x=[y]"};
        QTest::newRow("empty value") << QByteArray("[a]\nkey=\n") << 2 << true << QStringList {"a|key="};
        // [A] folds into section a, so the two merge and the later k=3 replaces k=1.
        QTest::newRow("later duplicate wins, sections merge")
            << QByteArray("[a]\nk=1\n[b]\nm=2\n[A]\nk=3\nn=4\n") << 2 << true << QStringList {"a|k=3", "a|n=4", "b|m=2"};
        // A ';' comment and a key line before the first header are skipped without making the
        // result false, unlike the '#' line between sections in the next row.
        QTest::newRow("comment before first header ignored")
            << QByteArray("; written by hand\nstray=1\n[a]\nk=1\n[b]\nm=2\n") << 2 << true << ab;
        QTest::newRow("comment between sections skipped")
            << QByteArray("[a]\nk=1\n# note\n[b]\nm=2\n") << 2 << false << ab;
        // "lone word" has no '=' and "=novalue" has no key; each is refused on its own and j=5
        // after them is still stored.
        QTest::newRow("bad lines keep what follows")
            << QByteArray("[a]\nk=1\nlone word\n=novalue\nj=5\n[b]\nm=2\n") << 2 << false << QStringList {"a|j=5", "a|k=1", "b|m=2"};
        // An unclosed header, text after ']' and a blank name each refuse the header and drop the
        // keys below it (x, y, z) until the valid [d].
        QTest::newRow("broken header drops its keys only")
            << QByteArray("[a]\nk=1\n[b\nx=9\n[c] tail\ny=8\n[ ]\nz=7\n[d]\nm=2\n") << 2 << false << QStringList {"a|k=1", "d|m=2"};
        // "[x=1" is a broken header, not a key, and refusing it makes the result false.
        QTest::newRow("key before any header is dropped")
            << QByteArray("[x=1\n[a]\nk=1\n") << 2 << false << QStringList {"a|k=1"};
        // A header with no keys leaves nothing in the map, so a shows nowhere.
        QTest::newRow("header without keys") << QByteArray("[a]\n[b]\nm=2\n") << 2 << true << QStringList {"b|m=2"};
        QTest::newRow("no bracket at all") << QByteArray("k=1\nm=2\n") << 2 << false << QStringList();
        // Two bytes cannot hold even the shortest header, "[a]".
        QTest::newRow("under three bytes") << QByteArray("[a") << 2 << false << QStringList();
        // Encoding 7 is none of the three, so the file is refused whole.
        QTest::newRow("unknown encoding") << QByteArray("[a]\nk=1\n") << 7 << false << QStringList();
        QTest::newRow("local 8-bit") << QByteArray("[a]\nk=1\n[b]\nm=2\n") << 1 << true << ab;
        QTest::newRow("utf-8 text")
            << QByteArray("[a]\npath=/Users/\xC3\xA9t\xC3\xA9\n") << 2 << true << QStringList {QString::fromUtf8("a|path=/Users/\xC3\xA9t\xC3\xA9")};
        QTest::newRow("utf-16 le bom")
            << utf16("[a]\r\nk=1\r\n[b]\r\nm=2\r\n", false, true) << 3 << true << ab;
        QTest::newRow("utf-16 be bom")
            << utf16("[a]\nk=1\n[b]\nm=2\n", true, true) << 3 << true << ab;
        // The flag is true only on a big-endian host, so the bytes come in host order with no mark
        // to tell.
        QTest::newRow("utf-16 host order, no bom")
            << utf16("[a]\nk=1\n[b]\nm=2\n", QSysInfo::ByteOrder == QSysInfo::BigEndian, false) << 3 << true << ab;
        // A zero code unit ends the text: [b] after it is never read, and the load still returns
        // true.
        QTest::newRow("utf-16 stops at zero unit")
            << utf16(QString("[a]\nk=1\n") + QChar(0) + "[b]\nm=2\n", false, true) << 3 << true << QStringList {"a|k=1"};
        // The explicit length 18 keeps the bytes after the NUL, which the char-pointer constructor
        // alone would cut off; the k line is refused and z=1 after it stored.
        QTest::newRow("nul in a utf-8 value refuses the line")
            << QByteArray("[a]\nk=abc\0def\nz=1\n", 18) << 2 << false << QStringList {"a|z=1"};
        QTest::newRow("nul in a local 8-bit value refuses the line")
            << QByteArray("[a]\nk=abc\0def\nz=1\n", 18) << 1 << false << QStringList {"a|z=1"};
        QTest::newRow("nul in a key refuses the line")
            << QByteArray("[a]\nk\0x=1\nz=1\n", 14) << 2 << false << QStringList {"a|z=1"};
        // A NUL inside the brackets refuses the header, so k=1 under it is dropped until [c].
        QTest::newRow("nul in a header drops its keys")
            << QByteArray("[a\0b]\nk=1\n[c]\nm=2\n", 18) << 2 << false << QStringList {"c|m=2"};
        // A last odd byte cannot form a code unit and is ignored without failing the load.
        QTest::newRow("utf-16 odd trailing byte")
            << utf16("[a]\nk=1\n", false, true) + QByteArray(1, 'x') << 3 << true << QStringList {"a|k=1"};
    }

    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(bool, result);
        QFETCH(QStringList, expected);
        const QString file = path("load.ini");
        QVERIFY(writeFile(file, bytes));
        KIniWrap ini;
        // No expected list holds old|stale, so every LoadFile, failing or not, starts from an
        // empty map.
        ini.Write("old", "stale", 1);
        QCOMPARE(ini.LoadFile(file, encoding), result);
        QCOMPARE(entries(ini), expected);
    }

    // A missing path, a folder, a named pipe and /dev/zero are each refused by both loaders, and
    // quickly.
    void refusesMissingAndNonRegularFiles()
    {
        QVERIFY(QDir().mkpath(path("folder.ini")));
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe.ini")).constData(), 0600) == 0);
        const QStringList paths {path("missing.ini"), path("folder.ini"), path("pipe.ini"), "/dev/zero"};
        for (const QString& p : paths) {
            QElapsedTimer t;
            t.start();
            KIniWrap ini;
            QByteArray data("junk");
            QVERIFY2(!ini.LoadFile(p, 2), qPrintable(p));
            // LoadFileToBuffer also empties the buffer it was given on failure.
            QVERIFY2(!ini.LoadFileToBuffer(p, data), qPrintable(p));
            QVERIFY(data.isEmpty());
            QVERIFY(ini.ReadAll().isEmpty());
            // Under two seconds each: the pipe has no writer, so an open that waited would hang,
            // and /dev/zero never ends.
            QVERIFY(t.elapsed() < 2000);
        }
    }

    // What a caller tells of a file it found there and could not read anything of; nothing for
    // a file of which something was read, or for no file at all.
    void whyNothingWasRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("no file") << "none" << QByteArray() << QString();
        QTest::newRow("a folder") << "folder" << QByteArray() << "it is a folder";
        QTest::newRow("a pipe") << "pipe" << QByteArray() << "it is a named pipe";
        // The file holds good text but its owner may not read it, so the reason is the system's
        // message for EACCES.
        QTest::newRow("write-only") << "write-only" << QByteArray("[a]\nk=1\n") << qt_error_string(EACCES);
        // One byte over kMaxFileSize, which the message calls 2 MiB, refuses the file before any
        // line is tried.
        QTest::newRow("one byte over 2 MiB") << "file" << QByteArray(KIniWrap::kMaxFileSize + 1, 'x') << "it is larger than 2 MiB";
        QTest::newRow("empty") << "file" << QByteArray() << "it is empty";
        // A byte-order mark alone, or only its first two bytes, counts as an empty file.
        QTest::newRow("only a byte-order mark") << "file" << QByteArray("\xEF\xBB\xBF") << "it is empty";
        QTest::newRow("the start of a byte-order mark") << "file" << QByteArray("\xEF\xBB") << "it is empty";
        // All-zero bytes or bytes that are not valid UTF-8 are reported as not text.
        QTest::newRow("zero bytes") << "file" << QByteArray(4096, '\0') << "it is not text";
        QTest::newRow("bytes that are no UTF-8") << "file" << QByteArray("\xff\xfe\x80[a]\n\xc3") << "it is not text";
        QTest::newRow("text without a section") << "file" << QByteArray("k=1\nm=2\n") << "it holds no line of settings";
        // The broken header drops k=1 and the '#' line stores nothing, so no line of settings was
        // read.
        QTest::newRow("no line read") << "file" << QByteArray("[a\nk=1\n# note\n") << "it holds no line of settings";
        // One stored line is enough for no reason to be given, however many lines were refused.
        QTest::newRow("some lines read") << "file" << QByteArray("[a]\nk=1\nlone word\n") << QString();
        QTest::newRow("a sound file") << "file" << QByteArray("[a]\nk=1\n") << QString();
        // Six bytes of "[a]\nk=", kMaxFileSize minus 7 of value and one line feed make exactly
        // kMaxFileSize, which still loads.
        QTest::newRow("exactly 2 MiB") << "file" << "[a]\nk=" + QByteArray(KIniWrap::kMaxFileSize - 7, 'x') + "\n" << QString();
    }
    void whyNothingWasRead()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString file = dir.filePath("why.ini");
        if (kind == "folder")
            QVERIFY(QDir().mkpath(file));
        else if (kind == "pipe")
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        else if (kind != "none")
            QVERIFY(writeFile(file, bytes));
        if (kind == "write-only")
            QVERIFY(QFile::setPermissions(file, QFile::WriteOwner));
        NoDacOverride permissionsCount;
        KIniWrap ini;
        // Starts as "untouched" so every row shows that LoadFile writes the reason, a null string
        // included.
        QString notRead = "untouched";
        ini.LoadFile(file, KIniWrap::Utf8, &notRead);
        QCOMPARE(notRead, why);
    }

    // How the text ends, as a reader that knows how its writer ends a file needs it: the section
    // of the last line, whether that line has no line break after it, and whether the headers
    // came in the order a save writes them. Dropping the unfinished line takes out only what it
    // stored.
    void howTheTextEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("lastSection");
        QTest::addColumn<bool>("withinALine");
        QTest::addColumn<bool>("inOrder");
        QTest::addColumn<QStringList>("afterTheDrop");
        QTest::newRow("whole") << QByteArray("[a]\nk=1\n[b]\nm=22\n") << "b" << false << true << QStringList {"a|k=1", "b|m=22"};
        // The value line has no break after it, so the drop removes m=2, and b, left without keys,
        // leaves the list.
        QTest::newRow("a value cut") << QByteArray("[a]\nk=1\n[b]\nm=2") << "b" << true << true << QStringList {"a|k=1"};
        // "lon" has no '=' and stored nothing, so dropping that unfinished line leaves m=2 in
        // place.
        QTest::newRow("a key cut") << QByteArray("[a]\nk=1\n[b]\nm=2\nlon") << "b" << true << true << QStringList {"a|k=1", "b|m=2"};
        // A cut header sets no section, so the last section is empty and a|k=1 stays.
        QTest::newRow("a header cut") << QByteArray("[a]\nk=1\n[b") << "" << true << true << QStringList {"a|k=1"};
        // The header is whole but has no break after it; the last section is its folded name b,
        // and the drop removes nothing else.
        QTest::newRow("a whole header unfinished") << QByteArray("[a]\nk=1\n[B]") << "b" << true << true << QStringList {"a|k=1"};
        // Lone CRs end both lines, so nothing is unfinished.
        QTest::newRow("line breaks of old Macs") << QByteArray("[a]\rk=1\r") << "a" << false << true << QStringList {"a|k=1"};
        // Blanks after the last line break form no line.
        QTest::newRow("blanks after the last line") << QByteArray("[a]\nk=1\n  ") << "a" << false << true << QStringList {"a|k=1"};
        // [b] before [a] is not the sorted order a save writes, so inOrder is false, though both
        // keys are kept.
        QTest::newRow("headers out of order") << QByteArray("[b]\nm=2\n[A]\nk=1\n") << "a" << false << false << QStringList {"a|k=1", "b|m=2"};
        // A repeated header also counts as out of order; its keys merge into one section.
        QTest::newRow("a header twice") << QByteArray("[a]\nk=1\n[b]\nm=2\n[b]\nn=3\n") << "b" << false << false
                                        << QStringList {"a|k=1", "b|m=2", "b|n=3"};
    }
    void howTheTextEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, lastSection);
        QFETCH(bool, withinALine);
        QFETCH(bool, inOrder);
        QFETCH(QStringList, afterTheDrop);
        const QString file = path("ends.ini");
        QVERIFY(writeFile(file, bytes));
        KIniWrap ini;
        // What an earlier text left is no part of this one.
        QVERIFY(writeFile(path("earlier.ini"), "[z]\nq=1\n[c]\nw=4"));
        // earlier.ini ends inside w=4 in section c with z before c, so the second load must reset
        // the last section, the unfinished-line mark and the order.
        ini.LoadFile(path("earlier.ini"), KIniWrap::Utf8);
        ini.LoadFile(file, KIniWrap::Utf8);
        QCOMPARE(ini.LastSection(), lastSection);
        QCOMPARE(ini.EndsWithinALine(), withinALine);
        QCOMPARE(ini.SectionsInOrder(), inOrder);
        ini.DropUnfinishedLine();
        QCOMPARE(entries(ini), afterTheDrop);
        // A second drop changes nothing: the unfinished line is removed only once.
        ini.DropUnfinishedLine();
        QCOMPARE(entries(ini), afterTheDrop);
    }

    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("loads");
        QTest::newRow("exactly the limit") << KIniWrap::kMaxFileSize << true;
        QTest::newRow("one byte over") << KIniWrap::kMaxFileSize + 1 << false;
    }

    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, loads);
        const QByteArray head("[a]\nk=");
        // Six bytes of head, size minus 7 of filler and one line feed give exactly size bytes, as
        // the next line confirms.
        QByteArray bytes = head + QByteArray(size - head.size() - 1, 'x') + "\n";
        QCOMPARE(bytes.size(), size);
        const QString file = path("big.ini");
        QVERIFY(writeFile(file, bytes));

        KIniWrap ini;
        QCOMPARE(ini.LoadFile(file, 2), loads);
        // After a refused load Read falls back to the empty default, so the length is 0.
        QCOMPARE(ini.Read("a", "k", QString()).size(), loads ? size - head.size() - 1 : 0);
        QByteArray data;
        QCOMPARE(ini.LoadFileToBuffer(file, data), loads);
        // LoadFileToBuffer keeps the same limit and returns the raw bytes whole when it accepts.
        QCOMPARE(data.size(), loads ? size : 0);
    }

    void typedReads_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<uint>("asUInt");
        QTest::addColumn<double>("asDouble");

        // defaults used below: int -7, unsigned 77, double 2.5
        QTest::newRow("decimal") << "12" << 12 << 12u << 12.0;
        // A negative number is no unsigned value, so the unsigned read gives its default 77.
        QTest::newRow("negative") << "-3" << -3 << 77u << -3.0;
        QTest::newRow("int max") << "2147483647" << 2147483647 << 2147483647u << 2147483647.0;
        // One above the int range: the int read gives -7 while the unsigned and double reads still
        // take it.
        QTest::newRow("above int") << "2147483648" << -7 << 2147483648u << 2147483648.0;
        QTest::newRow("unsigned max") << "4294967295" << -7 << 4294967295u << 4294967295.0;
        // One above the unsigned range: only the double read takes it.
        QTest::newRow("above unsigned") << "4294967296" << -7 << 77u << 4294967296.0;
        // Text that is no number reads as 0.0 for a double, not its default; only an empty value
        // gives 2.5.
        QTest::newRow("text") << "abc" << -7 << 77u << 0.0;
        QTest::newRow("fraction") << "1.25" << -7 << 77u << 1.25;
        // Numbers are read as decimal only: "0x10" fails for int and unsigned and gives 0.0 as a
        // double.
        QTest::newRow("hex text is not decimal") << "0x10" << -7 << 77u << 0.0;
        QTest::newRow("empty") << "" << -7 << 77u << 2.5;
    }

    void typedReads()
    {
        QFETCH(QString, stored);
        QFETCH(int, asInt);
        QFETCH(uint, asUInt);
        QFETCH(double, asDouble);
        KIniWrap ini;
        ini.Write("Sec", "Key", stored);
        // Section and key lookups fold case, so "SEC" and "KEY" find what was written as "Sec" and
        // "Key".
        QCOMPARE(ini.Read("SEC", "KEY", -7), asInt);
        QCOMPARE(ini.Read("sec", "key", 77u), asUInt);
        QCOMPARE(ini.Read("sec", "key", 2.5), asDouble);
        QCOMPARE(ini.Read("sec", "key", QString("dflt")), stored);
    }

    void missingKeysGiveDefaults()
    {
        KIniWrap ini;
        ini.Write("sec", "present", 1);
        QCOMPARE(ini.Read("sec", "absent", 5), 5);
        // A missing section gives the default just as a missing key does.
        QCOMPARE(ini.Read("nosec", "present", 6u), 6u);
        QCOMPARE(ini.Read("sec", "absent", QString("d")), QString("d"));
        QCOMPARE(ini.Read("sec", "absent", 1.5), 1.5);
        QByteArray data("keep");
        // The byte overload returns the number of bytes read, 0 here, and leaves the buffer as it
        // was.
        QCOMPARE(ini.Read("sec", "absent", data), 0);
        QCOMPARE(data, QByteArray("keep"));
    }

    void writesNumbers()
    {
        KIniWrap ini;
        ini.Write("s", "d", 1.5);
        ini.Write("s", "n", -42);
        ini.Write("s", "u", 4294967295u);
        ini.Write("s", "b", true);
        // A double is stored with six decimals and a bool as 1; the stored text still reads back
        // as 1.5.
        QCOMPARE(ini.Read("s", "d", QString()), QString("1.500000"));
        QCOMPARE(ini.Read("s", "n", QString()), QString("-42"));
        QCOMPARE(ini.Read("s", "u", QString()), QString("4294967295"));
        QCOMPARE(ini.Read("s", "b", QString()), QString("1"));
        QCOMPARE(ini.Read("s", "d", 0.0), 1.5);
    }

    void hexadecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("bytes");
        // The byte read decodes pairs of hex digits of either case and returns how many bytes it
        // made.
        QTest::newRow("two bytes") << "00ab" << 2 << QByteArray("\x00\xab", 2);
        QTest::newRow("upper case digits") << "FF10" << 2 << QByteArray("\xff\x10", 2);
        // An odd digit count, a non-hex digit, a sign or no text gives 0 bytes.
        QTest::newRow("odd length") << "abc" << 0 << QByteArray();
        QTest::newRow("not hex") << "0g" << 0 << QByteArray();
        QTest::newRow("sign is not a digit") << "-1" << 0 << QByteArray();
        QTest::newRow("empty") << "" << 0 << QByteArray();
    }

    void hexadecimal()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QByteArray, bytes);
        KIniWrap ini;
        ini.Write("s", "k", text);
        QByteArray data;
        QCOMPARE(ini.Read("s", "k", data), count);
        if (count > 0) {
            QCOMPARE(data, bytes);
            // Bytes are written back as lower-case hex, so "FF10" returns as "ff10".
            ini.Write("s", "back", data);
            QCOMPARE(ini.Read("s", "back", QString()), text.toLower());
        }
    }

    void stringToBinaryNeedsRoom()
    {
        // The target must already hold one byte per two digits: "0102" needs 2 bytes, so a 1-byte
        // array is refused.
        QByteArray small(1, 0);
        QVERIFY(!KIniWrap::StringToBinary("0102", small));
        QByteArray room(2, 0);
        QVERIFY(KIniWrap::StringToBinary("0102", room));
        QCOMPARE(room, QByteArray("\x01\x02", 2));
    }

    void deleteKey()
    {
        KIniWrap ini;
        ini.Write("Sec", "only", 1);
        // An empty section or key name is refused.
        QVERIFY(!ini.DeleteKey("", "only"));
        QVERIFY(!ini.DeleteKey("sec", ""));
        QVERIFY(ini.DeleteKey("SEC", "ONLY"));
        // Deleting from a section that does not exist still returns true.
        QVERIFY(ini.DeleteKey("nosuch", "key"));
        QString text;
        ini.ToString(text);
        // The section outlives its last key and is written as a bare header.
        QCOMPARE(text, QString("[sec]\n"));
    }

    void getLine()
    {
        KIniWrap ini;
        QString line;
        // GetLine copies the first line with its break and returns false while text follows it.
        QVERIFY(!ini.GetLine("a=1\nb=2", line));
        QCOMPARE(line, QString("a=1\n"));
        // A last line without a break comes back whole with true; empty input gives an empty line
        // and true as well.
        QVERIFY(ini.GetLine("b=2", line));
        QCOMPARE(line, QString("b=2"));
        QVERIFY(ini.GetLine("", line));
        QCOMPARE(line, QString());
    }

    void saveSortsAndNormalises()
    {
        const QString file = path("sort.ini");
        QVERIFY(writeFile(file, "[Zeta]\nB=2\nA = x y \n[alpha]\nKey=Value\n"));
        KIniWrap ini;
        QVERIFY(ini.LoadFile(file, 2));
        QVERIFY(ini.SaveFile(file, 2));
        // The save starts with the UTF-8 mark, sorts sections and keys by their lower-case names,
        // has no blanks around values ("x y " becomes "x y") and ends every line with LF.
        QCOMPARE(readFile(file), QByteArray("\xEF\xBB\xBF[alpha]\nkey=Value\n[zeta]\na=x y\nb=2\n"));
        KIniWrap empty;
        QString text("x");
        // An empty map yields an empty string, replacing the "x" rather than appending to it.
        empty.ToString(text);
        QCOMPARE(text, QString());
    }

    void saveRoundTrip_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bom");
        QTest::newRow("local 8-bit") << 1 << QByteArray();
        QTest::newRow("utf-8") << 2 << QByteArray("\xEF\xBB\xBF");
        // UTF-16 is written in host byte order with its mark, FF FE on a little-endian host.
        QTest::newRow("utf-16") << 3 << (QSysInfo::ByteOrder == QSysInfo::BigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE"));
    }

    void saveRoundTrip()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bom);
        KIniWrap ini;
        ini.Write("screen", "mode", 9);
        ini.Write("common", "lang", QString("de_DE"));
        // The non-ASCII path is left out for the local 8-bit encoding, whose character set depends
        // on the system.
        if (encoding != 1)
            ini.Write("rest", "wallpaper_path", QString::fromUtf8("/Users/\xC3\xA9t\xC3\xA9/\xE7\x94\xBB.png"));
        const QString file = path("round.ini");
        QVERIFY(ini.SaveFile(file, encoding));
        QVERIFY(readFile(file).startsWith(bom));
        KIniWrap back;
        QVERIFY(back.LoadFile(file, encoding));
        // Reading the saved file back gives the same sections, keys and values.
        QCOMPARE(entries(back), entries(ini));
    }

    void lineBreaksCannotInjectLines()
    {
        KIniWrap ini;
        ini.Write("a", "k", QString("safe"));
        // A value with LF or CR is refused and "safe" stays stored, so no value can turn into
        // extra lines of the file.
        QVERIFY(!ini.Write("a", "k", QString("x\n[b]\ninjected=1")));
        QVERIFY(!ini.Write("a", "k", QString("x\rinjected=1")));
        // A section name with a line break is refused the same way.
        QVERIFY(!ini.Write("a\n[b]", "k", QString("v")));
        const QString file = path("inject.ini");
        QVERIFY(ini.SaveFile(file, 2));
        KIniWrap back;
        QVERIFY(back.LoadFile(file, 2));
        QCOMPARE(entries(back), QStringList {"a|k=safe"});
    }

    void writesRefuseBreaksAndNul_data()
    {
        QTest::addColumn<int>("overload");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // Five overloads times six cases make 30 rows; each row's index picks the Write call in
        // the switch below.
        const QStringList overloads {"int", "unsigned", "double", "text", "bytes"};
        const QString lf("a\n[evil]\ninjected=1\n[b");
        const QString cr("a\rinjected=1");
        // Built as a QString around QChar(0), so the zero stays inside the text.
        const QString nul = QString("a") + QChar(0) + "b";
        for (int i = 0; i < overloads.size(); ++i) {
            const QByteArray name = overloads[i].toLatin1();
            QTest::addRow("%s: LF in section", name.constData()) << i << lf << "k";
            QTest::addRow("%s: CR in section", name.constData()) << i << cr << "k";
            QTest::addRow("%s: NUL in section", name.constData()) << i << nul << "k";
            QTest::addRow("%s: LF in key", name.constData()) << i << "s" << lf;
            QTest::addRow("%s: CR in key", name.constData()) << i << "s" << cr;
            QTest::addRow("%s: NUL in key", name.constData()) << i << "s" << nul;
        }
    }

    // No Write can put a line into the file that reads back as something else.
    void writesRefuseBreaksAndNul()
    {
        QFETCH(int, overload);
        QFETCH(QString, section);
        QFETCH(QString, key);
        KIniWrap ini;
        ini.Write("a", "k", QString("safe"));
        bool stored = true;
        // Each case calls a different Write overload with the same bad section or key.
        switch (overload) {
        case 0: stored = ini.Write(section, key, 5); break;
        case 1: stored = ini.Write(section, key, 5u); break;
        case 2: stored = ini.Write(section, key, 1.5); break;
        case 3: stored = ini.Write(section, key, QString("v")); break;
        case 4: stored = ini.Write(section, key, QByteArray("\x01\x02", 2)); break;
        }
        QVERIFY(!stored);
        QCOMPARE(entries(ini), QStringList {"a|k=safe"});
        // The refused entry must not reach the file in any of the three encodings.
        for (int encoding : {1, 2, 3}) {
            const QString file = path("refused.ini");
            QVERIFY(ini.SaveFile(file, encoding));
            KIniWrap back;
            QVERIFY(back.LoadFile(file, encoding));
            QCOMPARE(entries(back), QStringList {"a|k=safe"});
        }
    }

    // A NUL read from a file never reaches a save: as UTF-16 it would end the text early and
    // take every entry after it along.
    void nulReadFromFileIsNotSaved()
    {
        const QString file = path("nulread.ini");
        // 26 bytes with the NUL at offset 9; the load refuses the k line, so only z and m are
        // there to save.
        QVERIFY(writeFile(file, QByteArray("[a]\nk=abc\0def\nz=1\n[b]\nm=2\n", 26)));
        KIniWrap ini;
        ini.LoadFile(file, 2);
        QVERIFY(ini.SaveFile(file, 3));
        KIniWrap back;
        QVERIFY(back.LoadFile(file, 3));
        QCOMPARE(entries(back), (QStringList {"a|z=1", "b|m=2"}));

        QString section("a");
        QString key("k");
        // AddItem refuses a value with a NUL too, and Read's default shows k was never stored.
        QVERIFY(!back.AddItem(section, key, QString("x") + QChar(0) + "y"));
        QCOMPARE(back.Read("a", "k", "none"), QString("none"));
    }

    void nulInValueIsRefused()
    {
        KIniWrap ini;
        QVERIFY(!ini.Write("a", "k", QString("keep") + QChar(0) + "lost"));
        QVERIFY(!ini.Write("a", "k", QString(QChar(0))));
        // Both refused writes leave the map empty; not even section a is made.
        QVERIFY(ini.ReadAll().isEmpty());
        QVERIFY(ini.Write("a", "k", QString("whole")));
        QVERIFY(ini.Write("a", "next", QString("after")));
        const QString file = path("nul.ini");
        QVERIFY(ini.SaveFile(file, 3));
        KIniWrap back;
        QVERIFY(back.LoadFile(file, 3));
        QCOMPARE(entries(back), (QStringList {"a|k=whole", "a|next=after"}));
        // Brackets, blanks and '=' are storable, while a NUL is not.
        QVERIFY(KIniWrap::IsStorable("plain text = [ok]"));
        QVERIFY(!KIniWrap::IsStorable(QString("x") + QChar(0)));
    }

    void saveRefusesWhatTheReaderRefuses_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<qint64>("valueLength");
        QTest::addColumn<bool>("saved");
        // "[a]\nk=" + value + "\n" after a 3-byte (UTF-8) or 2-byte (UTF-16) byte-order mark
        const qint64 utf8Room = KIniWrap::kMaxFileSize - 3 - 7;
        QTest::newRow("utf-8 at the limit") << 2 << utf8Room << true;
        QTest::newRow("utf-8 one byte over") << 2 << utf8Room + 1 << false;
        // Every UTF-16 unit takes two bytes, so a 1 MiB value alone makes the file larger than 2
        // MiB.
        QTest::newRow("utf-16, 1 MiB value") << 3 << qint64(1024 * 1024) << false;
        // With kMaxFileSize at 2 MiB, as whyNothingWasRead's rows state, (2097152 - 2) / 2 - 7 =
        // 1048568 units, and 2 + 2 * (1048568 + 7) is exactly 2097152 bytes.
        QTest::newRow("utf-16 at the limit") << 3 << (KIniWrap::kMaxFileSize - 2) / 2 - 7 << true;
        // The local 8-bit encoding writes no mark, so its room is kMaxFileSize minus 7.
        QTest::newRow("local 8-bit one byte over") << 1 << KIniWrap::kMaxFileSize - 7 + 1 << false;
    }

    // A save never writes a file that the next load would refuse whole.
    void saveRefusesWhatTheReaderRefuses()
    {
        QFETCH(int, encoding);
        QFETCH(qint64, valueLength);
        QFETCH(bool, saved);
        const QString file = path("limit.ini");
        const QByteArray old("[a]\nk=old\n");
        QVERIFY(writeFile(file, old));
        KIniWrap ini;
        QVERIFY(ini.Write("a", "k", QString(valueLength, QLatin1Char('v'))));
        QCOMPARE(ini.SaveFile(file, encoding), saved);
        KIniWrap back;
        // A refused UTF-16 save leaves the old plain-text file, which is read back as UTF-8.
        QVERIFY(back.LoadFile(file, encoding == 3 && !saved ? 2 : encoding));
        // Saved files hold the long value; refused ones still hold "old", 3 characters.
        QCOMPARE(back.Read("a", "k", QString()).size(), saved ? valueLength : 3);
        // Neither a finished nor a refused save leaves a temporary beside the file.
        QCOMPARE(QDir(m_dir.path()).entryList({"limit.ini*"}, QDir::Files | QDir::Hidden), QStringList {"limit.ini"});
    }

    void saveTargets_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("saved");
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("fifo") << "fifo" << false;
        QTest::newRow("symlink to a fifo") << "link>fifo" << false;
        QTest::newRow("symlink to a symlink to a fifo") << "link>link>fifo" << false;
        QTest::newRow("symlink to a folder") << "link>folder" << false;
        QTest::newRow("symlinks in a circle") << "loop" << false;
        QTest::newRow("symlink to a regular file") << "link>file" << true;
        QTest::newRow("symlink to a symlink to a regular file") << "link>link>file" << true;
        QTest::newRow("dangling symlink") << "link>missing" << true;
        QTest::newRow("read-only file") << "readonly" << false;
        // Left by a run as root, readable but not writable: one of the user's own takes its place.
        QTest::newRow("symlink to a file of another user's") << "link>others" << true;
    }

    // Only a regular file is replaced, and only one we may write; symlinks to one stay links.
    void saveTargets()
    {
        QFETCH(QString, setup);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString save = dir.filePath("settings.ini");
        const QByteArray old("[a]\nk=old\n");
        QString final = save;
        // setup reads left to right: each "link" makes the current path a symlink to a new hop and
        // moves on to it; the last step makes what the chain ends in.
        for (const QString& step : setup.split('>')) {
            const QString here = final;
            if (step == "link") {
                // Named after the current path's length, which differs between "settings.ini" and
                // a hop path, so consecutive hops get their own names.
                final = dir.filePath(QString("hop%1").arg(final.size()));
                // The link target is a bare file name, so it resolves inside the same folder.
                QVERIFY(QFile::link(QFileInfo(final).fileName(), here));
            } else if (step == "loop") {
                // settings.ini points to other and other back to settings.ini, so following the
                // links never ends.
                QVERIFY(QFile::link("other", save));
                QVERIFY(QFile::link("settings.ini", dir.filePath("other")));
            } else if (step == "folder") {
                QVERIFY(QDir().mkpath(here));
            } else if (step == "fifo") {
                QVERIFY(::mkfifo(QFile::encodeName(here).constData(), 0600) == 0);
            } else if (step == "file" || step == "readonly" || step == "others") {
                if (step == "others" && ::geteuid() != 0)
                    QSKIP("only root makes a file of another user's here: this row needs the tests run as root");
                QVERIFY(writeFile(here, old));
                if (step == "readonly")
                    QVERIFY(QFile::setPermissions(here, QFile::ReadOwner));
                if (step == "others") {
                    // Read-only to all: the new file is made writable for its owner all the same.
                    QCOMPARE(::chmod(QFile::encodeName(here).constData(), 0444), 0);
                    QCOMPARE(::chown(QFile::encodeName(here).constData(), 65534, 65534), 0);
                }
            }
        }
        // final is where the chain ends, the path whose file a save would replace.
        const QFileInfo before(final);
        KIniWrap ini;
        ini.Write("a", "k", QString("new"));
        {
            NoDacOverride permissionsCount;
            QCOMPARE(ini.SaveFile(save, 2), saved);
        }
        const QFileInfo after(final);
        if (saved) {
            // The link itself survives: the file at the end of the chain is replaced, and for a
            // dangling link that file is made.
            QVERIFY(QFileInfo(save).isSymLink());
            KIniWrap back;
            QVERIFY(back.LoadFile(save, 2));
            QCOMPARE(back.Read("a", "k", QString()), QString("new"));
            QVERIFY(after.isFile());
            // The user's own, theirs alone.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(final).constData(), &st), 0);
            // Even in the others row the new file belongs to the effective user and is readable by
            // no one else.
            QCOMPARE(st.st_uid, ::geteuid());
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
        } else if (setup != "loop") {
            QCOMPARE(after.isDir(), before.isDir());
            QCOMPARE(after.isFile(), before.isFile());
            QVERIFY(after.exists());
            if (after.isFile()) {
                // Whatever rights the row set, the file is made readable again and must still hold
                // the old text.
                QFile::setPermissions(final, QFile::ReadOwner | QFile::WriteOwner);
                QCOMPARE(readFile(final), old);
            }
        }
        // No ".saving-" temporary is left, whether the save went through or not.
        const QStringList temporaries = QDir(dir.path()).entryList({"*.saving-*"}, QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY2(temporaries.isEmpty(), qPrintable(temporaries.join(' ')));
    }

    // The file is its owner's alone, whatever the umask: a new one is made so, and a save over
    // one that others could read takes their rights away (also when nothing else changes).
    void savedFileIsPrivate_data()
    {
        QTest::addColumn<int>("before");   // -1: no file yet
        QTest::addColumn<bool>("sameBytes");
        QTest::addColumn<int>("after");
        QTest::newRow("new file") << -1 << false << 0600;
        QTest::newRow("readable by all") << 0644 << false << 0600;
        // Same bytes as the save would write, so the content stays, yet the rights are still cut
        // to 0600.
        QTest::newRow("readable by all, same bytes") << 0644 << true << 0600;
        QTest::newRow("readable by the group") << 0640 << false << 0600;
        QTest::newRow("writable by others") << 0666 << false << 0600;
        QTest::newRow("owner only") << 0600 << false << 0600;
        // Only group and other bits go; the owner's execute bit in 0700 stays.
        QTest::newRow("owner's own bits kept") << 0700 << false << 0700;
    }

    void savedFileIsPrivate()
    {
        QFETCH(int, before);
        QFETCH(bool, sameBytes);
        QFETCH(int, after);
        // With umask 022 a plainly created file would be 0644, so 0600 shows the save sets the
        // rights itself; the guard restores the old mask on any exit.
        const mode_t oldMask = ::umask(022);
        auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });
        const QString file = path("perm.ini");
        QFile::remove(file);
        // The UTF-8 mark followed by the one key, which every row must end up holding.
        const QByteArray saved("\xEF\xBB\xBF[a]\nk=2\n");
        if (before >= 0) {
            QVERIFY(writeFile(file, sameBytes ? saved : QByteArray("[a]\nk=1\n")));
            QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(before)) == 0);
        }
        KIniWrap ini;
        ini.Write("a", "k", 2);
        QVERIFY(ini.SaveFile(file, 2));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), after);
        QCOMPARE(readFile(file), saved);
    }

    // Saving what the file already holds writes nothing: no new file, no new time, no temporary.
    void unchangedSaveWritesNothing()
    {
        const QString file = path("same.ini");
        QFile::remove(file);
        KIniWrap ini;
        ini.Write("a", "k", 1);
        QVERIFY(ini.SaveFile(file, 2));
        struct stat first {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &first), 0);
        // Two equal files in a row would keep the inode only if nothing was replaced.
        QVERIFY(ini.SaveFile(file, 2));
        struct stat second {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &second), 0);
        // Same inode and same modification time down to nanoseconds: the file was neither replaced
        // nor rewritten.
        QCOMPARE(second.st_ino, first.st_ino);
        QCOMPARE(second.st_mtim.tv_sec, first.st_mtim.tv_sec);
        QCOMPARE(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
        QVERIFY(QDir(m_dir.path()).entryList({"same.ini.saving-*"}, QDir::Files | QDir::Hidden).isEmpty());

        // Any other byte, the same length or not, is written.
        ini.Write("a", "k", 2);
        QVERIFY(ini.SaveFile(file, 2));
        struct stat third {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &third), 0);
        // A changed save gets a new inode, so it replaces the file instead of writing into it.
        QVERIFY(third.st_ino != first.st_ino);
        QCOMPARE(readFile(file), QByteArray("\xEF\xBB\xBF[a]\nk=2\n"));
        // The same text in another encoding is other bytes.
        QVERIFY(ini.SaveFile(file, 1));
        // Encoding 1 writes no mark, so the bytes differ and the file is written.
        QCOMPARE(readFile(file), QByteArray("[a]\nk=2\n"));
    }

    void staleTemporaries()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("x.ini");
        QVERIFY(writeFile(file, "[a]\nk=1\n"));
        // Removed are names made of exactly "x.ini.saving-" and six letters or digits.
        const QStringList stale {"x.ini.saving-Ab12Cd", "x.ini.saving-000000"};
        // Kept: another suffix, five or seven characters, a '-' among the six, or another file's
        // prefix.
        const QStringList kept {"x.ini.backup", "x.ini.saving-Ab12C", "x.ini.saving-Ab12Cde", "x.ini.saving-Ab-2Cd", "y.ini.saving-Ab12Cd"};
        for (const QString& name : stale + kept)
            QVERIFY(writeFile(dir.filePath(name), "x"));
        // A folder with a matching name is left alone; only files are removed.
        QVERIFY(QDir().mkpath(dir.filePath("x.ini.saving-Folder")));
        // Returns how many it removed, 2 here.
        QCOMPARE(KIniWrap::RemoveStaleTemporaries(file), int(stale.size()));
        QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QStringList expected = kept + QStringList {"x.ini", "x.ini.saving-Folder"};
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    // The reader's buffer follows the file, not the largest file it would accept.
    void loadAllocatesByFileSize()
    {
        const QString file = path("small.ini");
        QVERIFY(writeFile(file, "[a]\nk=1\n"));
        KIniWrap ini;
        std::size_t largest = 0;
        {
            LargestAllocation probe;
            QVERIFY(ini.LoadFile(file, 2));
            largest = probe.bytes();
        }
        // An 8-byte file must need no allocation of 64 KiB or more, far below the 2 MiB limit.
        QVERIFY2(largest < 64 * 1024, qPrintable(QString::number(largest)));
        QCOMPARE(entries(ini), QStringList {"a|k=1"});
    }

    void failedSaveKeepsOldFile()
    {
        const QString file = path("keep.ini");
        const QByteArray old("[a]\nk=1\n");
        QVERIFY(writeFile(file, old));
        KIniWrap ini;
        ini.Write("a", "k", QString(4096, QLatin1Char('v')));
        {
            WriteLimit limit(64);
            // Checked so the refusal below comes from the write limit, not from a setup that never
            // took effect.
            QVERIFY(limit.active());
            // A 4096-byte value cannot be written under a 64-byte limit, so the save returns
            // false.
            QVERIFY(!ini.SaveFile(file, 2));
        }
        QCOMPARE(readFile(file), old);
        // The old file is intact and no temporary is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QStringList {"keep.ini*"}, QDir::Files | QDir::Hidden), QStringList {"keep.ini"});

        // Encoding 9 is refused and the old bytes stay.
        QVERIFY(!ini.SaveFile(file, 9));
        QCOMPARE(readFile(file), old);
        // A folder that does not exist is refused too.
        QVERIFY(!ini.SaveFile(path("no/such/folder/x.ini"), 2));
    }

    void sizesAreWhatASaveWrites_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "room 4";
        // Multi-byte UTF-8 characters make the sizes differ between the encodings.
        QTest::newRow("accents and wide characters") << QString::fromUtf8("Besprechungsraum \u00e4 \u4f1a\u8bae\u5ba4");
        // A character beyond the basic plane takes a surrogate pair in UTF-16 and four bytes in
        // UTF-8.
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("\U0001F4FD projector");
    }

    // A save that must fit what the reader takes measures before it writes: the measures are the
    // bytes written, for the whole file, a section and one key.
    void sizesAreWhatASaveWrites()
    {
        QFETCH(QString, text);
        KIniWrap ini;
        ini.Write("screens", "screen_00000001", 1);
        ini.Write("Screen_00000001", "mode", 9);
        ini.Write("notes", "Text", text);
        ini.Write("notes", "more", "x");
        for (int encoding : {1, 2, 3}) {
            const QString file = path(QStringLiteral("sizes-%1.ini").arg(encoding));
            QVERIFY(ini.SaveFile(file, encoding));
            // SavedSize matches the file size exactly in each of the three encodings.
            QCOMPARE(ini.SavedSize(encoding), QFileInfo(file).size());
        }
        const qint64 whole = ini.SavedSize(2);
        // The UTF-8 total is the 3-byte mark plus each section's size, with section names looked
        // up case-folded.
        QCOMPARE(whole, 3 + ini.Utf8SectionSize("screens") + ini.Utf8SectionSize("SCREEN_00000001") + ini.Utf8SectionSize("notes"));
        QCOMPARE(ini.Utf8SectionSize("absent"), 0);
        QCOMPARE(ini.Utf8KeySize("notes", "absent"), 0);

        const qint64 keySize = ini.Utf8KeySize("NOTES", "text");
        // A key line is "text=", the value's UTF-8 bytes and one line feed: for "room 4", 5 + 6 +
        // 1 = 12.
        QCOMPARE(keySize, QByteArray("text=").size() + text.toUtf8().size() + 1);
        QVERIFY(ini.DeleteKey("notes", "text"));
        // Deleting the key shrinks the predicted size by exactly that key's size.
        QCOMPARE(ini.SavedSize(2), whole - keySize);
        const qint64 sectionSize = ini.Utf8SectionSize("screen_00000001");
        // DeleteSection folds case too, and the predicted size drops by the section's whole size.
        QVERIFY(ini.DeleteSection("Screen_00000001"));
        QCOMPARE(ini.SavedSize(2), whole - keySize - sectionSize);
        QCOMPARE(entries(ini), (QStringList {"notes|more=x", "screens|screen_00000001=1"}));

        // What no save writes has no size.
        QCOMPARE(ini.SavedSize(9), -1);
    }
};

// Runs each private slot as a test under a QCoreApplication without GUI.
QTEST_GUILESS_MAIN(TestKIniWrap)
#include "tst_kiniwrap.moc"
