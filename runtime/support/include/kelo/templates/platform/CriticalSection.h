// The wrapper lock: a GenericLock over a lock that lets its owner enter again,
// so a nested enter by the holder is caught by the held mark (the lock is not
// re-entrant for its users).
#pragma once

#include "kelo/templates/patterns/GenericLock.h"
#include "kelo/templates/platform/RecursiveLockCore.h"

#include <thread>

namespace kelo::templates::platform {

class CriticalSection : public kelo::templates::patterns::GenericLock {
  public:
    CriticalSection() = default;
    ~CriticalSection() override;

    // Final, so that the guard's direct path below does what enter and
    // leave through these would do.
    void lock() final;
    bool tryLock() final;
    bool unlock() final;

    // GenericLock::enter and GenericLock::leave without virtual calls and with
    // one thread-id read per pair; same results, same exceptions. The
    // re-entry rule needs only the owner compare: the holder entering again
    // is refused before it touches the lock.
    void enterDirect() {
        const std::thread::id self = std::this_thread::get_id();
        if (section->ownedBy(self)) {
            if (held) {
                throwReentered();
            }
            // Taken through lock() without enter: the general path counts it.
            enter();
            return;
        }
        section->lockAsNewOwner(self);
        held = true;
    }
    // Only the thread that entered calls this.
    void leaveDirect() {
        if (!held) {
            throwLeftUnheld();
        }
        held = false;
        section->unlockOwnEntry();
    }

  private:
    // Always false here: the section in use is the object's own.
    bool external = false;
    RecursiveLockCore ownSection;
    RecursiveLockCore* section = &ownSection;
};

// Enters and leaves through the direct path of its section: the same rule
// and messages as GenericLockGuard, without the virtual calls.
class CriticalSectionGuard : public kelo::templates::patterns::GenericLockGuard {
  public:
    explicit CriticalSectionGuard(CriticalSection* criticalSection)
        : GenericLockGuard(criticalSection, false, EnterLater{}) {
        if (criticalSection != nullptr) {
            criticalSection->enterDirect();
        }
        owns = true;
    }
    explicit CriticalSectionGuard(CriticalSection& criticalSection) : CriticalSectionGuard(&criticalSection) {}
    ~CriticalSectionGuard() override {
        if (owns && lock != nullptr) {
            owns = false;
            try {
                static_cast<CriticalSection*>(lock)->leaveDirect();
            } catch (...) {
                // Only when the section was left behind the guard's back.
            }
        }
    }
};

} // namespace kelo::templates::platform
