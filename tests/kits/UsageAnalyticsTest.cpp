#include "kits/UsageAnalytics.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "support/RecordingKitSinks.h"

using kits::UsageAnalytics;

TEST(UsageAnalytics, EventsAreWrittenToTheLogAndKeptInOrderEvenBeforeTheStart) {
  UsageAnalytics& client = UsageAnalytics::sharedInstance();
  const auto& recorded = testing_support::RecordingUsageAnalyticsSink::installed();
  ::testing::internal::CaptureStderr();
  client.event(QStringLiteral("启动广告sdk展示"));
  client.startWithAppkey(QStringLiteral("5f3a9c1e7b2d4a6c8e0f1a2b"), UsageAnalytics::Batch,
                         QStringLiteral("App Store"));
  client.setAppVersion(QStringLiteral("1.2.0"));
  client.setLogEnabled(false);
  client.event(QStringLiteral("-内部推送"), QStringLiteral("取消"));
  const QString log = QString::fromStdString(::testing::internal::GetCapturedStderr());

  EXPECT_EQ(recorded.events.all(),
            (QList<UsageAnalytics::Event>{{QStringLiteral("启动广告sdk展示"), QString()},
                                          {QStringLiteral("-内部推送"), QStringLiteral("取消")}}));
  EXPECT_TRUE(log.contains(QStringLiteral("event \"启动广告sdk展示\""))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("event \"-内部推送\" label \"取消\" version 1.2.0 channel App Store")))
      << log.toStdString();
  const UsageAnalytics::Configuration configuration = client.configuration();
  EXPECT_TRUE(configuration.started);
  EXPECT_EQ(configuration.reportPolicy, UsageAnalytics::Batch);
  EXPECT_EQ(configuration.channel, QStringLiteral("App Store"));
  EXPECT_EQ(configuration.appVersion, QStringLiteral("1.2.0"));
  EXPECT_FALSE(configuration.logEnabled);
}

TEST(UsageAnalytics, TheLogSwitchSilencesDiagnosticsOnly) {
  UsageAnalytics& client = UsageAnalytics::sharedInstance();
  client.setLogEnabled(false);
  ::testing::internal::CaptureStderr();
  client.setAppVersion(QStringLiteral("1.2.0"));
  client.event(QStringLiteral("e"));
  const QString log = QString::fromStdString(::testing::internal::GetCapturedStderr());
  EXPECT_FALSE(log.contains(QStringLiteral("application version"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("event \"e\""))) << log.toStdString();
}
