#pragma once
// The thread a writer does its disk work on, and what it shares with the window's thread to
// hand that work over: the mutex over the writer's queue, the wake-up of the thread, the
// signal that the queue has run empty and the stop asked for at the end. A writer holds one
// as its last member, so the thread starts once everything it uses is built and has ended
// before any of it is destroyed. Qt Core only.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace documents {

class WriterThread
{
public:
    // Starts run on the thread. run returns once stop is set and nothing is left to do.
    explicit WriterThread(std::function<void()> run) : m_thread(std::move(run)) {}
    // Asks run to stop, wakes the thread and waits until run has returned.
    ~WriterThread()
    {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_one();
        m_thread.join();
    }
    WriterThread(const WriterThread &) = delete;
    WriterThread &operator=(const WriterThread &) = delete;

    std::mutex mutex;
    std::condition_variable wake, idle;
    bool stop = false; // under mutex

private:
    std::thread m_thread; // last: started once the members above are built
};

} // namespace documents
