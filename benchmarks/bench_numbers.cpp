// The file of monitor numbers at its sizes: read as a start reads it, numbered against as a change
// of the outputs does, and written as that change then writes it: over the file written before,
// which it first reads to be sure it replaces nothing unread, then with its sync. Arg: the
// monitors remembered, one model each; 3,340 of them fill the file.

#include "sysapi/x11displays.h"
#include "sysapi/x11numbers.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

namespace x11 = sysapi::displays::x11;

// Models of their own, the most recent first, as many as fit the file at most.
QList<x11::Identity> remembered(int count)
{
    QList<x11::Identity> out;
    for (int n = 0; n < count; ++n) {
        QByteArray edid = QByteArray::fromHex("5a63");
        for (int shift = 24; shift >= 0; shift -= 8)
            edid.append(char(n >> shift));
        edid.append(QByteArray(4, '\0'));
        out.append({x11::displayNumberFor(edid, {}), edid, QStringLiteral("DP-%1").arg(n % 8), 0});
    }
    return out;
}

void BM_NumbersRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("display-numbers.json"));
    QList<x11::Identity> list = remembered(int(state.range(0)));
    x11::writeNumbers(path, list);
    for (auto _ : state)
        benchmark::DoNotOptimize(x11::readNumbers(path));
    state.counters["entries"] = double(list.size());
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void BM_NumbersNumberOne(benchmark::State& state)
{
    const QList<x11::Identity> list = remembered(int(state.range(0)));
    const QByteArray edid = QByteArray::fromHex("4c2d1070cd0c00000f21");
    for (auto _ : state) {
        QList<x11::Identity> r = list;
        QList<x11::Identity> ids{{0, edid, QStringLiteral("HDMI-1"), 0}};
        benchmark::DoNotOptimize(x11::numberOutputs(ids, r));
    }
}

void BM_NumbersWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("display-numbers.json"));
    const QList<x11::Identity> list = remembered(int(state.range(0)));
    for (auto _ : state) {
        QList<x11::Identity> r = list;
        benchmark::DoNotOptimize(x11::writeNumbers(path, r));
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}

} // namespace

BENCHMARK(BM_NumbersRead)->Arg(64)->Arg(1000)->Arg(3340)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumbersNumberOne)->Arg(64)->Arg(1000)->Arg(3340)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumbersWrite)->Arg(64)->Arg(1000)->Arg(3340)->Unit(benchmark::kMillisecond);
