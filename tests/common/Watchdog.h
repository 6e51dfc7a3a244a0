#pragma once

// Turns a hang into a failure: a test that feeds many inputs to a reader names each one, and when one
// of them takes longer than the limit the whole test program stops with that name on stderr. A test
// stuck inside a call can't fail by itself, and the run's own timeout would name no input.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace dravolin::test
{

class Watchdog
{
public:
    explicit Watchdog (std::chrono::seconds limitPerInput = std::chrono::seconds (30))
        : limit (limitPerInput), deadline (Clock::now() + limit), thread ([this] { watch(); })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopped = true;
        }

        wake.notify_all();
        thread.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

    /** The input about to be read; it has the full limit from now. */
    void track (std::string inputName)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        current = std::move (inputName);
        deadline = Clock::now() + limit;
    }

private:
    using Clock = std::chrono::steady_clock;

    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);

        while (! stopped)
        {
            wake.wait_until (lock, deadline);

            if (! stopped && Clock::now() >= deadline)
            {
                // On both streams: a test may be capturing one of them.
                for (auto* stream : { stdout, stderr })
                {
                    std::fprintf (stream, "Watchdog: \"%s\" took more than %lld s; the code under test hangs on it.\n",
                                  current.c_str(), static_cast<long long> (limit.count()));
                    std::fflush (stream);
                }

                std::_Exit (EXIT_FAILURE);
            }
        }
    }

    const std::chrono::seconds limit;
    std::mutex mutex;
    std::condition_variable wake;
    std::string current { "the first input" };
    Clock::time_point deadline;
    bool stopped = false;
    std::thread thread; // last: it starts watching at once
};

} // namespace dravolin::test
