// Work handed to the main loop from other threads: where and when it runs, and what a failing
// job does to the rest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Dispatcher.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

TEST(Dispatcher, WorkFromManyThreadsRunsOnceEachOnTheDrainingThreadInPostingOrder) {
    constexpr int kThreads = 8;
    constexpr int kJobsEach = 2000;
    Dispatcher dispatcher;
    const auto mainThread = std::this_thread::get_id();
    // Touched by jobs only, so only on the draining thread: no locks needed if the promise holds.
    std::vector<std::vector<int>> ranInOrder(kThreads);
    int offThread = 0;

    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kJobsEach; ++i) {
                dispatcher.Post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offThread;
                    ranInOrder[t].push_back(i);
                });
            }
            ++finished;
        });
    }
    // Drain while the posters are still at it, as the main loop would, then once more after.
    std::size_t ran = 0;
    while (finished < kThreads) ran += dispatcher.Drain();
    for (auto& poster : posters) poster.join();
    ran += dispatcher.Drain();

    EXPECT_EQ(ran, static_cast<std::size_t>(kThreads * kJobsEach));
    EXPECT_EQ(offThread, 0) << "a job ran on a thread other than the one draining";
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ranInOrder[t].size(), static_cast<std::size_t>(kJobsEach)) << "thread " << t;
        for (int i = 0; i < kJobsEach; ++i) {
            ASSERT_EQ(ranInOrder[t][i], i) << "jobs from thread " << t << " ran out of order";
        }
    }
    EXPECT_EQ(dispatcher.Pending(), 0u);
}

TEST(Dispatcher, WorkPostedDuringADrainWaitsForTheNextDrain) {
    Dispatcher dispatcher;
    std::vector<std::string> ran;
    dispatcher.Post([&] {
        ran.push_back("first");
        dispatcher.Post([&] { ran.push_back("posted by first"); });
        // A nested drain, say from code that steps a frame, must not pull the new job in early.
        EXPECT_EQ(dispatcher.Drain(), 0u);
    });
    dispatcher.Post([&] { ran.push_back("second"); });

    EXPECT_EQ(dispatcher.Drain(), 2u);
    EXPECT_THAT(ran, ::testing::ElementsAre("first", "second"));
    EXPECT_EQ(dispatcher.Pending(), 1u);

    EXPECT_EQ(dispatcher.Drain(), 1u);
    EXPECT_THAT(ran, ::testing::ElementsAre("first", "second", "posted by first"));
    EXPECT_EQ(dispatcher.Drain(), 0u);
}

TEST(Dispatcher, AJobThatThrowsIsLoggedAndTheRestStillRun) {
    testing::LogCapture log;
    Dispatcher dispatcher;
    std::vector<int> ran;
    dispatcher.Post([&] { ran.push_back(1); });
    dispatcher.Post([] { throw std::runtime_error("ad network vanished"); });
    dispatcher.Post([&] { ran.push_back(2); });
    dispatcher.Post([] { throw 42; });
    dispatcher.Post([&] { ran.push_back(3); });
    const std::size_t first = dispatcher.Drain();
    dispatcher.Post([&] { ran.push_back(4); });
    const std::size_t second = dispatcher.Drain();

    EXPECT_EQ(first, 5u);
    EXPECT_EQ(second, 1u) << "the queue stopped working after a job threw";
    EXPECT_THAT(ran, ::testing::ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(log.messages().size(), 2u) << log.Joined();
    EXPECT_TRUE(log.Contains("ad network vanished")) << log.Joined();
}

}  // namespace
}  // namespace engine
