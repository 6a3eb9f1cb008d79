// Sharing one fill's bands of rows between the calling thread and a helper thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace soft {

// The bands of one fill, taken one at a time by whichever thread asks first. One word holds the
// fill's number, the next band and the count, so a thread that wakes late for a fill long done
// finds it so and claims nothing of the next.
class BandClaims {
public:
    static constexpr int kMaxBands = 0xFFFF;

    // A new fill of `count` bands (at most kMaxBands); only the thread that fills calls this, once
    // the last fill's bands are all finished. Returns the number that tells its claims from any
    // earlier fill's.
    uint32_t Begin(int count);

    // The next band of fill `fill`, or -1 when none is left (or that fill is over).
    int Claim(uint32_t fill);

    // A claimed band is drawn.
    void Finished() { done_.fetch_add(1, std::memory_order_release); }

    // Returns once every band of the current fill is finished.
    void AwaitAll() const;

private:
    std::atomic<uint64_t> word_{0};  // fill << 32 | next band << 16 | count
    std::atomic<int> done_{0};
};

// A second thread that runs `work(fill)` whenever woken with a fill's number. It starts with the
// first wake and lives until Stop, asleep in between: starting a thread every frame cost a
// millisecond or more before it ran, and whatever it kept per thread was thrown away each time.
class BandHelper {
public:
    explicit BandHelper(std::function<void(uint32_t)> work) : work_(std::move(work)) {}
    ~BandHelper() { Stop(); }
    BandHelper(const BandHelper&) = delete;
    BandHelper& operator=(const BandHelper&) = delete;

    // False when no thread can be had; the caller then does the work alone.
    bool Wake(uint32_t fill);

    // Waits for the work in hand, if any, and ends the thread; a later Wake starts another.
    void Stop();

private:
    void Run();

    std::function<void(uint32_t)> work_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    uint32_t fill_ = 0;
    bool stop_ = false;
};

}  // namespace soft
