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

  private:
    std::mutex mutex;
    std::atomic<std::thread::id> owner{};
    uint32_t entries = 0; // touched only by the owner
};

} // namespace kelo::templates::platform
