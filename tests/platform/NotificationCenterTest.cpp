#include "platform/notify/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QThread>
#include <thread>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, DeliversObjectAndUserInfoSynchronouslyOnThePostingThread) {
  NotificationCenter center;
  int observer = 0;
  QString seenName;
  bool seenObject = false;
  QVariantMap seenInfo;
  std::thread::id deliveredOn;
  center.addObserver(&observer, QStringLiteral("AssressBookAuthorizationSuccess"), [&](const Notification& n) {
    seenName = n.name;
    seenObject = std::any_cast<bool>(n.object);
    seenInfo = n.userInfo;
    deliveredOn = std::this_thread::get_id();
  });
  std::thread poster([&] {
    center.postNotificationName(QStringLiteral("AssressBookAuthorizationSuccess"), true,
                                {{QStringLiteral("newReplies"), QVariantList{1, 2}}});
  });
  const auto posterId = poster.get_id();
  poster.join();
  EXPECT_EQ(seenName, QStringLiteral("AssressBookAuthorizationSuccess"));
  EXPECT_TRUE(seenObject);
  EXPECT_EQ(seenInfo.value(QStringLiteral("newReplies")).toList().size(), 2);
  EXPECT_EQ(deliveredOn, posterId);
}

TEST(NotificationCenter, OnlyObserversOfThatNameAreCalled) {
  NotificationCenter center;
  int a = 0, b = 0;
  int callsA = 0, callsB = 0;
  center.addObserver(&a, QStringLiteral("GetFeedback"), [&](const Notification&) { ++callsA; });
  center.addObserver(&b, QStringLiteral("LunchADFinishedNotification"), [&](const Notification&) { ++callsB; });
  center.postNotificationName(QStringLiteral("GetFeedback"));
  EXPECT_EQ(callsA, 1);
  EXPECT_EQ(callsB, 0);
}

TEST(NotificationCenter, RemovalByObserverAndByName) {
  NotificationCenter center;
  int observer = 0;
  int first = 0, second = 0;
  center.addObserver(&observer, QStringLiteral("first"), [&](const Notification&) { ++first; });
  center.addObserver(&observer, QStringLiteral("second"), [&](const Notification&) { ++second; });
  center.removeObserver(&observer, QStringLiteral("first"));
  center.postNotificationName(QStringLiteral("first"));
  center.postNotificationName(QStringLiteral("second"));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  center.removeObserver(&observer);
  center.postNotificationName(QStringLiteral("second"));
  EXPECT_EQ(second, 1);
  EXPECT_EQ(center.observerCount(QStringLiteral("second")), 0);
}

TEST(NotificationCenter, ObserverMayRemoveItselfAndOthersDuringDelivery) {
  NotificationCenter center;
  int self = 0, other = 0;
  int selfCalls = 0, otherCalls = 0;
  center.addObserver(&self, QStringLiteral("tap"), [&](const Notification&) {
    ++selfCalls;
    center.removeObserver(&self);
    center.removeObserver(&other);
  });
  center.addObserver(&other, QStringLiteral("tap"), [&](const Notification&) { ++otherCalls; });
  center.postNotificationName(QStringLiteral("tap"));
  center.postNotificationName(QStringLiteral("tap"));
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(otherCalls, 0);
}

TEST(NotificationCenter, RemoveThenAddKeepsExactlyOneRegistration) {
  NotificationCenter center;
  int observer = 0;
  int calls = 0;
  for (int i = 0; i < 3; ++i) {
    center.removeObserver(&observer, QStringLiteral("LunchADFinishedNotification"));
    center.addObserver(&observer, QStringLiteral("LunchADFinishedNotification"), [&](const Notification&) { ++calls; });
  }
  center.postNotificationName(QStringLiteral("LunchADFinishedNotification"));
  EXPECT_EQ(calls, 1);
}
