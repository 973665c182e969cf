// The settings writer under several threads that post, wait, forget, flush and stop at once, in
// bounded rounds; run under ThreadSanitizer too. Each owner's work records the sequence number
// of the snapshot it writes, so the test sees what landed.

#include "core/settingswriter.h"

#include <QTest>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 60;
constexpr int kThreads = 4;
constexpr int kOwners = 3;
constexpr int kOpsPerThread = 60;

struct OwnerState {
    std::mutex postMutex;            // a store posts its snapshots in the order it takes them
    int lastPosted = 0;              // under postMutex
    std::atomic<int> applied {0};    // the newest snapshot written
    std::atomic<bool> busy {false};
};

struct Round {
    std::array<OwnerState, kOwners> owners;
    std::atomic<int> faults {0};
    std::atomic<bool> stopped {false};
    std::unique_ptr<SettingsWriter> writer = std::make_unique<SettingsWriter>();

    void post(int o, std::array<int, kOwners>& mine)
    {
        OwnerState& slot = owners[o];
        const bool wasStopped = stopped.load();
        std::lock_guard<std::mutex> lock(slot.postMutex);
        const int seq = ++slot.lastPosted;
        mine[o] = seq;
        writer->post(&slot, [this, &slot, seq] {
            // One owner's work never runs twice at once, and never older after newer.
            if (slot.busy.exchange(true))
                ++faults;
            if (seq <= slot.applied.load())
                ++faults;
            slot.applied = seq;
            slot.busy = false;
            return seq % 5 != 0;
        });
        // Once stopped, the work has run when post returns.
        if (wasStopped && slot.applied.load() < seq)
            ++faults;
    }

    // Everything this thread posted to o before has landed, or something newer has.
    void expectLanded(int o, const std::array<int, kOwners>& mine)
    {
        if (owners[o].applied.load() < mine[o])
            ++faults;
    }

    void runThread(int t, unsigned seed)
    {
        std::array<int, kOwners> mine {};
        unsigned state = seed;
        for (int op = 0; op < kOpsPerThread; ++op) {
            state = state * 1103515245u + 12345u;
            const int o = int((state >> 16) % kOwners);
            if (t == 0 && op == kOpsPerThread / 2) {
                writer->stop();
                stopped = true;
                for (int i = 0; i < kOwners; ++i)
                    expectLanded(i, mine);
                continue;
            }
            switch ((state >> 8) % 8) {
            case 0:
            case 1:
            case 2:
            case 3:
                post(o, mine);
                break;
            case 4:
            case 5:
                writer->wait(&owners[o]);
                expectLanded(o, mine);
                break;
            case 6:
                writer->forget(&owners[o]);
                expectLanded(o, mine);
                break;
            default:
                writer->flush();
                for (int i = 0; i < kOwners; ++i)
                    expectLanded(i, mine);
                break;
            }
        }
    }
};

} // namespace

class TestSettingsWriterStress : public QObject {
    Q_OBJECT
private slots:
    void postWaitForgetFlushStop()
    {
        for (int r = 0; r < kRounds; ++r) {
            Round round;
            std::atomic<int> finished {0};
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([&round, &finished, t, r] {
                    round.runThread(t, unsigned(r * 7919 + t * 104729 + 1));
                    ++finished;
                });
            // A hang is the fault this looks for: a generous limit, then a clear failure.
            if (!QTest::qWaitFor([&] { return finished.load() == kThreads; }, 120000))
                qFatal("round %d: a thread of the writer's callers did not finish", r);
            for (std::thread& t : threads)
                t.join();
            round.writer.reset();
            QCOMPARE(round.faults.load(), 0);
            // The newest snapshot of every owner landed.
            for (OwnerState& slot : round.owners)
                QCOMPARE(slot.applied.load(), slot.lastPosted);
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsWriterStress)
#include "tst_settingswriterstress.moc"
