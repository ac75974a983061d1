#include "platform/env/DelayedPerform.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <memory>

#include "platform/env/RunLoopThread.h"
#include "platform/testing/ManualClock.h"
#include "support/QtPrinters.h"

using platform::DelayedPerform;
using platform::ManualClock;

class ManualTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Environment::install(&clock_); }
  void TearDown() override { platform::Environment::install(nullptr); }

  const QDateTime start_{QDate(2014, 10, 20), QTime(12, 0), Qt::UTC};
  ManualClock clock_{platform::Environment::current(), start_};
};

TEST_F(ManualTimeTest, PerformsRunOnlyWhenTheirTimeComesInDueOrder) {
  QStringList ran;
  DelayedPerform::after(8, nullptr, [&] { ran << QStringLiteral("8s"); });
  DelayedPerform::after(1.2, nullptr, [&] { ran << QStringLiteral("1.2s"); });
  DelayedPerform::after(3, nullptr, [&] { ran << QStringLiteral("3s"); });
  clock_.advance(1.19);
  EXPECT_TRUE(ran.empty());
  clock_.advance(0.01);
  EXPECT_EQ(ran, (QStringList{QStringLiteral("1.2s")}));
  clock_.advance(10);
  EXPECT_EQ(ran, (QStringList{QStringLiteral("1.2s"), QStringLiteral("3s"), QStringLiteral("8s")}));
  EXPECT_DOUBLE_EQ(clock_.elapsed(), 11.2);
}

TEST_F(ManualTimeTest, PerformScheduledByAPerformRunsInTheSameAdvanceWhenDue) {
  int chained = 0;
  DelayedPerform::after(3, nullptr, [&] { DelayedPerform::after(3, nullptr, [&] { ++chained; }); });
  clock_.advance(5.9);
  EXPECT_EQ(chained, 0);
  clock_.advance(0.1);
  EXPECT_EQ(chained, 1);
}

TEST_F(ManualTimeTest, CancelledAndContextlessPerformsNeverRun) {
  int runs = 0;
  const auto id = DelayedPerform::after(1, nullptr, [&] { ++runs; });
  auto context = std::make_unique<QObject>();
  DelayedPerform::after(1, context.get(), [&] { ++runs; });
  DelayedPerform::cancel(id);
  context.reset();
  clock_.advance(2);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(clock_.pendingCount(), 0);
}

// The clock and the timers move together: a perform sees the time it was due at, and the
// clock reads the moved time afterwards.
TEST_F(ManualTimeTest, NowMovesWithThePerformsThatFallDue) {
  QDateTime seenByPerform;
  DelayedPerform::after(3, nullptr, [&] { seenByPerform = platform::Environment::current().now(); });
  EXPECT_EQ(platform::Environment::current().now(), start_);
  clock_.advance(2.999);
  EXPECT_FALSE(seenByPerform.isValid());
  EXPECT_EQ(platform::Environment::current().now(), start_.addMSecs(2999));
  clock_.advance(2);
  EXPECT_EQ(seenByPerform, start_.addSecs(3));
  EXPECT_EQ(platform::Environment::current().now(), start_.addMSecs(4999));
}

// A perform scheduled on a thread with its own event loop runs there, never on the thread
// that moves the clock, and only once the clock reaches it.
TEST_F(ManualTimeTest, PerformRunsOnTheRunLoopThatScheduledIt) {
  platform::RunLoopThread worker;
  worker.start();
  std::atomic<bool> scheduled{false};
  std::atomic<QThread*> ranOn{nullptr};
  worker.perform([&] {
    DelayedPerform::after(3, nullptr, [&] { ranOn = QThread::currentThread(); });
    scheduled = true;
  });
  QElapsedTimer waited;
  waited.start();
  while (!scheduled && waited.elapsed() < 5000) QThread::msleep(1);
  ASSERT_TRUE(scheduled);
  clock_.advance(2.9);
  QThread::msleep(50);
  EXPECT_EQ(ranOn.load(), nullptr);
  clock_.advance(0.1);
  while (!ranOn && waited.elapsed() < 5000) QThread::msleep(1);
  EXPECT_EQ(ranOn.load(), worker.thread());
}

TEST(DelayedPerform, RealTimersFireOnTheEventLoopAndCanBeCancelled) {
  int fired = 0, cancelled = 0;
  DelayedPerform::after(0.01, nullptr, [&] { ++fired; });
  DelayedPerform::cancel(DelayedPerform::after(0.01, nullptr, [&] { ++cancelled; }));
  QElapsedTimer timer;
  timer.start();
  while (fired == 0 && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
}
