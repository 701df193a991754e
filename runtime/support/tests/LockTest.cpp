/*
 * Tests CriticalSection through its GenericLock misuse checks, its guards and cross-thread
 * exclusion, and counts RecursiveMutex nesting depth. Most checks of whether the lock is free use
 * freeForAnotherThread, because only a thread that does not own the lock can show that the lock is
 * truly available. Misuse is expected to raise std::logic_error with a fixed text, while the lock
 * stays usable afterwards.
 */
#include "kelo/templates/platform/CriticalSection.h"
#include "kelo/templates/platform/RecursiveMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

using kelo::templates::patterns::GenericLock;
using kelo::templates::patterns::GenericLockGuard;
using kelo::templates::platform::CriticalSection;
using kelo::templates::platform::CriticalSectionGuard;
using kelo::templates::platform::RecursiveMutex;
using kelo::templates::platform::RecursiveMutexGuard;

// Whether another thread can take the lock now (it gives it back at once).
bool freeForAnotherThread(CriticalSection& lock) {
    // join runs before the return, so acquired has been written by then.
    bool acquired = false;
    std::thread([&] {
        acquired = lock.tryLock();
        if (acquired) {
            lock.unlock();
        }
    }).join();
    return acquired;
}

// enterFirst says whether the lock is entered before the misuse. heldAfterwards is the isHeld
// value expected once the exception has been caught.
struct MisuseCase {
    const char* name;
    bool enterFirst;
    std::function<void(CriticalSection&)> misuse;
    const char* message;
    bool heldAfterwards;
};

TEST(GenericLock, MisuseIsReportedWithItsMessageAndLeavesTheLockConsistent) {
    const MisuseCase cases[] = {
        {"re-entry by the holder", true, [](CriticalSection& lock) { lock.enter(); },
         "GenericLock object got lock but is already marked as locked", true},
        {"leave without enter", false, [](CriticalSection& lock) { lock.leave(); },
         "GenericLock::leave() called with lock not held", false},
        {"double leave", true,
         [](CriticalSection& lock) {
             // The first leave succeeds; only the second one throws.
             lock.leave();
             lock.leave();
         },
         "GenericLock::leave() called with lock not held", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CriticalSection lock;
        if (testCase.enterFirst) {
            lock.enter();
        }
        try {
            testCase.misuse(lock);
            // Reached only if the misuse did not throw.
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), testCase.message);
        }
        EXPECT_EQ(lock.isHeld(), testCase.heldAfterwards);
        // Gives back the remaining entry so the probe below can find the lock free.
        if (lock.isHeld()) {
            lock.leave();
        }
        // Whatever happened, nothing is left held: another thread gets the lock.
        EXPECT_TRUE(freeForAnotherThread(lock));
    }
}

TEST(GenericLock, NestedGuardFailsAndOuterGuardStillReleases) {
    CriticalSection lock;
    {
        CriticalSectionGuard outer(lock);
        // The inner guard throws in its constructor, so it never owns an entry, and the outer
        // guard's release at scope end must still work.
        EXPECT_THROW(CriticalSectionGuard inner(lock), std::logic_error);
        EXPECT_TRUE(lock.isHeld());
    }
    EXPECT_FALSE(lock.isHeld());
    EXPECT_TRUE(lock.tryLock());
    lock.unlock();
}

TEST(GenericLock, DestroyedWhileHeldDoesNotThrow) {
    auto* lock = new CriticalSection();
    lock->enter();
    EXPECT_NO_THROW(delete lock);
}

TEST(GenericLock, GuardWithDeleteLockDeletesItAtScopeEnd) {
    static int destroyed = 0;
    // Local classes cannot capture, so the counter is a static.
    struct CountingLock : CriticalSection {
        ~CountingLock() override { ++destroyed; }
    };
    destroyed = 0;
    { GenericLockGuard guard(new CountingLock(), true); }
    EXPECT_EQ(destroyed, 1);
}

TEST(CriticalSection, TwoThreadsRunOneAfterTheOther) {
    CriticalSection lock;
    std::atomic<int> inside{0};
    std::atomic<int> maximumInside{0};
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            CriticalSectionGuard guard(lock);
            // inside counts the threads currently in the section. The CAS loop raises
            // maximumInside to any larger count seen, and a maximum of 1 proves exclusion.
            const int now = ++inside;
            int seen = maximumInside.load();
            while (now > seen && !maximumInside.compare_exchange_weak(seen, now)) {
            }
            // counter is a plain int, so 4000 at the end also shows that no increments were lost.
            ++counter;
            --inside;
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 4000);
    EXPECT_EQ(maximumInside.load(), 1);
}

TEST(CriticalSection, SecondThreadProceedsWhenTheFirstGuardEnds) {
    CriticalSection lock;
    std::atomic<bool> secondEntered{false};
    std::thread second;
    {
        CriticalSectionGuard guard(lock);
        second = std::thread([&] {
            CriticalSectionGuard inner(lock);
            secondEntered = true;
        });
        // The 50 ms pause gives the second thread time to block on the held lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(secondEntered.load());
    }
    second.join();
    EXPECT_TRUE(secondEntered.load());
}

TEST(CriticalSection, UnlockByAThreadThatDoesNotHoldItIsRefused) {
    CriticalSection lock;
    lock.lock();
    bool released = true;
    std::thread([&] { released = lock.unlock(); }).join();
    EXPECT_FALSE(released);
    // The refused unlock left the lock held, so the owner can still release it.
    EXPECT_TRUE(lock.unlock());
}

// The guard's direct path and the virtual one share the section: each
// release gives back only its own entry, whichever path took it.
TEST(CriticalSection, GuardAndPlainLockCountTheirOwnEntries) {
    CriticalSection lock;
    lock.lock();
    {
        CriticalSectionGuard guard(lock);
        EXPECT_TRUE(lock.isHeld());
    }
    // isHeld follows only the guard's entry. The lock() entry is still owned, which is why another
    // thread is still locked out.
    EXPECT_FALSE(lock.isHeld());
    EXPECT_FALSE(freeForAnotherThread(lock));
    EXPECT_TRUE(lock.unlock());
    EXPECT_TRUE(freeForAnotherThread(lock));
    {
        CriticalSectionGuard guard(lock);
        // Leaving releases the guard's own entry, so the guard ending afterwards gives nothing
        // more back.
        EXPECT_TRUE(lock.leave());
        EXPECT_TRUE(freeForAnotherThread(lock));
    }
    EXPECT_TRUE(freeForAnotherThread(lock));
}

TEST(RecursiveMutex, NestedGuardsCountDepth) {
    RecursiveMutex mutex;
    {
        RecursiveMutexGuard outer(mutex);
        {
            RecursiveMutexGuard inner(mutex);
            // Each nested guard adds one to the depth, and each guard that ends removes one.
            EXPECT_EQ(mutex.getDepth(), 2);
        }
        EXPECT_EQ(mutex.getDepth(), 1);
    }
    EXPECT_EQ(mutex.getDepth(), 0);
}

} // namespace
