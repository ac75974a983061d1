#include "platform/notify/DesktopNotifications.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "support/QtPrinters.h"
#include "support/TestNotificationService.h"

// The client against a notification service on the private session bus this program runs
// on (dbus-run-session), as it would talk to a desktop's.
namespace {

using platform::DesktopNotifications;

class DesktopNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(service_.registered()) << "no private session bus: run under dbus-run-session"; }

  // Posts and waits until the service has it; the id the service gave it.
  uint post(const QString& summary, const QString& body) {
    const size_t before = service_.posted().size();
    notifications_.notify(summary, body);
    EXPECT_TRUE(QTest::qWaitFor([&] { return service_.posted().size() > before; }));
    return service_.posted().empty() ? 0 : service_.posted().back().id;
  }

  TestNotificationService service_;
  DesktopNotifications notifications_{QStringLiteral("Nivora"), QStringLiteral("app.nivora.Nivora"),
                                      QStringLiteral("app.nivora.Nivora")};
};

TEST_F(DesktopNotificationsTest, PostsTheTextAsAClickableNotificationOfTheApplication) {
  post(QStringLiteral("3 个未接来电"), QStringLiteral("李雷"));
  ASSERT_EQ(service_.posted().size(), 1u);
  const TestNotificationService::Posted& posted = service_.posted().front();
  EXPECT_EQ(posted.summary, QStringLiteral("3 个未接来电"));
  EXPECT_EQ(posted.body, QStringLiteral("李雷"));
  EXPECT_EQ(posted.applicationName, QStringLiteral("Nivora"));
  EXPECT_EQ(posted.icon, QStringLiteral("app.nivora.Nivora"));
  EXPECT_EQ(posted.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("app.nivora.Nivora"));
  ASSERT_GE(posted.actions.size(), 2);
  EXPECT_EQ(posted.actions.front(), QStringLiteral("default"));
}

// Only a click on the body of one of ours: not another action, not another program's
// notification, not one the user has closed since.
TEST_F(DesktopNotificationsTest, TellsAClickOnItsOwnNotificationOnly) {
  QSignalSpy activated(&notifications_, &DesktopNotifications::activated);
  const uint first = post(QStringLiteral("1 个未接来电"), QStringLiteral("13800138000"));
  const uint second = post(QStringLiteral("2 个未接来电"), QStringLiteral("李雷"));
  ASSERT_NE(first, second);

  struct Step {
    uint id;
    const char* action;
    bool closeFirst;
    bool told;
  };
  const Step steps[] = {
      {second, "default", false, true},        {first, "default", false, true}, {second, "reply", false, false},
      {second + 100, "default", false, false}, {first, "default", true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "id " << step.id << " action " << step.action << " closed " << step.closeFirst);
    activated.clear();
    if (step.closeFirst) service_.emitNotificationClosed(step.id);
    service_.emitActionInvoked(step.id, QString::fromLatin1(step.action));
    // The service's signals arrive in order: once a click that is told has come, one sent
    // before it has come too.
    if (!step.told) service_.emitActionInvoked(second, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activated.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(activated.size(), 1);
  }
}

TEST(DesktopNotificationsWithoutService, PostingShowsNothingAndFailsQuietly) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
  DesktopNotifications notifications(QStringLiteral("Nivora"), QStringLiteral("app.nivora.Nivora"),
                                     QStringLiteral("app.nivora.Nivora"));
  QSignalSpy activated(&notifications, &DesktopNotifications::activated);
  notifications.notify(QStringLiteral("1 个未接来电"), QStringLiteral("13800138000"));
  notifications.notify(QStringLiteral("2 个未接来电"), QStringLiteral("13800138000"));
  // The bus answers that nobody owns the name: a call on the same connection is answered
  // after those. A service that appears later is posted to as usual, and only what came
  // after it.
  EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(DesktopNotifications::kService).value());
  TestNotificationService service;
  ASSERT_TRUE(service.registered());
  notifications.notify(QStringLiteral("3 个未接来电"), QStringLiteral("李雷"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !service.posted().empty(); }));
  EXPECT_EQ(service.posted().size(), 1u);
  EXPECT_EQ(service.posted().front().summary, QStringLiteral("3 个未接来电"));
  EXPECT_EQ(activated.size(), 0);
}

TEST(DesktopNotificationsWithoutBus, PostingShowsNothingAndFailsQuietly) {
  // Before the first use of the session bus in this process.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nivora-test-bus");
  DesktopNotifications notifications(QStringLiteral("Nivora"), QStringLiteral("app.nivora.Nivora"),
                                     QStringLiteral("app.nivora.Nivora"));
  notifications.notify(QStringLiteral("1 个未接来电"), QStringLiteral("13800138000"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
}

}  // namespace
