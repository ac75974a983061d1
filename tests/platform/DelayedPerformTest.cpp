#include "platform/DelayedPerform.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

using platform::DelayedPerform;
using platform::ManualTime;

class ManualTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ManualTime::enable(); }
  void TearDown() override { ManualTime::disable(); }
};

TEST_F(ManualTimeTest, PerformsRunOnlyWhenTheirTimeComesInDueOrder) {
  QStringList ran;
  DelayedPerform::after(8, nullptr, [&] { ran << QStringLiteral("8s"); });
  DelayedPerform::after(1.2, nullptr, [&] { ran << QStringLiteral("1.2s"); });
  DelayedPerform::after(3, nullptr, [&] { ran << QStringLiteral("3s"); });
  ManualTime::advance(1.19);
  EXPECT_TRUE(ran.empty());
  ManualTime::advance(0.01);
  EXPECT_EQ(ran, (QStringList{QStringLiteral("1.2s")}));
  ManualTime::advance(10);
  EXPECT_EQ(ran, (QStringList{QStringLiteral("1.2s"), QStringLiteral("3s"), QStringLiteral("8s")}));
  EXPECT_DOUBLE_EQ(ManualTime::elapsed(), 11.2);
}

TEST_F(ManualTimeTest, PerformScheduledByAPerformRunsInTheSameAdvanceWhenDue) {
  int chained = 0;
  DelayedPerform::after(3, nullptr, [&] { DelayedPerform::after(3, nullptr, [&] { ++chained; }); });
  ManualTime::advance(5.9);
  EXPECT_EQ(chained, 0);
  ManualTime::advance(0.1);
  EXPECT_EQ(chained, 1);
}

TEST_F(ManualTimeTest, CancelledAndContextlessPerformsNeverRun) {
  int runs = 0;
  const auto id = DelayedPerform::after(1, nullptr, [&] { ++runs; });
  auto context = std::make_unique<QObject>();
  DelayedPerform::after(1, context.get(), [&] { ++runs; });
  DelayedPerform::cancel(id);
  context.reset();
  ManualTime::advance(2);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(ManualTime::pendingCount(), 0);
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
