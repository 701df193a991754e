// A writer-preferring reader/writer lock: once a writer waits, no new reader
// enters until every waiting writer has had the lock. Not re-entrant.
#pragma once

#include "kelo/templates/patterns/GenericLock.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kelo::templates::platform {

class ReadWriteLock {
  public:
    ReadWriteLock() = default;
    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;
    virtual ~ReadWriteLock() = default;

    // Blocks (without spinning) while a writer is inside or waiting.
    void lockRead();
    void lockWrite();
    // Releases the writer if one is inside, else one reader; a call with
    // nothing held changes nothing.
    void unlock();

    // Snapshots for diagnosis and tests.
    int32_t readerCount() const;
    int32_t waitingWriterCount() const;
    bool isWriterActive() const;

  private:
    mutable std::mutex section;
    std::condition_variable readersDone; // notified when the last reader leaves
    std::condition_variable writerFree;  // notified when the writer leaves
    int32_t readers = 0;
    int32_t waitingWriters = 0;
    bool writerActive = false;
};

class ReadWriteLockGuard : public kelo::templates::patterns::Guard<ReadWriteLock*> {
  public:
    static constexpr int32_t Read = 1;
    static constexpr int32_t Write = 2;

    // Mode 1 reads, mode 2 writes; any other mode takes no lock.
    ReadWriteLockGuard(ReadWriteLock* readWriteLock, int32_t lockMode);
    ~ReadWriteLockGuard() override;

  private:
    int32_t mode;
};

} // namespace kelo::templates::platform
