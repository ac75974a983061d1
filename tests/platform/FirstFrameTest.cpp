#include "platform/env/FirstFrame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <thread>

#include "platform/env/Dispatch.h"

using platform::Dispatch;
using platform::FirstFrame;

// Held work, from the main thread or another, waits for the release and then runs on the
// main thread in the order it came; afterwards work runs at once again.
TEST(FirstFrame, HeldWorkRunsOnTheMainThreadInOrderAtTheRelease) {
  QStringList ran;
  bool allOnMain = true;
  auto note = [&](const QString& name) {
    return [&ran, &allOnMain, name] {
      ran << name;
      allOnMain = allOnMain && Dispatch::isMainThread();
    };
  };
  FirstFrame::hold();
  FirstFrame::afterwards(note(QStringLiteral("main")));
  std::thread other([&] { FirstFrame::afterwards(note(QStringLiteral("other thread"))); });
  other.join();
  EXPECT_TRUE(ran.isEmpty());

  FirstFrame::release();
  EXPECT_EQ(ran, (QStringList{QStringLiteral("main"), QStringLiteral("other thread")}));
  EXPECT_TRUE(allOnMain);

  FirstFrame::afterwards(note(QStringLiteral("after")));
  EXPECT_EQ(ran.last(), QStringLiteral("after"));
  FirstFrame::release();  // nothing held: nothing runs twice
  EXPECT_EQ(ran.size(), 3);
}

// A window that never draws does not keep the work back for good.
TEST(FirstFrame, AHoldEndsByItselfWhenNoFrameIsDrawn) {
  bool ran = false;
  FirstFrame::hold();
  FirstFrame::afterwards([&] { ran = true; });
  EXPECT_FALSE(ran);
  const QDeadlineTimer patience(10000);
  while (!ran && !patience.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_TRUE(ran);
}

TEST(FirstFrame, WithoutAHoldWorkRunsAtOnceOnTheCallingThread) {
  std::thread::id ranOn;
  std::thread other([&] { FirstFrame::afterwards([&] { ranOn = std::this_thread::get_id(); }); });
  const std::thread::id otherId = other.get_id();
  other.join();
  EXPECT_EQ(ranOn, otherId);
}
