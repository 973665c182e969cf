// The numbers of monitors of one model without an X server: each takes back the number it last
// had on its output, whichever comes first, while that number is free, and one on an output none
// of them was on takes a number of its own; a monitor of a model of its own is numbered by its
// EDID alone, wherever it is, and the output it was last seen on keeps that number for it when a
// second monitor of its model shows up; what is remembered reads back from the file, however many
// other monitors were met, also through a link at its name; a file that cannot be read is kept
// aside and told, and never written over.

#include "sysapi/failurenotice.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/x11displays.h"
#include "sysapi/x11numbers.h"
#include "tests/core/nodacoverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace x11 = sysapi::displays::x11;

namespace {

const QByteArray kTwin = QByteArray::fromHex("10acc4a0000000000000");
const QByteArray kSingle = QByteArray::fromHex("4c2d1070cd0c00000f21");
// The numbers two twins take at a first start, in the order of their outputs.
const quint32 kFirst = x11::displayNumberFor(kTwin, {});
const quint32 kSecond = x11::displayNumberFor(kTwin, {kFirst});
const quint32 kThird = x11::displayNumberFor(kTwin, {kFirst, kSecond});
const quint32 kOwn = x11::displayNumberFor(kSingle, {});

x11::Identity on(const QString& output, const QByteArray& edidId = kTwin, quint32 number = 0, int screen = 0)
{
    return {number, edidId, output, screen};
}

// The EDID of the n-th model met, each a model of its own.
QByteArray model(int n)
{
    QByteArray id = QByteArray::fromHex("5a63");
    for (int shift = 24; shift >= 0; shift -= 8)
        id.append(char(n >> shift));
    return id.append(QByteArray(4, '\0'));
}

// Numbers ids, remembering into remembered; the numbers they took.
QList<quint32> number(QList<x11::Identity> ids, QList<x11::Identity>& remembered)
{
    x11::numberOutputs(ids, remembered);
    QList<quint32> numbers;
    for (const x11::Identity& id : std::as_const(ids))
        numbers.append(id.number);
    return numbers;
}

// What a quit and a start keep: the file.
QList<x11::Identity> restart(const QString& path, QList<x11::Identity>& remembered)
{
    QString why;
    if (!x11::writeNumbers(path, remembered, &why))
        qWarning("numbers not written: %s", qPrintable(why));
    return x11::readNumbers(path);
}

// What is at path itself: "file", "link", "pipe", "folder", "other" or "none".
QString kindOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("pipe");
    return S_ISDIR(st.st_mode) ? QStringLiteral("folder") : QStringLiteral("other");
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The file as a program that wrote it with Qt's JSON document would have.
QByteArray documentOf(const QList<x11::Identity>& entries, QJsonDocument::JsonFormat format)
{
    QJsonArray list;
    for (const x11::Identity& id : entries)
        list.append(QJsonObject{{"number", double(id.number)},
                                {"edid", QString::fromLatin1(id.edidId.toHex())},
                                {"output", id.output},
                                {"screen", id.screen}});
    return QJsonDocument(QJsonObject{{"numbers", list}}).toJson(format);
}

// Two monitors of one model, A (the first met) and B, as the program meets them through changes
// of the outputs.
class TwoOfAModel {
public:
    explicit TwoOfAModel(QString path) : m_path(std::move(path)) {}

    // "A@DP-2 B@DP-3": who is on which connector now, listed as the outputs are, by connector;
    // an output that showed the model at the change before keeps its number, as a connector's
    // monitor that stays does. "restart": the next change is a start, from the file. Each monitor
    // of the change is told by whose number it shows: "A" or "B" (what it showed first), or
    // "new" (a number neither showed before).
    QString change(const QString& step)
    {
        if (step == QLatin1String("restart")) {
            m_remembered = restart(m_path, m_remembered);
            m_onConnector.clear();
            return {};
        }
        QList<QPair<QString, QChar>> seen;   // connector, monitor
        for (const QString& item : step.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            seen.append({item.mid(2), item.at(0)});
        std::sort(seen.begin(), seen.end());
        QList<x11::Identity> ids;
        for (const auto& connectorAndMonitor : std::as_const(seen))
            ids.append(on(connectorAndMonitor.first, kTwin, m_onConnector.value(connectorAndMonitor.first)));
        const QList<quint32> numbers = number(ids, m_remembered);
        m_onConnector.clear();
        QHash<QChar, QString> shows;
        for (qsizetype i = 0; i < seen.size(); ++i) {
            m_onConnector.insert(seen[i].first, numbers[i]);
            const auto first = m_firstShownBy.constFind(numbers[i]);
            shows.insert(seen[i].second, first == m_firstShownBy.cend() ? QStringLiteral("new") : QString(*first));
        }
        for (qsizetype i = 0; i < seen.size(); ++i)
            m_firstShownBy.insert(numbers[i], m_firstShownBy.value(numbers[i], seen[i].second));
        QStringList told;
        for (const QString& item : step.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            told.append(item.at(0) + QStringLiteral(":") + shows.value(item.at(0)));
        return told.join(QLatin1Char(' '));
    }

private:
    QString m_path;
    QList<x11::Identity> m_remembered;
    QHash<QString, quint32> m_onConnector;
    QHash<quint32, QChar> m_firstShownBy;
};

} // namespace

class TestX11Numbers : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { sysapi::testing::clock::useRealTime(); }

    void eachTwinTakesBackItsOwn_data()
    {
        QTest::addColumn<QList<x11::Identity>>("remembered");
        QTest::addColumn<QList<x11::Identity>>("outputs");   // a number set: the monitor stays
        QTest::addColumn<QList<quint32>>("numbers");
        QTest::addColumn<QList<x11::Identity>>("rememberedAfter");

        const QList<x11::Identity> both{on("DP-2", kTwin, kFirst), on("DP-3", kTwin, kSecond)};
        QTest::newRow("both at a first start") << QList<x11::Identity>() << QList{on("DP-2"), on("DP-3")}
                                               << QList{kFirst, kSecond} << both;
        QTest::newRow("the second one back first") << both << QList{on("DP-3")} << QList{kSecond}
                                                   << QList{on("DP-3", kTwin, kSecond), on("DP-2", kTwin, kFirst)};
        QTest::newRow("then the first one") << both << QList{on("DP-3", kTwin, kSecond), on("DP-2")}
                                            << QList{kSecond, kFirst}
                                            << QList{on("DP-3", kTwin, kSecond), on("DP-2", kTwin, kFirst)};
        QTest::newRow("its number taken meanwhile") << both << QList{on("DP-4", kTwin, kSecond), on("DP-3")}
                                                    << QList{kSecond, kThird}
                                                    << QList{on("DP-4", kTwin, kSecond), on("DP-3", kTwin, kThird),
                                                             on("DP-2", kTwin, kFirst)};
        QTest::newRow("one on an output neither was on")
            << both << QList{on("DP-4")} << QList{kThird}
            << QList{on("DP-4", kTwin, kThird), on("DP-2", kTwin, kFirst), on("DP-3", kTwin, kSecond)};
        QTest::newRow("then both back beside it")
            << QList{on("DP-4", kTwin, kThird), on("DP-2", kTwin, kFirst), on("DP-3", kTwin, kSecond)}
            << QList{on("DP-2"), on("DP-3"), on("DP-4", kTwin, kThird)} << QList{kFirst, kSecond, kThird}
            << QList{on("DP-2", kTwin, kFirst), on("DP-3", kTwin, kSecond), on("DP-4", kTwin, kThird)};
        QTest::newRow("its twin forgotten") << QList{on("DP-3", kTwin, kSecond)} << QList{on("DP-3")}
                                            << QList{kSecond} << QList{on("DP-3", kTwin, kSecond)};
        QTest::newRow("twins on two X screens") << QList<x11::Identity>()
                                                << QList{on("DP-1", kTwin, 0, 0), on("DP-1", kTwin, 0, 1)}
                                                << QList{kFirst, kSecond}
                                                << QList{on("DP-1", kTwin, kFirst, 0), on("DP-1", kTwin, kSecond, 1)};

        // The first of a model: its EDID's number, and where it is.
        const QList<x11::Identity> alone{on("DP-3", kTwin, kFirst)};
        QTest::newRow("alone at a first start") << QList<x11::Identity>() << QList{on("DP-3")} << QList{kFirst} << alone;
        QTest::newRow("a second one at a start, on an earlier output")
            << alone << QList{on("DP-2"), on("DP-3")} << QList{kSecond, kFirst}
            << QList{on("DP-2", kTwin, kSecond), on("DP-3", kTwin, kFirst)};
        QTest::newRow("a second one at a start, on a later output")
            << QList{on("DP-2", kTwin, kFirst)} << QList{on("DP-2"), on("DP-3")} << QList{kFirst, kSecond}
            << QList{on("DP-2", kTwin, kFirst), on("DP-3", kTwin, kSecond)};
        QTest::newRow("a second one while the first stays")
            << alone << QList{on("DP-2"), on("DP-3", kTwin, kFirst)} << QList{kSecond, kFirst}
            << QList{on("DP-2", kTwin, kSecond), on("DP-3", kTwin, kFirst)};
        QTest::newRow("on another output, never beside another")
            << alone << QList{on("DP-5")} << QList{kFirst} << QList{on("DP-5", kTwin, kFirst)};
        QTest::newRow("a model of its own") << QList<x11::Identity>() << QList{on("DP-1", kSingle)}
                                            << QList{kOwn} << QList{on("DP-1", kSingle, kOwn)};
        QTest::newRow("a model of its own and another that stays")
            << QList{on("DP-1", kSingle, kOwn)} << QList{on("DP-2", kTwin, kFirst), on("DP-1", kSingle)}
            << QList{kFirst, kOwn} << QList{on("DP-2", kTwin, kFirst), on("DP-1", kSingle, kOwn)};
        QTest::newRow("its EDID's number held by another") << QList<x11::Identity>()
                                                           << QList{on("DP-1", kTwin, kOwn), on("DP-2", kSingle)}
                                                           << QList{kOwn, x11::displayNumberFor(kSingle, {kOwn})}
                                                           << QList<x11::Identity>();
        QTest::newRow("no EDID") << QList<x11::Identity>() << QList{on("HDMI-1", QByteArray())}
                                 << QList{x11::displayNumberFor("HDMI-1", {})} << QList<x11::Identity>();
    }
    void eachTwinTakesBackItsOwn()
    {
        QFETCH(QList<x11::Identity>, remembered);
        QFETCH(QList<x11::Identity>, outputs);
        QFETCH(QList<quint32>, numbers);
        QFETCH(QList<x11::Identity>, rememberedAfter);
        const QList<x11::Identity> before = remembered;
        const bool changed = x11::numberOutputs(outputs, remembered);
        QList<quint32> got;
        for (const x11::Identity& id : std::as_const(outputs))
            got.append(id.number);
        QCOMPARE(got, numbers);
        QCOMPARE(remembered, rememberedAfter);
        QCOMPARE(changed, rememberedAfter != before);
    }

    // A, the first monitor of a model, then B, a second one of that model, through changes of the
    // connectors while the program runs or across a restart: whose settings each then shows.
    void whoseSettingsEachOfAModelShows_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("last");

        QTest::newRow("A moved, seen alone, then B where A was")
            << QStringList{"A@DP-2", "A@DP-3", "A@DP-3 B@DP-2"} << "A:A B:new";
        QTest::newRow("A moved, seen alone, then B where A was, after a restart")
            << QStringList{"A@DP-2", "", "A@DP-3", "restart", "A@DP-3 B@DP-2"} << "A:A B:new";
        QTest::newRow("A moved, seen alone, then B on another new connector")
            << QStringList{"A@DP-2", "A@DP-3", "A@DP-3 B@DP-4"} << "A:A B:new";
        QTest::newRow("A stays, B added on a later connector")
            << QStringList{"A@DP-2", "A@DP-2 B@DP-3"} << "A:A B:new";
        QTest::newRow("A stays, B added on an earlier connector at a start")
            << QStringList{"A@DP-3", "restart", "B@DP-2 A@DP-3"} << "B:new A:A";
        QTest::newRow("A moved and B on another new connector at once")
            << QStringList{"A@DP-2", "A@DP-3 B@DP-4"} << "A:new B:new";
        QTest::newRow("both on new connectors at a start (rewired while off)")
            << QStringList{"A@DP-2", "restart", "A@DP-3 B@DP-4"} << "A:new B:new";
        QTest::newRow("A moved and B where A was, at once")
            << QStringList{"A@DP-2", "B@DP-2 A@DP-3"} << "B:A A:new";
        QTest::newRow("A moved and B where A was, at a start")
            << QStringList{"A@DP-2", "restart", "B@DP-2 A@DP-3"} << "B:A A:new";
        QTest::newRow("B alone where A was") << QStringList{"A@DP-2", "", "B@DP-2"} << "B:A";
        QTest::newRow("B alone elsewhere") << QStringList{"A@DP-2", "restart", "B@DP-5"} << "B:A";
        QTest::newRow("both back, each on its own connector")
            << QStringList{"A@DP-2 B@DP-3", "", "B@DP-3", "A@DP-2 B@DP-3"} << "A:A B:B";
        QTest::newRow("both back on each other's connectors")
            << QStringList{"A@DP-2 B@DP-3", "restart", "B@DP-2 A@DP-3"} << "B:A A:B";
        QTest::newRow("one back on a connector neither was on")
            << QStringList{"A@DP-2 B@DP-3", "", "A@DP-4"} << "A:new";
        QTest::newRow("A moves to a new connector while B stays")
            << QStringList{"A@DP-2 B@DP-3", "B@DP-3", "A@DP-4 B@DP-3"} << "A:new B:B";
        QTest::newRow("A back where it was while B stays, after a new connector")
            << QStringList{"A@DP-2 B@DP-3", "B@DP-3", "A@DP-4 B@DP-3", "B@DP-3", "A@DP-2 B@DP-3"} << "A:A B:B";
    }
    void whoseSettingsEachOfAModelShows()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, last);
        QTemporaryDir dir;
        TwoOfAModel monitors(dir.filePath(QStringLiteral("display-numbers.json")));
        QString told;
        for (const QString& step : std::as_const(changes))
            told = monitors.change(step);
        QCOMPARE(told, last);
    }

    // Twins with settings of their own, unplugged, then many other models plugged in and out one
    // after another, then the twins back, the second one first: each takes back its own number.
    // So does the first monitor of a model, when a second of its model first shows up, as far
    // as the file holds the other models; past that, the twins still do.
    void twinsOutliveManyOtherModels_data()
    {
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("restartEvery");   // 0: no restart before the twins come back
        QTest::addColumn<bool>("firstOfAModelKept");

        QTest::newRow("63 others") << 63 << 0 << true;
        QTest::newRow("70 others, a restart after each tenth") << 70 << 10 << true;
        QTest::newRow("600 others, a restart after each hundredth") << 600 << 100 << true;
        QTest::newRow("2,000 others, a restart after each 250th") << 2000 << 250 << true;
        QTest::newRow("more than the file holds") << 4000 << 250 << false;
    }
    void twinsOutliveManyOtherModels()
    {
        QFETCH(int, others);
        QFETCH(int, restartEvery);
        QFETCH(bool, firstOfAModelKept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("display-numbers.json"));
        QList<x11::Identity> remembered;
        QCOMPARE(number({on("DUMMY2"), on("DUMMY3")}, remembered), (QList{kFirst, kSecond}));
        QCOMPARE(number({on("DUMMY4", kSingle)}, remembered), QList{kOwn});
        for (int n = 1; n <= others; ++n) {
            const QByteArray other = model(n);
            QCOMPARE(number({on("DUMMY1", other)}, remembered), QList{x11::displayNumberFor(other, {})});
            if (restartEvery != 0 && n % restartEvery == 0)
                remembered = restart(path, remembered);
        }
        if (restartEvery != 0)
            remembered = restart(path, remembered);

        QList<x11::Identity> twins = remembered;
        QCOMPARE(number({on("DUMMY3")}, twins), QList{kSecond});
        QCOMPARE(number({on("DUMMY2"), on("DUMMY3", kTwin, kSecond)}, twins), (QList{kFirst, kSecond}));
        QList<x11::Identity> atAStart = remembered;
        QCOMPARE(number({on("DUMMY2"), on("DUMMY3")}, atAStart), (QList{kFirst, kSecond}));

        // Its second one at a start, on an earlier output.
        QList<x11::Identity> single = remembered;
        const QList<quint32> numbers = number({on("DUMMY1", kSingle), on("DUMMY4", kSingle)}, single);
        QCOMPARE(numbers.last() == kOwn, firstOfAModelKept);
    }

    // A file of ours within the bound, one more monitor, and the file written again: it stays
    // within the bound and reads back whole; what does not fit is the oldest of the models of
    // their own, never the twins.
    void aFileWrittenIsReadBackWhole_data()
    {
        QTest::addColumn<bool>("indented");
        QTest::addColumn<int>("outputLength");
        QTest::addColumn<qint64>("room");   // bytes the planted file leaves under the bound

        QTest::newRow("indented, at the bound") << true << 5 << qint64(0);
        QTest::newRow("compact, at the bound") << false << 5 << qint64(0);
        QTest::newRow("compact, room for one") << false << 5 << qint64(120);
        QTest::newRow("long connector names") << false << 240 << qint64(0);
        QTest::newRow("a few") << true << 5 << x11::kMaxNumbersFileBytes - 2000;
    }
    void aFileWrittenIsReadBackWhole()
    {
        QFETCH(bool, indented);
        const auto format = indented ? QJsonDocument::Indented : QJsonDocument::Compact;
        QFETCH(int, outputLength);
        QFETCH(qint64, room);
        // Models of their own, the most recent first, then twins met long ago.
        QList<x11::Identity> all;
        for (int n = 0; n < x11::kMaxNumbersFileBytes / 40; ++n) {
            const QString output = QStringLiteral("DP-%1").arg(n).leftJustified(outputLength, QLatin1Char('x'));
            all.append(on(output, model(n), x11::displayNumberFor(model(n), {})));
        }
        const QList<x11::Identity> twins{on("DP-2", kTwin, kFirst), on("DP-3", kTwin, kSecond)};
        const auto planted = [&](qsizetype count) { return all.first(count) + twins; };
        // The most entries that leave room.
        qsizetype low = 0;
        qsizetype high = all.size();
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (documentOf(planted(mid), format).size() <= x11::kMaxNumbersFileBytes - room)
                low = mid;
            else
                high = mid - 1;
        }
        QVERIFY(low < all.size());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("display-numbers.json"));
        QVERIFY(writeFile(path, documentOf(planted(low), format)));
        QString why;
        QList<x11::Identity> remembered = x11::readNumbers(path, &why);
        QCOMPARE(remembered, planted(low));
        QCOMPARE(why, QString());

        const x11::Identity next = on(QStringLiteral("HDMI-1").leftJustified(outputLength, QLatin1Char('x')), kSingle);
        QCOMPARE(number({next}, remembered), QList{kOwn});
        QVERIFY2(x11::writeNumbers(path, remembered, &why), qPrintable(why));
        QVERIFY(QFileInfo(path).size() <= x11::kMaxNumbersFileBytes);
        QCOMPARE(x11::readNumbers(path, &why), remembered);
        QCOMPARE(why, QString());
        QCOMPARE(remembered.first(), on(next.output, kSingle, kOwn));
        QCOMPARE(remembered.sliced(remembered.size() - twins.size()), twins);
        // The oldest models of their own went, as few as the bound asks.
        const qsizetype kept = remembered.size() - 1 - twins.size();
        QCOMPARE(remembered.mid(1, kept), all.first(kept));
        if (kept < low) {
            QList<x11::Identity> oneMore = remembered;
            oneMore.insert(1 + kept, all[kept]);
            QVERIFY(x11::writeNumbers(path, oneMore));
            QCOMPARE(oneMore, remembered);
        }
    }

    // What is remembered reads back; forgetting everything removes the file; only sound entries
    // of a file of ours are read, and what is not is said.
    void rememberedNumbersReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data/display-numbers.json"));
        // A connector's name with what JSON escapes, and a letter past ASCII.
        const x11::Identity odd = on("o\"\\\u00e9\n", kSingle, kOwn, 1);
        QList<x11::Identity> remembered{on("DP-3", kTwin, kSecond), on("DP-2", kTwin, kFirst), odd};
        const QList<x11::Identity> written = remembered;
        QString why;
        QVERIFY2(x11::writeNumbers(path, remembered, &why), qPrintable(why));
        QCOMPARE(remembered, written);
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QCOMPARE(x11::readNumbers(path, &why), remembered);
        QCOMPARE(why, QString());

        remembered.clear();
        QVERIFY(x11::writeNumbers(path, remembered));
        QVERIFY(!QFile::exists(path));

        QVERIFY(writeFile(path, R"({"numbers":[{"number":0,"edid":"10ac","output":"DP-1"},)"
                                R"({"number":5,"edid":"","output":"DP-2"},)"
                                R"({"number":7,"edid":"10ac","output":"DP-3","screen":0}]})"));
        QCOMPARE(x11::readNumbers(path, &why), QList{on("DP-3", QByteArray::fromHex("10ac"), 7)});
        QCOMPARE(why, QStringLiteral("2 of its 3 entries are not sound"));
    }

    // The bound, 256 KiB, to the byte: a file of exactly that size is read and written whole;
    // one byte more is not read, and a write leaves out the oldest entry.
    void theBoundHoldsToTheByte_data()
    {
        QTest::addColumn<bool>("written");   // by a write, else as another program wrote it
        QTest::addColumn<int>("over");       // bytes past the bound

        QTest::newRow("read at the bound") << false << 0;
        QTest::newRow("read one byte over") << false << 1;
        QTest::newRow("written at the bound") << true << 0;
        QTest::newRow("written one byte over") << true << 1;
    }
    void theBoundHoldsToTheByte()
    {
        QFETCH(bool, written);
        QFETCH(int, over);
        constexpr qint64 kBound = 256 * 1024;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("display-numbers.json"));
        // Models of their own, more than the file holds, cut by a write to as many as fit.
        QList<x11::Identity> fitting;
        for (int n = 0; n < kBound / 40; ++n)
            fitting.append(on(QStringLiteral("DP-%1").arg(n), model(n), x11::displayNumberFor(model(n), {})));
        QVERIFY(x11::writeNumbers(path, fitting));
        QVERIFY(fitting.size() < kBound / 40);
        QString why;
        if (!written) {
            // With spaces after it, up to the size asked.
            QByteArray planted = documentOf(fitting, QJsonDocument::Compact);
            QVERIFY(planted.size() <= kBound);
            planted.append(QByteArray(kBound + over - planted.size(), ' '));
            QVERIFY(writeFile(path, planted));
            QCOMPARE(x11::readNumbers(path, &why), over == 0 ? fitting : QList<x11::Identity>());
            QCOMPARE(why, over == 0 ? QString() : QStringLiteral("it is larger than 256 KiB"));
            return;
        }
        // The newest entry's connector made longer, so the entries fill the file to the bound or
        // past it.
        QList<x11::Identity> full = fitting;
        full[0].output += QString(kBound - QFileInfo(path).size() + over, QLatin1Char('x'));
        QList<x11::Identity> remembered = full;
        QVERIFY2(x11::writeNumbers(path, remembered, &why), qPrintable(why));
        QCOMPARE(remembered, over == 0 ? full : full.first(full.size() - 1));
        QVERIFY(QFileInfo(path).size() <= kBound);
        QCOMPARE(QFileInfo(path).size() == kBound, over == 0);
        QCOMPARE(x11::readNumbers(path, &why), remembered);
        QCOMPARE(why, QString());
    }

    // What a start finds at the file's name. A file not read whole is kept aside, never replaced
    // unseen, and told, naming the file, what is wrong and where it is kept; what of it is sound
    // is taken. A link there is followed, as the settings file's is; one that leads to what is not
    // read whole moves aside as a link, and what it leads to stays as it is. A pipe is told and
    // never waited on. No file, a sound one, or a link to either says nothing and stays.
    void whatAStartFindsAtTheName_data()
    {
        QTest::addColumn<QString>("kind");       // what is at the name
        QTest::addColumn<QByteArray>("bytes");   // in the file there, or at the link's end
        QTest::addColumn<QString>("why");        // empty: nothing to tell
        QTest::addColumn<int>("read");

        const QByteArray sound = R"({"numbers":[{"number":7,"edid":"10ac","output":"DP-3","screen":0}]})";
        QTest::newRow("garbage") << "file" << QByteArray("\x01\x02garbage") << "it is not JSON (.*)" << 0;
        QTest::newRow("empty") << "file" << QByteArray() << "it is empty" << 0;
        QTest::newRow("cut short") << "file" << sound.left(40) << "it is not JSON (.*)" << 0;
        // Where the parser says it stopped is a byte of the file: the last one, not one past it.
        QTest::newRow("cut short in a string") << "file" << sound.left(50)
                                               << "it is not JSON \\(unterminated string at byte 50\\)" << 0;
        QTest::newRow("another shape") << "file" << QByteArray(R"({"numbers":{"number":7}})")
                                       << "it holds no list of monitor numbers" << 0;
        QTest::newRow("a list alone") << "file" << QByteArray(R"([{"number":7,"edid":"10ac","output":"DP-3"}])")
                                      << "it holds no list of monitor numbers" << 0;
        QTest::newRow("an entry not sound")
            << "file" << QByteArray(R"({"numbers":[{"number":7,"edid":"10ac","output":"DP-3"},{"number":"7"}]})")
            << "1 of its 2 entries is not sound" << 1;
        QTest::newRow("past the bound") << "file" << sound + QByteArray(x11::kMaxNumbersFileBytes, ' ')
                                        << "it is larger than 256 KiB" << 0;
        QTest::newRow("sound") << "file" << sound << QString() << 1;
        QTest::newRow("none") << "none" << QByteArray() << QString() << 0;
        QTest::newRow("a link to a sound file") << "link" << sound << QString() << 1;
        QTest::newRow("a link to garbage") << "link" << QByteArray("garbage") << "it is not JSON (.*)" << 0;
        QTest::newRow("a link to nothing") << "dangling link" << QByteArray() << QString() << 0;
        QTest::newRow("a pipe") << "pipe" << QByteArray() << "it is a named pipe" << 0;
        QTest::newRow("a link to a pipe") << "link to a pipe" << QByteArray() << "it is a named pipe" << 0;
        QTest::newRow("a folder") << "folder" << QByteArray() << "it is a folder" << 0;
    }
    void whatAStartFindsAtTheName()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QFETCH(int, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("display-numbers.json"));
        const QString target = dir.filePath(QStringLiteral("dotfiles.json"));
        const bool linked = kind.contains(QLatin1String("link"));
        const QString made = linked ? target : path;
        if (kind == "file" || kind == "link")
            QVERIFY(writeFile(made, bytes));
        else if (kind.endsWith(QLatin1String("pipe")))
            QCOMPARE(::mkfifo(QFile::encodeName(made).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        if (linked)
            QVERIFY(QFile::link(target, path));
        const QString before = kindOf(path);
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        const QString aside = path + QStringLiteral(".unreadable-20260102T030405Z");
        if (!why.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^The numbers of monitors could not be read from %1: %2; "
                                                                   "it is kept as %3, and two monitors of one model may "
                                                                   "take each other's settings$")
                                                        .arg(QRegularExpression::escape(path), why,
                                                             QRegularExpression::escape(aside))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        sysapi::FailureNotice notice;
        QList<x11::Identity> numbers;
        // On another thread: a load that waits for a pipe's writer is let go by the test.
        auto loaded = std::async(std::launch::async, [&] { return x11::loadNumbers(path, numbers, notice); });
        if (loaded.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            loaded.wait();
            if (writer >= 0)
                ::close(writer);
            QFAIL("the start waited for a writer");
        }
        QCOMPARE(loaded.get(), !why.isEmpty());
        QCOMPARE(numbers.size(), read);
        QCOMPARE(kindOf(aside), why.isEmpty() ? QStringLiteral("none") : before);
        QCOMPARE(kindOf(path), why.isEmpty() ? before : QStringLiteral("none"));
        if (!why.isEmpty() && (kind == "file" || kind == "link"))
            QCOMPARE(readFile(aside), bytes);
        if (kind == "link")
            QCOMPARE(readFile(target), bytes);
        QCOMPARE(kindOf(target), kind == "link" ? QStringLiteral("file")
                                 : kind == "link to a pipe" ? QStringLiteral("pipe") : QStringLiteral("none"));
        // The next start finds the file in its place, not the same failure.
        QCOMPARE(x11::loadNumbers(path, numbers, notice), false);
    }

    // A link at the name, to a file kept with the user's dotfiles: written through, and when
    // nothing is left to remember, the file at its end goes and the link stays, to be written
    // through again.
    void aLinkAtTheNameIsWrittenThrough()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("dotfiles"))));
        const QString path = dir.filePath(QStringLiteral("display-numbers.json"));
        const QString target = dir.filePath(QStringLiteral("dotfiles/numbers.json"));
        QVERIFY(writeFile(target, documentOf({on("DP-2", kTwin, kFirst)}, QJsonDocument::Indented)));
        QVERIFY(QFile::link(QStringLiteral("dotfiles/numbers.json"), path));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        sysapi::FailureNotice notice;
        QList<x11::Identity> remembered;
        QVERIFY(!x11::loadNumbers(path, remembered, notice));
        QCOMPARE(remembered, QList{on("DP-2", kTwin, kFirst)});

        QCOMPARE(number({on("DP-2"), on("DP-3")}, remembered), (QList{kFirst, kSecond}));
        QString why;
        QVERIFY2(x11::writeNumbers(path, remembered, &why), qPrintable(why));
        QCOMPARE(kindOf(path), QStringLiteral("link"));
        QCOMPARE(x11::readNumbers(target), remembered);

        QList<x11::Identity> none;
        QVERIFY(x11::writeNumbers(path, none));
        QCOMPARE(kindOf(path), QStringLiteral("link"));
        QCOMPARE(kindOf(target), QStringLiteral("none"));
        QVERIFY(!x11::loadNumbers(path, remembered, notice));
        QCOMPARE(remembered, QList<x11::Identity>());

        remembered = {on("DP-3", kTwin, kSecond)};
        QVERIFY(x11::writeNumbers(path, remembered));
        QCOMPARE(kindOf(path), QStringLiteral("link"));
        QCOMPARE(x11::readNumbers(target), remembered);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 (QStringList{"display-numbers.json", "dotfiles"}));
    }

    // A link at the name into a folder that is not there (a dotfile manager's, its folder not
    // made yet): the write goes through it, the folders it needs are made for the owner only,
    // and that is told; the link stays, and the next write tells nothing.
    void aLinkIntoAMissingFolderIsWrittenThrough()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("display-numbers.json"));
        const QString target = dir.filePath(QStringLiteral("dotfiles/soflumina/numbers/numbers.json"));
        QVERIFY(QFile::link(QStringLiteral("dotfiles/soflumina/numbers/numbers.json"), path));
        sysapi::FailureNotice notice;
        QList<x11::Identity> remembered;
        QVERIFY(!x11::loadNumbers(path, remembered, notice));
        QCOMPARE(number({on("DP-2", kTwin), on("DP-3", kTwin)}, remembered), (QList{kFirst, kSecond}));

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The numbers of monitors file %1 is a link to %2, whose folder "
                                                               "was missing: the folders %3, %3/soflumina and "
                                                               "%3/soflumina/numbers are made, readable by you only, and "
                                                               "the numbers are written there$")
                                                    .arg(QRegularExpression::escape(path), QRegularExpression::escape(target),
                                                         QRegularExpression::escape(dir.filePath("dotfiles")))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QString why;
        QVERIFY2(x11::writeNumbers(path, remembered, &why), qPrintable(why));
        QCOMPARE(kindOf(path), QStringLiteral("link"));
        QCOMPARE(x11::readNumbers(path), remembered);
        for (const char* folder : {"dotfiles", "dotfiles/soflumina", "dotfiles/soflumina/numbers"}) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(dir.filePath(folder)).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0700));
        }
        QVERIFY2(x11::writeNumbers(path, remembered, &why), qPrintable(why));
    }

    // A file not read whole at the name when the numbers are written (one another program put
    // there since the start, or one the start could not keep aside) is never written over or
    // removed: it is kept aside first, and told, or nothing is written and the write says why,
    // as the settings are not saved over a file that could not be read.
    void aWriteNeverReplacesAFileNotReadWhole_data()
    {
        QTest::addColumn<int>("nameLength");   // 235: room for a write's temporary name, none for one kept aside
        QTest::addColumn<bool>("forgetting");  // nothing left to write: the file would be removed
        QTest::addColumn<bool>("keptAside");

        QTest::newRow("kept aside, then written") << 20 << false << true;
        QTest::newRow("kept aside, then removed") << 20 << true << true;
        QTest::newRow("not kept aside: nothing written") << 235 << false << false;
        QTest::newRow("not kept aside: nothing removed") << 235 << true << false;
    }
    void aWriteNeverReplacesAFileNotReadWhole()
    {
        QFETCH(int, nameLength);
        QFETCH(bool, forgetting);
        QFETCH(bool, keptAside);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString(nameLength, QLatin1Char('n')));
        const QByteArray unsound = R"({"numbers":[{"number":7,"edid":"10ac","output":"DP-3"},{"number":0}]})";
        QVERIFY(writeFile(path, unsound));
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        const QString aside = path + QStringLiteral(".unreadable-20260102T030405Z");
        if (keptAside)
            QTest::ignoreMessage(QtWarningMsg,
                                 QStringLiteral("The numbers of monitors could not be read from %1: 1 of its 2 entries is "
                                                "not sound; it is kept as %2, and two monitors of one model may take "
                                                "each other's settings")
                                     .arg(path, aside)
                                     .toUtf8()
                                     .constData());
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QList<x11::Identity> remembered;
        if (!forgetting)
            remembered = {on("DP-2", kTwin, kFirst)};
        QString why;
        QCOMPARE(x11::writeNumbers(path, remembered, &why), keptAside);
        if (keptAside) {
            QCOMPARE(readFile(aside), unsound);
            QCOMPARE(kindOf(path), forgetting ? QStringLiteral("none") : QStringLiteral("file"));
            QCOMPARE(x11::readNumbers(path), remembered);
        } else {
            QCOMPARE(why, QStringLiteral("it could not be read (1 of its 2 entries is not sound) and could not be "
                                         "kept aside (%1)")
                              .arg(qt_error_string(ENAMETOOLONG)));
            QCOMPARE(readFile(path), unsound);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
        }
    }

    // A file that refuses the user's writes. One they made read-only stays as it is, also when
    // nothing is left to remember, and the write says so with what to do, as the settings file's
    // does; one of another user's (left by a run as root), readable, is replaced by one of the
    // user's own, readable by them only.
    void aFileThatRefusesWrites_data()
    {
        QTest::addColumn<bool>("anotherUsers");
        QTest::addColumn<bool>("forgetting");
        QTest::newRow("the user's, made read-only") << false << false;
        QTest::newRow("the user's, made read-only, nothing left to remember") << false << true;
        QTest::newRow("another user's") << true << false;
    }
    void aFileThatRefusesWrites()
    {
        QFETCH(bool, anotherUsers);
        QFETCH(bool, forgetting);
        if (anotherUsers && ::geteuid() != 0)
            QSKIP("only root makes a file of another user's here: this row needs the tests run as root");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("display-numbers.json"));
        const QByteArray before = documentOf({on("DP-2", kTwin, kFirst)}, QJsonDocument::Compact);
        QVERIFY(writeFile(path, before));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), anotherUsers ? 0644 : 0444), 0);
        if (anotherUsers)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QList<x11::Identity> remembered;
        if (!forgetting)
            remembered = {on("DP-3", kTwin, kSecond)};
        QString why;
        bool written = false;
        {
            NoDacOverride permissionsCount;
            written = x11::writeNumbers(path, remembered, &why);
        }
        QCOMPARE(written, anotherUsers);
        if (anotherUsers) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(st.st_uid, ::geteuid());
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            QCOMPARE(x11::readNumbers(path), remembered);
        } else {
            QCOMPARE(why, QStringLiteral("it is read-only; the file there is unchanged; to have them saved, make it "
                                         "writable (chmod u+w %1)")
                              .arg(path));
            QCOMPARE(readFile(path), before);
        }
    }

    // A file that can be neither read nor kept aside is told once while that lasts; a sound file
    // ends it, and the next failure is told again.
    void anUnreadableFileNotKeptAsideIsToldOnce()
    {
        QTemporaryDir dir;
        // A name that leaves no room for the one kept aside.
        const QString path = dir.filePath(QString(250, QLatin1Char('n')));
        QVERIFY(writeFile(path, "garbage"));
        const QRegularExpression told(QStringLiteral(
            "^The numbers of monitors could not be read from .*: it is not JSON \\(.*\\); keeping it aside failed too "
            "\\(.+\\), so no numbers are saved over it, and two monitors of one model may take each other's "
            "settings$"));
        QTest::ignoreMessage(QtWarningMsg, told);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        sysapi::FailureNotice notice;
        QList<x11::Identity> numbers;
        QVERIFY(x11::loadNumbers(path, numbers, notice));
        QVERIFY(x11::loadNumbers(path, numbers, notice));
        QCOMPARE(readFile(path), QByteArray("garbage"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});

        QVERIFY(writeFile(path, documentOf({on("DP-2", kTwin, kFirst)}, QJsonDocument::Compact)));
        QVERIFY(!x11::loadNumbers(path, numbers, notice));
        QCOMPARE(numbers, QList{on("DP-2", kTwin, kFirst)});
        QVERIFY(writeFile(path, "garbage"));
        QTest::ignoreMessage(QtWarningMsg, told);
        QVERIFY(x11::loadNumbers(path, numbers, notice));
    }
};

QTEST_GUILESS_MAIN(TestX11Numbers)
#include "tst_x11numbers.moc"
