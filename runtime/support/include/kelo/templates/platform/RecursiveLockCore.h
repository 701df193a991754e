// A lock that its owning thread may take again, which knows its owner so that
// a release by any other thread is refused instead of corrupting the lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kelo::templates::platform {

class RecursiveLockCore {
  public:
    void lock();
    bool tryLock();
    // False (and nothing released) when the caller does not own the lock.
    bool unlock() noexcept;
    bool ownedByCaller() const noexcept;
    // Releases every entry of the calling owner; used when a lock is torn down
    // while its owner still holds it.
    void releaseAllOfCaller() noexcept;

    // The fast pair for a caller that has read its own thread id once and
    // owns the lock at most once: take it as a new owner, and give back the
    // entry taken that way. Neither asks the thread library again.
    bool ownedBy(std::thread::id self) const noexcept { return owner.load(std::memory_order_relaxed) == self; }
    void lockAsNewOwner(std::thread::id self) {
        mutex.lock();
        owner.store(self, std::memory_order_relaxed);
        entries = 1;
    }
    // Only the owner calls this; an owner holding more entries gives back one.
    void unlockOwnEntry() noexcept {
        if (entries != 1) {
            unlock();
            return;
        }
        entries = 0;
        owner.store(std::thread::id{}, std::memory_order_relaxed);
        mutex.unlock();
    }

  private:
    std::mutex mutex;
    std::atomic<std::thread::id> owner{};
    uint32_t entries = 0; // touched only by the owner
};

} // namespace kelo::templates::platform
