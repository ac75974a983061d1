#pragma once

#include <QByteArray>
#include <QVariantMap>
#include <memory>

#include "kits/PushNotificationClient.h"
#include "kits/UsageAnalytics.h"
#include "support/Recorded.h"

namespace testing_support {

// Record the reports of the outside kits. Each `installed()` adds the process's one
// recorder to its kit the first time it is called, so a fixture calls it in its set-up,
// before the reports it wants to read (each test case runs in its own process).
class RecordingUsageAnalyticsSink : public kits::UsageAnalytics::Sink {
 public:
  static RecordingUsageAnalyticsSink& installed() {
    static const std::shared_ptr<RecordingUsageAnalyticsSink> sink = [] {
      auto recorder = std::make_shared<RecordingUsageAnalyticsSink>();
      kits::UsageAnalytics::sharedInstance().addSink(recorder);
      return recorder;
    }();
    return *sink;
  }
  void eventReported(const kits::UsageAnalytics::Event& event, const kits::UsageAnalytics::Configuration&) override {
    events.append(event);
  }

  Recorded<kits::UsageAnalytics::Event> events;
};

class RecordingPushSink : public kits::PushNotificationClient::Sink {
 public:
  static RecordingPushSink& installed() {
    static const std::shared_ptr<RecordingPushSink> sink = [] {
      auto recorder = std::make_shared<RecordingPushSink>();
      kits::PushNotificationClient::sharedInstance().addSink(recorder);
      return recorder;
    }();
    return *sink;
  }
  void deviceTokenRegistered(const QByteArray& deviceToken) override { deviceTokens.append(deviceToken); }
  void remoteNotificationReceived(const QVariantMap& userInfo) override {
    receivedRemoteNotifications.append(userInfo);
  }

  Recorded<QByteArray> deviceTokens;
  Recorded<QVariantMap> receivedRemoteNotifications;
};

}  // namespace testing_support
