/*
 * Shares one fill's bands between the calling thread and a long-lived helper. BandClaims packs the
 * fill number, next band and band count into one 64-bit word, so Claim checks the fill and
 * advances the band in a single compare-exchange. Finished counts drawn bands, and AwaitAll spins
 * until that count is reached. BandHelper's thread sleeps on a condition variable until Wake posts
 * a fill number, runs the work with it, then sleeps again; Stop sets a flag and joins.
 */
#include "platform/render_soft/bands.h"

#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace soft {

uint32_t BandClaims::Begin(int count) {
    const uint32_t fill = uint32_t(word_.load(std::memory_order_relaxed) >> 32) + 1;
    // Reset before the release store of the new word, so a thread that acquires the new fill also
    // sees zero.
    done_.store(0, std::memory_order_relaxed);
    word_.store(uint64_t(fill) << 32 | uint64_t(uint32_t(count)), std::memory_order_release);
    return fill;
}

int BandClaims::Claim(uint32_t fill) {
    uint64_t word = word_.load(std::memory_order_acquire);
    for (;;) {
        const uint32_t next = uint32_t(word) >> 16, count = uint32_t(word) & 0xFFFFu;
        if (uint32_t(word >> 32) != fill || next >= count) return -1;
        // Adding 0x10000 moves the next band on by one: fill 3, next 2, count 5 returns 2 and
        // leaves next at 3. On failure `word` is reloaded and rechecked.
        if (word_.compare_exchange_weak(word, word + 0x10000u, std::memory_order_acq_rel)) return int(next);
    }
}

void BandClaims::AwaitAll() const {
    const int count = int(word_.load(std::memory_order_relaxed) & 0xFFFFu);
    for (int spins = 0; done_.load(std::memory_order_acquire) < count; ++spins) {
#if defined(__SSE2__)
        _mm_pause();
#endif
        // The other thread's last band takes a millisecond at most, unless it lost its core.
        if (spins > 4000) std::this_thread::yield();
    }
}

bool BandHelper::Wake(uint32_t fill) {
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        fill_ = fill;
    }
    wake_.notify_one();
    return true;
}

void BandHelper::Stop() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Cleared after the join so a thread started by a later Wake does not stop at once.
    stop_ = false;
}

void BandHelper::Run() {
    uint32_t seen = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // One less than the current fill, so the first wait returns at once.
        seen = fill_ - 1;  // whatever fill woke it is news
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Wakes that arrive while work_ runs collapse into the latest fill.
            wake_.wait(lock, [&] { return stop_ || fill_ != seen; });
            if (stop_) return;
            seen = fill_;
        }
        work_(seen);
    }
}

}  // namespace soft
