/*
 * Tests a reader-writer lock that makes a waiting writer hold back new readers, the guard that
 * takes it in read or write mode, and a spin-lock guard that lets its owning thread pass through.
 * Threads are coordinated by polling the lock's own counters through eventually, and by short
 * sleeps that give a blocked thread time to show whether it has got in. The assertions that a
 * thread is still outside therefore rest on those sleeps: a thread that would wrongly enter only
 * after the sleep goes unnoticed.
 */
#include "kelo/templates/platform/ReadWriteLock.h"
#include "kelo/os/Platform.h"
#include "kelo/templates/platform/SpinLockVariableGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using kelo::templates::platform::ReadWriteLock;
using kelo::templates::platform::ReadWriteLockGuard;
using kelo::templates::platform::SpinLockVariableGuard;
using namespace std::chrono_literals;

// Waits (bounded) until the condition holds; the lock's own counters tell
// when a thread has reached the point the test waits for.
bool eventually(const std::function<bool()>& condition) {
    // The condition is tried up to 2000 times, 1 ms apart, so the wait lasts roughly two seconds
    // before it gives up; one final check is made after the loop.
    for (int i = 0; i < 2000; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

TEST(ReadWriteLock, WaitingWriterBlocksNewReadersUntilItHasHadTheLock) {
    ReadWriteLock lock;
    lock.lockRead();
    lock.lockRead();
    EXPECT_EQ(lock.readerCount(), 2);

    std::atomic<bool> writerInside{false};
    std::atomic<bool> writerDone{false};
    std::thread writer([&] {
        lock.lockWrite();
        writerInside = true;
        std::this_thread::sleep_for(20ms);
        writerDone = true;
        lock.unlock();
    });
    // The third reader must start only once the writer is counted as waiting; if it started
    // earlier, it could simply join the two readers already inside and the test would prove
    // nothing.
    ASSERT_TRUE(eventually([&] { return lock.waitingWriterCount() == 1; }));

    std::atomic<bool> thirdReaderInside{false};
    bool writerFinishedBeforeThirdReader = false;
    std::thread thirdReader([&] {
        lock.lockRead();
        // writerDone is set before the writer unlocks, so reading true here shows that the writer
        // held the lock before this reader entered.
        writerFinishedBeforeThirdReader = writerDone.load();
        thirdReaderInside = true;
        lock.unlock();
    });
    // This gives the third reader time to try for the lock: it should stay blocked behind the
    // waiting writer even though only readers hold the lock.
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(thirdReaderInside.load());
    EXPECT_FALSE(writerInside.load());

    lock.unlock(); // the first reader leaves: the writer still waits for the second
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(writerInside.load());
    EXPECT_EQ(lock.readerCount(), 1);

    lock.unlock(); // the last reader leaves: the writer enters, then the third reader
    writer.join();
    thirdReader.join();
    EXPECT_TRUE(writerInside.load());
    EXPECT_TRUE(writerFinishedBeforeThirdReader);
    EXPECT_EQ(lock.readerCount(), 0);
    EXPECT_FALSE(lock.isWriterActive());
}

TEST(ReadWriteLock, GuardsTakeTheirModeAndAnUnknownModeTakesNothing) {
    ReadWriteLock lock;
    {
        ReadWriteLockGuard reader(&lock, ReadWriteLockGuard::Read);
        EXPECT_EQ(lock.readerCount(), 1);
        // A mode that is neither Read nor Write (3 here) takes nothing. Its destructor then
        // releases nothing, which is why the count drops to 0 after the scope rather than going
        // negative.
        ReadWriteLockGuard unknown(&lock, 3);
        EXPECT_FALSE(unknown.ownsLock());
    }
    EXPECT_EQ(lock.readerCount(), 0);
    {
        ReadWriteLockGuard writer(&lock, ReadWriteLockGuard::Write);
        EXPECT_TRUE(lock.isWriterActive());
    }
    EXPECT_FALSE(lock.isWriterActive());
    lock.unlock(); // nothing held: no count goes below zero
    EXPECT_EQ(lock.readerCount(), 0);
}

// The inner guard finds the owner already set to the current thread, so it neither takes the lock
// nor releases it. The variable stays at 1 until the outer guard leaves, and only then are the
// lock and the owner reset to 0.
TEST(SpinLockVariableGuard, OwnerPassesThroughAndOnlyTheOuterGuardReleases) {
    std::atomic<int32_t> lockVariable{0};
    std::atomic<uint32_t> owner{0};
    {
        SpinLockVariableGuard outer(&lockVariable, &owner);
        EXPECT_TRUE(outer.tookLock());
        EXPECT_EQ(owner.load(), kelo::os::currentThreadId());
        {
            SpinLockVariableGuard inner(&lockVariable, &owner);
            EXPECT_FALSE(inner.tookLock());
        }
        EXPECT_EQ(lockVariable.load(), 1);
        EXPECT_EQ(owner.load(), kelo::os::currentThreadId());
    }
    EXPECT_EQ(lockVariable.load(), 0);
    EXPECT_EQ(owner.load(), 0u);
}

TEST(SpinLockVariableGuard, WithoutOwnerASecondThreadSpinsUntilRelease) {
    std::atomic<int32_t> lockVariable{0};
    std::atomic<bool> secondInside{false};
    std::thread second;
    {
        SpinLockVariableGuard guard(&lockVariable, nullptr);
        // The second thread has no owner to match and spins. It must be joined only after the
        // outer scope ends, because joining it while the guard is held would wait forever.
        second = std::thread([&] {
            SpinLockVariableGuard inner(&lockVariable, nullptr);
            secondInside = true;
        });
        std::this_thread::sleep_for(30ms);
        EXPECT_FALSE(secondInside.load());
    }
    second.join();
    EXPECT_TRUE(secondInside.load());
    EXPECT_EQ(lockVariable.load(), 0);
}

} // namespace
