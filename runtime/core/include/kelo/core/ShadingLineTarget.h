// The manual shading line calls (Shad_SetSubValueLine, Shad_SetMultValueLine,
// Shad_SetFixedPatternNoiseLine) come once per pixel of a whole coefficient
// buffer, so their exports do not take the wrapper's virtual slots for the
// handle an applet routes here: they check and store straight into that
// handle's entries under the applet's shading lock. Every other handle still
// goes through the slots, where the applet checks it against its records.
#pragma once

#include "kelo/fg_applet.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <type_traits>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define KELO_HAS_SINGLE_THREADED 1
#else
#define KELO_HAS_SINGLE_THREADED 0
#endif

namespace kelo::core {

// One pixel and channel of the line being composed, as the application's
// shading record shows it.
struct ShadingLineEntry {
    float subtractValue;
    float multiplyValue;
    uint8_t fixedPatternNoise;
    uint8_t subtractSet;
    uint8_t multiplySet;
    uint8_t fixedPatternNoiseSet;

    void setSubtract(float value) noexcept {
        subtractValue = value;
        subtractSet = 1;
    }
    void setMultiply(float value) noexcept {
        multiplyValue = value;
        multiplySet = 1;
    }
    void setFixedPatternNoise(int32_t flag) noexcept {
        fixedPatternNoise = flag != 0 ? 1 : 0;
        fixedPatternNoiseSet = 1;
    }
};
// The application reads the entries through its handle record.
static_assert(sizeof(ShadingLineEntry) == 12 && std::is_standard_layout_v<ShadingLineEntry>);

// A mutex whose uncontended lock and unlock sit in place, one atomic
// instruction each, and plain stores while the process has one thread (as
// the C library's own mutex does): the per-pixel calls keep no call and no
// register save around it. A waiter sleeps in the kernel, it does not spin.
class LineLock {
  public:
    void lock() noexcept {
        // With one thread nobody else can hold or wait; a thread started
        // while the lock is held sees it taken, and its start orders it
        // after this store.
        if (singleThreaded() && state_.load(std::memory_order_relaxed) == kFree) {
            state_.store(kHeld, std::memory_order_relaxed);
            return;
        }
        int32_t expected = kFree;
        if (!state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) {
            lockContended();
        }
    }
    bool try_lock() noexcept {
        int32_t expected = kFree;
        return state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void unlock() noexcept {
        if (singleThreaded()) {
            state_.store(kFree, std::memory_order_relaxed);
        } else if (state_.exchange(kFree, std::memory_order_release) == kHeldWithWaiters) {
            wakeOne();
        }
    }

  private:
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kHeld = 1;
    static constexpr int32_t kHeldWithWaiters = 2;

    // True only while the process has never had a second thread (the C
    // library sets it before it starts one); false where that is unknown.
    static bool singleThreaded() noexcept {
#if KELO_HAS_SINGLE_THREADED
        return __libc_single_threaded != 0;
#else
        return false;
#endif
    }
    // Marks the lock as waited for and sleeps until it is released; the
    // thread that then takes it keeps the mark, as others may still wait.
    [[gnu::noinline, gnu::cold]] void lockContended() noexcept {
        while (state_.exchange(kHeldWithWaiters, std::memory_order_acquire) != kFree) {
            state_.wait(kHeldWithWaiters, std::memory_order_relaxed);
        }
    }
    [[gnu::noinline, gnu::cold]] void wakeOne() noexcept {
        state_.notify_one();
    }

    std::atomic<int32_t> state_{kFree};
};

// The lock and the one routed handle sit on a cache line of their own.
class alignas(64) ShadingLineTarget {
  public:
    // store()'s answer for a handle that is not the routed one; no result
    // code has this value.
    static constexpr int32_t kNotRouted = std::numeric_limits<int32_t>::min();

    // The applet's shading lock: it guards the routing and the entries.
    LineLock& mutex() const noexcept { return mutex_; }

    // Under mutex(): calls for `handle` store into `entries` (pixelsPerLine
    // times channels of them), which stay valid until the applet routes
    // another handle or calls unroute(). Only a handle whose access is held
    // may be routed.
    void route(const void* handle, ShadingLineEntry* entries, int32_t pixelsPerLine, int32_t channels) noexcept {
        handle_ = reinterpret_cast<uintptr_t>(handle);
        entries_ = entries;
        pixelsPerLine_ = static_cast<uint32_t>(pixelsPerLine);
        channels_ = static_cast<uint32_t>(channels);
    }
    // Under mutex(): no handle routed from here on when `handle` was the one.
    void unroute(const void* handle) noexcept {
        if (handle_ == reinterpret_cast<uintptr_t>(handle)) {
            route(nullptr, nullptr, 0, 0);
        }
    }

    // Under the lock, for the routed handle: x and the channel are the
    // 32-bit integers the caller widened, each checked against the routed
    // allocation; 0 after `store` ran on the entry, or -2070. kNotRouted for
    // any other handle, with nothing touched.
    template <typename Store> int32_t store(uintptr_t handle, uintptr_t x, uintptr_t channel, Store&& store) noexcept {
        std::lock_guard lock(mutex_);
        if (handle != handle_ || handle == 0) {
            return kNotRouted;
        }
        return storeRouted(x, channel, store);
    }

    // The same with mutex() held and a handle routed: 0 after `store` ran on
    // the entry, or -2070 when x or the channel lies outside the allocation.
    template <typename Store> int32_t storeRouted(uintptr_t x, uintptr_t channel, Store&& store) noexcept {
        const auto pixel = static_cast<uint32_t>(x);
        const auto lane = static_cast<uint32_t>(channel);
        if (pixel >= pixelsPerLine_ || lane >= channels_) {
            return FG_ERROR_INVALID_PARAMETER;
        }
        // The channels of a pixel lie in reverse order.
        store(entries_[size_t{channels_} * (size_t{pixel} + 1) - size_t{lane} - 1]);
        return 0;
    }

  private:
    mutable LineLock mutex_;
    uintptr_t handle_ = 0; // 0: none routed
    ShadingLineEntry* entries_ = nullptr;
    uint32_t pixelsPerLine_ = 0;
    uint32_t channels_ = 0;
};

} // namespace kelo::core
