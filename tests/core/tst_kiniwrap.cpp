#include "core/kiniwrap.h"
#include "writelimit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Flattens the map into sorted "section|key=value" entries; an empty section shows as "section|".
QStringList entries(const KIniWrap& ini)
{
    QStringList out;
    const auto& all = ini.ReadAll();
    for (auto s = all.cbegin(); s != all.cend(); ++s) {
        if (s->isEmpty())
            out << s.key() + "|";
        for (auto k = s->cbegin(); k != s->cend(); ++k)
            out << s.key() + "|" + k.key() + "=" + k.value();
    }
    return out;
}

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
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestKIniWrap : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("expected");

        const QStringList ab {"a|k=1", "b|m=2"};
        QTest::newRow("lf") << QByteArray("[a]\nk=1\n[b]\nm=2\n") << 2 << true << ab;
        QTest::newRow("crlf") << QByteArray("[a]\r\nk=1\r\n[b]\r\nm=2\r\n") << 2 << true << ab;
        QTest::newRow("cr only") << QByteArray("[a]\rk=1\r[b]\rm=2\r") << 2 << true << ab;
        QTest::newRow("no final line feed") << QByteArray("[a]\nk=1\n[b]\nm=2") << 2 << true << ab;
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF[a]\nk=1\n[b]\nm=2\n") << 2 << true << ab;
        QTest::newRow("names folded, values kept")
            << QByteArray("[Screen]\nMode = 9\nLang = De_DE\n") << 2 << true << QStringList {"screen|lang=De_DE", "screen|mode=9"};
        QTest::newRow("value holds = and brackets")
            << QByteArray("[a]\nkey=a=b\nx=[y]\n") << 2 << true << QStringList {"a|key=a=b", "a|x=[y]"};
        QTest::newRow("empty value") << QByteArray("[a]\nkey=\n") << 2 << true << QStringList {"a|key="};
        QTest::newRow("later duplicate wins, sections merge")
            << QByteArray("[a]\nk=1\n[b]\nm=2\n[A]\nk=3\nn=4\n") << 2 << true << QStringList {"a|k=3", "a|n=4", "b|m=2"};
        QTest::newRow("comment before first header ignored")
            << QByteArray("; written by hand\nstray=1\n[a]\nk=1\n[b]\nm=2\n") << 2 << true << ab;
        QTest::newRow("comment between sections skipped")
            << QByteArray("[a]\nk=1\n# note\n[b]\nm=2\n") << 2 << false << ab;
        QTest::newRow("bad lines keep what follows")
            << QByteArray("[a]\nk=1\nlone word\n=novalue\nj=5\n[b]\nm=2\n") << 2 << false << QStringList {"a|j=5", "a|k=1", "b|m=2"};
        QTest::newRow("broken header drops its keys only")
            << QByteArray("[a]\nk=1\n[b\nx=9\n[c] tail\ny=8\n[ ]\nz=7\n[d]\nm=2\n") << 2 << false << QStringList {"a|k=1", "d|m=2"};
        QTest::newRow("key before any header is dropped")
            << QByteArray("[x=1\n[a]\nk=1\n") << 2 << false << QStringList {"a|k=1"};
        QTest::newRow("header without keys") << QByteArray("[a]\n[b]\nm=2\n") << 2 << true << QStringList {"b|m=2"};
        QTest::newRow("no bracket at all") << QByteArray("k=1\nm=2\n") << 2 << false << QStringList();
        QTest::newRow("under three bytes") << QByteArray("[a") << 2 << false << QStringList();
        QTest::newRow("unknown encoding") << QByteArray("[a]\nk=1\n") << 7 << false << QStringList();
        QTest::newRow("local 8-bit") << QByteArray("[a]\nk=1\n[b]\nm=2\n") << 1 << true << ab;
        QTest::newRow("utf-8 text")
            << QByteArray("[a]\npath=/Users/\xC3\xA9t\xC3\xA9\n") << 2 << true << QStringList {QString::fromUtf8("a|path=/Users/\xC3\xA9t\xC3\xA9")};
        QTest::newRow("utf-16 le bom")
            << utf16("[a]\r\nk=1\r\n[b]\r\nm=2\r\n", false, true) << 3 << true << ab;
        QTest::newRow("utf-16 be bom")
            << utf16("[a]\nk=1\n[b]\nm=2\n", true, true) << 3 << true << ab;
        QTest::newRow("utf-16 host order, no bom")
            << utf16("[a]\nk=1\n[b]\nm=2\n", QSysInfo::ByteOrder == QSysInfo::BigEndian, false) << 3 << true << ab;
        QTest::newRow("utf-16 stops at zero unit")
            << utf16(QString("[a]\nk=1\n") + QChar(0) + "[b]\nm=2\n", false, true) << 3 << true << QStringList {"a|k=1"};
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
        ini.Write("old", "stale", 1);
        QCOMPARE(ini.LoadFile(file, encoding), result);
        QCOMPARE(entries(ini), expected);
    }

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
            QVERIFY2(!ini.LoadFileToBuffer(p, data), qPrintable(p));
            QVERIFY(data.isEmpty());
            QVERIFY(ini.ReadAll().isEmpty());
            QVERIFY(t.elapsed() < 2000);
        }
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
        QByteArray bytes = head + QByteArray(size - head.size() - 1, 'x') + "\n";
        QCOMPARE(bytes.size(), size);
        const QString file = path("big.ini");
        QVERIFY(writeFile(file, bytes));

        KIniWrap ini;
        QCOMPARE(ini.LoadFile(file, 2), loads);
        QCOMPARE(ini.Read("a", "k", QString()).size(), loads ? size - head.size() - 1 : 0);
        QByteArray data;
        QCOMPARE(ini.LoadFileToBuffer(file, data), loads);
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
        QTest::newRow("negative") << "-3" << -3 << 77u << -3.0;
        QTest::newRow("int max") << "2147483647" << 2147483647 << 2147483647u << 2147483647.0;
        QTest::newRow("above int") << "2147483648" << -7 << 2147483648u << 2147483648.0;
        QTest::newRow("unsigned max") << "4294967295" << -7 << 4294967295u << 4294967295.0;
        QTest::newRow("above unsigned") << "4294967296" << -7 << 77u << 4294967296.0;
        QTest::newRow("text") << "abc" << -7 << 77u << 0.0;
        QTest::newRow("fraction") << "1.25" << -7 << 77u << 1.25;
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
        QCOMPARE(ini.Read("nosec", "present", 6u), 6u);
        QCOMPARE(ini.Read("sec", "absent", QString("d")), QString("d"));
        QCOMPARE(ini.Read("sec", "absent", 1.5), 1.5);
        QByteArray data("keep");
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
        QTest::newRow("two bytes") << "00ab" << 2 << QByteArray("\x00\xab", 2);
        QTest::newRow("upper case digits") << "FF10" << 2 << QByteArray("\xff\x10", 2);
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
            ini.Write("s", "back", data);
            QCOMPARE(ini.Read("s", "back", QString()), text.toLower());
        }
    }

    void stringToBinaryNeedsRoom()
    {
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
        QVERIFY(!ini.DeleteKey("", "only"));
        QVERIFY(!ini.DeleteKey("sec", ""));
        QVERIFY(ini.DeleteKey("SEC", "ONLY"));
        QVERIFY(ini.DeleteKey("nosuch", "key"));
        QString text;
        ini.ToString(text);
        QCOMPARE(text, QString("[sec]\n"));
    }

    void getLine()
    {
        KIniWrap ini;
        QString line;
        QVERIFY(!ini.GetLine("a=1\nb=2", line));
        QCOMPARE(line, QString("a=1\n"));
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
        QCOMPARE(readFile(file), QByteArray("\xEF\xBB\xBF[alpha]\nkey=Value\n[zeta]\na=x y\nb=2\n"));
        KIniWrap empty;
        QString text("x");
        empty.ToString(text);
        QCOMPARE(text, QString());
    }

    void saveRoundTrip_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bom");
        QTest::newRow("local 8-bit") << 1 << QByteArray();
        QTest::newRow("utf-8") << 2 << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("utf-16") << 3 << (QSysInfo::ByteOrder == QSysInfo::BigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE"));
    }

    void saveRoundTrip()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bom);
        KIniWrap ini;
        ini.Write("screen", "mode", 9);
        ini.Write("common", "lang", QString("de_DE"));
        if (encoding != 1)
            ini.Write("rest", "wallpaper_path", QString::fromUtf8("/Users/\xC3\xA9t\xC3\xA9/\xE7\x94\xBB.png"));
        const QString file = path("round.ini");
        QVERIFY(ini.SaveFile(file, encoding));
        QVERIFY(readFile(file).startsWith(bom));
        KIniWrap back;
        QVERIFY(back.LoadFile(file, encoding));
        QCOMPARE(entries(back), entries(ini));
    }

    void lineBreaksCannotInjectLines()
    {
        KIniWrap ini;
        ini.Write("a", "k", QString("safe"));
        QVERIFY(!ini.Write("a", "k", QString("x\n[b]\ninjected=1")));
        QVERIFY(!ini.Write("a", "k", QString("x\rinjected=1")));
        QVERIFY(!ini.Write("a\n[b]", "k", QString("v")));
        const QString file = path("inject.ini");
        QVERIFY(ini.SaveFile(file, 2));
        KIniWrap back;
        QVERIFY(back.LoadFile(file, 2));
        QCOMPARE(entries(back), QStringList {"a|k=safe"});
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
            QVERIFY(limit.active());
            QVERIFY(!ini.SaveFile(file, 2));
        }
        QCOMPARE(readFile(file), old);
        QCOMPARE(QDir(m_dir.path()).entryList(QStringList {"keep.ini*"}, QDir::Files | QDir::Hidden), QStringList {"keep.ini"});

        QVERIFY(!ini.SaveFile(file, 9));
        QCOMPARE(readFile(file), old);
        QVERIFY(!ini.SaveFile(path("no/such/folder/x.ini"), 2));
    }
};

QTEST_GUILESS_MAIN(TestKIniWrap)
#include "tst_kiniwrap.moc"
