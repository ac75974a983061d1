#include "platform/env/Dispatch.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <mutex>

#include "platform/env/OperationQueue.h"
#include "platform/env/RunLoopThread.h"
#include "support/EventLoop.h"

using platform::Dispatch;

TEST(Dispatch, BackgroundWorkHandsItsResultToTheMainThreadInOrder) {
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<bool> allOnMain{true};
  Dispatch::globalAsync([&] {
    EXPECT_FALSE(Dispatch::isMainThread());
    for (int i = 0; i < 5; ++i) {
      Dispatch::mainAsync([&, i] {
        if (!Dispatch::isMainThread()) allOnMain = false;
        std::lock_guard lock(mutex);
        order.push_back(i);
      });
    }
  });
  ASSERT_TRUE(runEventsUntil([&] {
    std::lock_guard lock(mutex);
    return order.size() == 5;
  }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(allOnMain);
}

TEST(Dispatch, MainSyncWaitsForTheMainThreadAndRunsInlineThere) {
  int inline_ = 0;
  Dispatch::mainSync([&] { inline_ = 1; });
  EXPECT_EQ(inline_, 1);

  std::atomic<int> fromBackground{0};
  std::atomic<bool> sawResult{false};
  Dispatch::performInBackground([&] {
    Dispatch::mainSync([&] { fromBackground = Dispatch::isMainThread() ? 2 : -1; });
    sawResult = fromBackground.load() == 2;  // mainSync returned only after the work ran
  });
  ASSERT_TRUE(runEventsUntil([&] { return sawResult.load(); }));
}

TEST(Dispatch, SerialOperationQueueRunsOneAtATimeInOrder) {
  platform::OperationQueue queue(1);
  std::vector<int> order;  // only touched by the queue's single worker
  std::atomic<int> running{0};
  std::atomic<int> maxRunning{0};
  for (int i = 0; i < 20; ++i) {
    queue.addOperation([&, i] {
      maxRunning = std::max(maxRunning.load(), ++running);
      order.push_back(i);
      --running;
    });
  }
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(maxRunning.load(), 1);
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST(Dispatch, RunLoopThreadRunsPostedWorkOnItsOwnThreadUntilStopped) {
  platform::RunLoopThread loop;
  loop.start();
  std::atomic<QThread*> ranOn{nullptr};
  std::atomic<bool> done{false};
  loop.perform([&] {
    ranOn = QThread::currentThread();
    done = true;
  });
  ASSERT_TRUE(runEventsUntil([&] { return done.load(); }));
  EXPECT_EQ(ranOn.load(), loop.thread());
  loop.stop();
  EXPECT_TRUE(loop.thread()->isFinished());
}
