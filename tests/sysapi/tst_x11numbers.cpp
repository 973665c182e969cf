// The numbers of monitors of one model without an X server: each takes back the number it last
// had on its output, whichever comes first, while that number is free, and one on an output none
// of them was on takes a number of its own; a monitor of a model of its own is numbered by its
// EDID alone, wherever it is, and the output it was last seen on keeps that number for it when a
// second monitor of its model shows up; what is remembered reads back from the file.

#include "sysapi/x11displays.h"
#include "sysapi/x11numbers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

class TestX11Numbers : public QObject {
    Q_OBJECT
private slots:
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

        // Bounded: the oldest output is forgotten.
        QList<x11::Identity> full;
        for (int n = 0; n < x11::kMaxRememberedNumbers; ++n)
            full.append(on(QStringLiteral("DP-%1").arg(n), kTwin, quint32(n + 1)));
        QList<x11::Identity> fullAfter = full.first(x11::kMaxRememberedNumbers - 1);
        fullAfter.prepend(on("DP-1", kSingle, kOwn));
        QTest::newRow("the file full") << full << QList{on("DP-1", kSingle)} << QList{kOwn} << fullAfter;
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

    // What is remembered reads back; forgetting everything removes the file; only sound entries
    // of a file of ours are read.
    void rememberedNumbersReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data/display-numbers.json"));
        const QList<x11::Identity> remembered{on("DP-3", kTwin, kSecond), on("DP-2", kTwin, kFirst)};
        QString why;
        QVERIFY2(x11::writeNumbers(path, remembered, &why), qPrintable(why));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QCOMPARE(x11::readNumbers(path), remembered);

        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"numbers":[{"number":0,"edid":"10ac","output":"DP-1"},{"number":5,"edid":"","output":"DP-2"},)"
                R"({"number":7,"edid":"10ac","output":"DP-3","screen":0}]})");
        f.close();
        QCOMPARE(x11::readNumbers(path), QList{on("DP-3", QByteArray::fromHex("10ac"), 7)});

        QVERIFY(x11::writeNumbers(path, {}));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestX11Numbers)
#include "tst_x11numbers.moc"
