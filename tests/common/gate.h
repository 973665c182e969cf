#pragma once
// Holds the threads that pass it while closed, so a test can catch work in the middle.

#include <atomic>
#include <condition_variable>
#include <mutex>

class Gate {
public:
    void close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = false;
        }
        m_changed.notify_all();
    }
    // Returns once the gate is open.
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waiting;
        m_changed.wait(lock, [this] { return !m_closed; });
        --m_waiting;
        ++m_passed;
    }
    int waiting() const { return m_waiting.load(); }
    // Passes since the last take.
    int passed() const { return m_passed.load(); }
    int takePassed() { return m_passed.exchange(0); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    std::atomic<int> m_waiting {0};
    std::atomic<int> m_passed {0};
};
