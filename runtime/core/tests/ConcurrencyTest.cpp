// Set, get and string release from several threads, on one wrapper and on
// two; run under the thread sanitizer (label tsan).
#include "TestAppletIds.h"
#include "kelo/sim/SimControl.h"
#include "kelo/testing/AppletLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kelo::core::testapplet;
using kelo::testing::AppletLibrary;
using kelo::testing::StartedApplet;

// With four threads and the DMA taken as thread % 2, two threads always work on each DMA index at
// once.
constexpr int kThreads = 4;
constexpr int kRounds = 300;

// Each thread sets its own value on its DMA and reads values, texts and the
// last error; a failure is counted, never asserted from a worker.
void hammer(AppletLibrary& library, StartedApplet& applet, int thread, std::atomic<int>& failures) {
    // Threads 0 and 2 share DMA 0, and threads 1 and 3 share DMA 1, so writes to the same
    // parameter race with each other.
    const uint32_t dma = static_cast<uint32_t>(thread % 2);
    for (int round = 0; round < kRounds; ++round) {
        // Always below 1000 (thread 3, round 250 gives 550). A read-back of 1000 or more therefore
        // cannot come from any writer and counts as a failure.
        const uint32_t gain = static_cast<uint32_t>((thread * 100 + round) % 1000);
        if (applet.set(kGainId, &gain, dma, FG_TYPE_UINT32) != 0) {
            ++failures;
        }
        uint32_t back = 0;
        if (applet.get(kGainId, &back, dma, FG_TYPE_UINT32) != 0 || back >= 1000) {
            ++failures;
        }
        const std::string label = "t" + std::to_string(thread);
        if (applet.set(kLabelId, label.c_str(), dma, FG_TYPE_CHAR_BUFFER) != 0) {
            ++failures;
        }
        char* text = nullptr;
        // The handed-out string is released through the library in the same round. The first test
        // then checks through the simulator that every handout was balanced.
        if (applet.get(kLabelId, &text, dma, FG_TYPE_STRING_HANDOUT) != 0 || text == nullptr ||
            library.Fg_freeParameterStringWithType(applet.fg(), kLabelId, text, dma, 22) != 0) {
            ++failures;
        }
        uint64_t size = 0;
        // A null buffer asks only for the XML size.
        if (library.Fg_getParameterInfoXML(applet.fg(), static_cast<int32_t>(dma), nullptr, &size) != 0) {
            ++failures;
        }
        (void)applet.lastError();
    }
}

// All four threads share one wrapper and one library.
TEST(ConcurrencyTest, ManyThreadsOnOneWrapper) {
    kelo::sim::reset();
    AppletLibrary library(kelo::testing::appletPath("TestApplet"));
    StartedApplet applet(library);
    ASSERT_TRUE(applet.started());
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(hammer, std::ref(library), std::ref(applet), t, std::ref(failures));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    // Every label handed out during the run was released again.
    EXPECT_EQ(kelo::sim::outstandingSdkStrings(), 0u);
}

TEST(ConcurrencyTest, ThreadsOnTwoWrappers) {
    kelo::sim::reset();
    AppletLibrary library(kelo::testing::appletPath("TestApplet"));
    StartedApplet first(library);
    StartedApplet second(library);
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(second.started());
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Even threads use the first wrapper and odd threads the second. Since the DMA is also
        // thread % 2, each wrapper only ever sees one DMA index, shared by two threads.
        StartedApplet& applet = t % 2 == 0 ? first : second;
        threads.emplace_back(hammer, std::ref(library), std::ref(applet), t, std::ref(failures));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
