// A mutex its owning thread may take again; each lock needs its own unlock.
#pragma once

#include "kelo/templates/patterns/GenericLock.h"
#include "kelo/templates/platform/RecursiveLockCore.h"

#include <atomic>
#include <cstdint>

namespace kelo::templates::platform {

class RecursiveMutex {
  public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;
    virtual ~RecursiveMutex();

    void lock();
    // The release result: false when the caller does not own the mutex. The
    // depth counts down either way.
    bool unlock() noexcept;
    int32_t getDepth() const noexcept { return depth.load(std::memory_order_relaxed); }

  private:
    RecursiveLockCore handle;
    std::atomic<int32_t> depth{0};
};

class RecursiveMutexGuard : public kelo::templates::patterns::Guard<RecursiveMutex*> {
  public:
    explicit RecursiveMutexGuard(RecursiveMutex* mutex);
    explicit RecursiveMutexGuard(RecursiveMutex& mutex) : RecursiveMutexGuard(&mutex) {}
    ~RecursiveMutexGuard() override;
};

} // namespace kelo::templates::platform
