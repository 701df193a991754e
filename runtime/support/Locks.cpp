/*
 * Implements the locking primitives. GenericLock keeps a held mark over a subclass's lock and
 * unlock, and throws on a second enter or on an unbalanced leave. RecursiveLockCore builds a
 * recursive lock from a std::mutex, the owner's thread id and an entry count; CriticalSection and
 * RecursiveMutex forward to it. ReadWriteLock is a writer-first lock made of one mutex and two
 * condition variables. SpinLockVariableGuard spins on an atomic int that the caller supplies. Each
 * guard takes its lock in the constructor and gives it back in the destructor only while owns is
 * set.
 */
#include "kelo/os/Platform.h"
#include "kelo/templates/patterns/GenericLock.h"
#include "kelo/templates/platform/CriticalSection.h"
#include "kelo/templates/platform/ReadWriteLock.h"
#include "kelo/templates/platform/RecursiveMutex.h"
#include "kelo/templates/platform/SpinLockVariableGuard.h"
#include "kelo/tools/logging/Logging.h"

#include <stdexcept>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kelo::templates::patterns {

namespace {
constexpr const char* DestroyedWhileHeld = "GenericLock object destroyed with lock still held";

// A destructor must not throw, so the misuse goes to the log instead.
void reportDestroyedWhileHeld() noexcept {
    // getLogger and building the message may allocate and throw; the catch keeps the noexcept
    // caller from terminating.
    try {
        using kelo::tools::logging::Logging;
        auto* logger = Logging::getLogger("kelo.templates.GenericLock");
        // Level 4 is tested before the message is built, so nothing is allocated when that level
        // is off.
        if (logger->isEnabled(4)) {
            logger->log(4, kelo::tools::logging::threadMessage(DestroyedWhileHeld));
        }
    } catch (...) {
        // Nothing else can be done about a failure to report a failure.
    }
}
} // namespace

GenericLock::~GenericLock() {
    // The misuse is only reported; the underlying lock is not released here.
    if (held) {
        reportDestroyedWhileHeld();
    }
}

void GenericLock::throwReentered() {
    throw std::logic_error("GenericLock object got lock but is already marked as locked");
}

void GenericLock::throwLeftUnheld() {
    throw std::logic_error("GenericLock::leave() called with lock not held");
}

void GenericLock::enter() {
    // held is read only after the lock is taken. On a recursive lock, a second enter by the owner
    // gets here, gives back its extra entry and throws, so the first hold stays intact.
    lock();
    if (held) {
        unlock();
        throwReentered();
    }
    held = true;
}

bool GenericLock::leave() {
    if (!held) {
        throwLeftUnheld();
    }
    // The mark is cleared while the lock is still held, so the next thread to enter never sees it
    // set.
    held = false;
    return unlock();
}

GenericLockGuard::GenericLockGuard(GenericLock* genericLock, bool deleteLockAtEnd)
    : Guard<GenericLock*>(genericLock), deleteLock(deleteLockAtEnd) {
    // A null lock leaves the guard with nothing to do.
    if (lock != nullptr) {
        lock->enter();
    }
}

GenericLockGuard::~GenericLockGuard() {
    // leave throws only when the mark was already cleared elsewhere; that exception is swallowed
    // below.
    if (owns && lock != nullptr) {
        try {
            lock->leave();
        } catch (...) {
            // Only possible when the lock was left behind the guard's back;
            // the guard must not throw from its destructor.
        }
    }
    // With deleteLockAtEnd the guard owns the lock. Deleting a null pointer does nothing.
    if (deleteLock) {
        delete lock;
    }
}

} // namespace kelo::templates::patterns

namespace kelo::templates::platform {

void RecursiveLockCore::lock() {
    const auto self = std::this_thread::get_id();
    // Only the thread that stored its own id can read that id here, so relaxed order is enough:
    // another thread sees a different id or the empty one.
    if (owner.load(std::memory_order_relaxed) == self) {
        // A recursive entry only counts up; the mutex is taken once.
        ++entries;
        return;
    }
    mutex.lock();
    owner.store(self, std::memory_order_relaxed);
    entries = 1;
}

bool RecursiveLockCore::tryLock() {
    const auto self = std::this_thread::get_id();
    if (owner.load(std::memory_order_relaxed) == self) {
        ++entries;
        return true;
    }
    if (!mutex.try_lock()) {
        return false;
    }
    owner.store(self, std::memory_order_relaxed);
    entries = 1;
    return true;
}

bool RecursiveLockCore::unlock() noexcept {
    // A thread that does not hold the lock gets false and changes nothing.
    if (!ownedByCaller()) {
        return false;
    }
    if (--entries == 0) {
        // owner is cleared before the mutex is released, so the next owner's store comes after
        // this one.
        owner.store(std::thread::id{}, std::memory_order_relaxed);
        mutex.unlock();
    }
    return true;
}

bool RecursiveLockCore::ownedByCaller() const noexcept {
    return owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void RecursiveLockCore::releaseAllOfCaller() noexcept {
    // Each unlock drops one entry until the count reaches zero, after which unlock returns false.
    // For example, three entries take three unlocks and the fourth ends the loop. A hold by
    // another thread is left alone.
    while (unlock()) {
    }
}

CriticalSection::~CriticalSection() {
    // Destroying a held std::mutex is undefined; the owner's entries can be
    // given back safely (the held mark is reported by the base destructor).
    if (!external) {
        section->releaseAllOfCaller();
    }
}

void CriticalSection::lock() {
    section->lock();
}

bool CriticalSection::tryLock() {
    return section->tryLock();
}

bool CriticalSection::unlock() {
    return section->unlock();
}

RecursiveMutex::~RecursiveMutex() {
    handle.releaseAllOfCaller();
}

void RecursiveMutex::lock() {
    handle.lock();
    // depth is raised only after the lock is taken.
    depth.fetch_add(1, std::memory_order_relaxed);
}

bool RecursiveMutex::unlock() noexcept {
    const bool released = handle.unlock();
    depth.fetch_sub(1, std::memory_order_relaxed);
    return released;
}

RecursiveMutexGuard::RecursiveMutexGuard(RecursiveMutex* mutex) : Guard<RecursiveMutex*>(mutex) {
    if (lock != nullptr) {
        lock->lock();
    }
}

RecursiveMutexGuard::~RecursiveMutexGuard() {
    if (owns && lock != nullptr) {
        lock->unlock();
    }
}

void ReadWriteLock::lockRead() {
    std::unique_lock<std::mutex> guard(section);
    // Readers also wait while any writer is waiting, so a steady stream of readers cannot starve a
    // writer.
    writerFree.wait(guard, [this] { return !writerActive && waitingWriters == 0; });
    ++readers;
}

void ReadWriteLock::lockWrite() {
    std::unique_lock<std::mutex> guard(section);
    // The writer is counted before it waits, so new readers block from that moment on.
    ++waitingWriters;
    readersDone.wait(guard, [this] { return readers == 0 && !writerActive; });
    --waitingWriters;
    writerActive = true;
}

void ReadWriteLock::unlock() {
    std::lock_guard<std::mutex> guard(section);
    // One unlock serves both modes: an active writer means the caller is the writer; otherwise one
    // reader leaves. With neither held, it does nothing.
    if (writerActive) {
        writerActive = false;
        // Waiting writers go first; readers re-check and keep waiting while one does.
        readersDone.notify_all();
        writerFree.notify_all();
    } else if (readers > 0) {
        --readers;
        if (readers == 0) {
            // Only the last reader to leave wakes the writers.
            readersDone.notify_all();
        }
    }
}

int32_t ReadWriteLock::readerCount() const {
    std::lock_guard<std::mutex> guard(section);
    return readers;
}

int32_t ReadWriteLock::waitingWriterCount() const {
    std::lock_guard<std::mutex> guard(section);
    return waitingWriters;
}

bool ReadWriteLock::isWriterActive() const {
    std::lock_guard<std::mutex> guard(section);
    return writerActive;
}

ReadWriteLockGuard::ReadWriteLockGuard(ReadWriteLock* readWriteLock, int32_t lockMode)
    : Guard<ReadWriteLock*>(readWriteLock), mode(lockMode) {
    // With a null lock or an unknown mode, owns is cleared so the destructor does not unlock.
    if (lock == nullptr || (mode != Read && mode != Write)) {
        owns = false;
        return;
    }
    if (mode == Read) {
        lock->lockRead();
    } else {
        lock->lockWrite();
    }
}

ReadWriteLockGuard::~ReadWriteLockGuard() {
    if (owns) {
        lock->unlock();
    }
}

namespace {
void pauseHint(uint32_t attempt) noexcept {
#if defined(__x86_64__) || defined(__i386__)
    // PAUSE eases a spin-wait loop on x86; other targets get no hint.
    _mm_pause();
#endif
    // Let a preempted holder run when the wait drags on.
    if ((attempt & 0xFFu) == 0xFFu) {
        std::this_thread::yield();
    }
}
} // namespace

SpinLockVariableGuard::SpinLockVariableGuard(std::atomic<int32_t>* lockCell, std::atomic<uint32_t>* ownerCell)
    : lockVariable(lockCell), ownerVariable(ownerCell) {
    const uint32_t self = kelo::os::currentThreadId();
    // With an owner cell the guard is reentrant: a thread that already holds the lock returns
    // without taking it again. taken stays false, so only the outer guard releases.
    if (ownerVariable != nullptr && ownerVariable->load(std::memory_order_acquire) == self) {
        return;
    }
    for (uint32_t attempt = 0;; ++attempt) {
        int32_t expected = 0;
        // The exchange from 0 to 1 with acquire order takes the lock. The weak form may fail
        // spuriously, and the loop simply retries.
        if (lockVariable->compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
            break;
        }
        pauseHint(attempt);
    }
    if (ownerVariable != nullptr) {
        ownerVariable->store(self, std::memory_order_release);
    }
    taken = true;
}

SpinLockVariableGuard::~SpinLockVariableGuard() {
    if (!taken) {
        return;
    }
    if (ownerVariable != nullptr) {
        // The owner is cleared before the lock cell, so a new owner's id is not overwritten.
        ownerVariable->store(0, std::memory_order_release);
    }
    // Release order publishes every write made under the lock to the next thread that acquires it.
    lockVariable->exchange(0, std::memory_order_release);
}

} // namespace kelo::templates::platform
