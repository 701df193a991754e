// The wrapper lock: a GenericLock over a lock that lets its owner enter again,
// so a nested enter by the holder is caught by the held mark (the lock is not
// re-entrant for its users).
#pragma once

#include "kelo/templates/patterns/GenericLock.h"
#include "kelo/templates/platform/RecursiveLockCore.h"

namespace kelo::templates::platform {

class CriticalSection : public kelo::templates::patterns::GenericLock {
  public:
    CriticalSection() = default;
    ~CriticalSection() override;

    void lock() override;
    bool tryLock() override;
    bool unlock() override;

  private:
    // Always false here: the section in use is the object's own.
    bool external = false;
    RecursiveLockCore ownSection;
    RecursiveLockCore* section = &ownSection;
};

class CriticalSectionGuard : public kelo::templates::patterns::GenericLockGuard {
  public:
    explicit CriticalSectionGuard(CriticalSection* criticalSection) : GenericLockGuard(criticalSection, false) {}
    explicit CriticalSectionGuard(CriticalSection& criticalSection) : CriticalSectionGuard(&criticalSection) {}
};

} // namespace kelo::templates::platform
