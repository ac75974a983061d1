#include "platform/env/BackgroundThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/env/Dispatch.h"

using platform::BackgroundThreads;
using platform::Dispatch;

// Work that runs until it is asked to stop, and then still needs the main thread once: the
// stop waits for both, and only asks while it waits.
TEST(BackgroundThreads, StopAllWaitsForEveryThreadEvenOneWaitingForTheMainThread) {
  std::atomic<int> ended{0};
  std::atomic<bool> ranOnMain{false};
  for (int i = 0; i < 3; ++i) {
    Dispatch::performInBackground([&] {
      while (!BackgroundThreads::stopRequested()) std::this_thread::yield();
      Dispatch::mainSync([&] { ranOnMain = Dispatch::isMainThread(); });
      ++ended;
    });
  }
  EXPECT_FALSE(BackgroundThreads::stopRequested());
  BackgroundThreads::stopAll();
  EXPECT_EQ(ended.load(), 3);
  EXPECT_TRUE(ranOnMain.load());
  EXPECT_FALSE(BackgroundThreads::stopRequested());

  // With nothing running it returns at once, and a later thread is not asked to stop.
  BackgroundThreads::stopAll();
  std::atomic<int> later{0};
  Dispatch::performInBackground([&] { later = BackgroundThreads::stopRequested() ? 2 : 1; });
  while (later.load() == 0) std::this_thread::yield();
  EXPECT_EQ(later.load(), 1);
}
