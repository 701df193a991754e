// A scope guard spinning on a process-wide 32-bit cell, for short sections.
// With an owner cell the thread that holds it passes straight through, so
// code run under it (dispatcher callbacks during the logging singleton's
// set-up) may take the same guard again.
#pragma once

#include <atomic>
#include <cstdint>

namespace kelo::templates::platform {

class SpinLockVariableGuard {
  public:
    // lockVariable: 0 free, 1 taken. ownerVariable: thread id of the holder, 0
    // when free; null for a guard that is not re-entrant.
    SpinLockVariableGuard(std::atomic<int32_t>* lockVariable, std::atomic<uint32_t>* ownerVariable);
    SpinLockVariableGuard(const SpinLockVariableGuard&) = delete;
    SpinLockVariableGuard& operator=(const SpinLockVariableGuard&) = delete;
    virtual ~SpinLockVariableGuard();

    bool tookLock() const noexcept { return taken; }

  private:
    std::atomic<int32_t>* lockVariable;
    std::atomic<uint32_t>* ownerVariable;
    bool taken = false;
};

} // namespace kelo::templates::platform
