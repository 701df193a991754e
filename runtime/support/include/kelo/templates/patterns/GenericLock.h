// An abstract lock that remembers whether it is held, so that re-entry and a
// release without a matching acquire are reported instead of going unnoticed;
// and the scope guards built on it.
#pragma once

namespace kelo::templates::patterns {

class GenericLock {
  public:
    GenericLock() = default;
    GenericLock(const GenericLock&) = delete;
    GenericLock& operator=(const GenericLock&) = delete;
    // Never throws: a lock destroyed while held is reported through the
    // logging framework ("GenericLock object destroyed with lock still held").
    virtual ~GenericLock();

    virtual void lock() = 0;
    virtual bool tryLock() = 0;
    virtual bool unlock() = 0;

    // Blocks until acquired. std::logic_error "GenericLock object got lock but
    // is already marked as locked" when the lock is held already (by the
    // caller itself: the underlying lock lets its owner enter again); the
    // extra entry is released and the lock stays held once.
    void enter();
    // std::logic_error "GenericLock::leave() called with lock not held" when
    // not held; otherwise clears the mark, then releases.
    bool leave();

    bool isHeld() const noexcept { return held; }

  protected:
    [[noreturn]] static void throwReentered();
    [[noreturn]] static void throwLeftUnheld();

    // Read and written only while the underlying lock is held.
    bool held = false;
};

template <typename LockPointer> class Guard {
  public:
    explicit Guard(LockPointer lockPointer) noexcept : lock(lockPointer) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    virtual ~Guard() = default;

    LockPointer getLock() const noexcept { return lock; }
    bool ownsLock() const noexcept { return owns; }

  protected:
    LockPointer lock;
    // The derived guards release the lock in their destructor only while set.
    bool owns = true;
};

class GenericLockGuard : public Guard<GenericLock*> {
  public:
    // Enters the lock; when that throws, no guard exists and nothing is held.
    GenericLockGuard(GenericLock* genericLock, bool deleteLockAtEnd);
    // Leaves the lock, then deletes it when asked to. Never throws.
    ~GenericLockGuard() override;

  protected:
    // For a derived guard that enters by a path of its own and sets `owns`
    // once it has: until then a failure leaves nothing to release.
    struct EnterLater {};
    GenericLockGuard(GenericLock* genericLock, bool deleteLockAtEnd, EnterLater) noexcept
        : Guard<GenericLock*>(genericLock), deleteLock(deleteLockAtEnd) {
        owns = false;
    }

  private:
    bool deleteLock;
};

} // namespace kelo::templates::patterns
