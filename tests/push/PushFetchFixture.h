#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "config/ServiceEndpoints.h"
#include "maker/LookedUpComponents.h"
#include "platform/env/Registry.h"
#include "promotion/MyLib_Secret.h"
#include "push/PushMessage.h"
#include "services/ReferenceServicesFixture.h"
#include "support/Recorded.h"

// The push driver against the reference services over real HTTP, with the real scrambler
// registered by name, a usage-analytics client whose jailbreak answer the test chooses and
// that keeps its events, and a tracker kit that keeps the reports: a message is handed to
// the presentation when its reception is reported.
namespace push_test {

class Scrambler : public platform::ScramblerComponent {
 public:
  QString EncodingString(const QString& text) const override { return MyLib_Secret::EncodingString(text); }
  std::optional<QString> DecodeString(const QString& text) const override { return MyLib_Secret::DecodeString(text); }
};

class UsageClient : public platform::UsageAnalyticsComponent {
 public:
  explicit UsageClient(bool jailbroken) : jailbroken_(jailbroken) {}
  void event(const QString& eventId) override { events.append({eventId}); }
  void event(const QString& eventId, const QString& label) override { events.append({eventId, label}); }
  bool isJailbroken() const override { return jailbroken_; }

  testing_support::Recorded<QStringList> events;  // the event id, then the label if any

 private:
  const bool jailbroken_;
};

// The tracker kit's default tracker: keeps each report as category, action and label, and
// the message handed on with each reception.
class ReportTracker : public platform::LookedUpObject, public platform::EventTrackingOperation {
 public:
  void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                              std::optional<qint64> value) override {
    events.append({category, action, label, value ? QString::number(*value) : QString()});
    if (action != QStringLiteral("收到推送")) return;
    std::lock_guard lock(mutex_);
    if (const std::optional<ZZAppPushMessage> message = PushMessage::shared().messagePush()) received_.append(*message);
  }
  QList<ZZAppPushMessage> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  void clear() {
    events.clear();
    std::lock_guard lock(mutex_);
    received_.clear();
  }

  testing_support::Recorded<QStringList> events;

 private:
  std::mutex mutex_;
  QList<ZZAppPushMessage> received_;  // guarded by mutex_
};

class TrackerKit : public platform::TrackerKitComponent {
 public:
  std::shared_ptr<platform::LookedUpObject> defaultTracker() const override { return tracker(); }
  // One for the process: the push library takes the default tracker once.
  static std::shared_ptr<ReportTracker> tracker() {
    static const auto shared = std::make_shared<ReportTracker>();
    return shared;
  }
};

class PushFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::shared().registerInstance<platform::ScramblerComponent>(platform::component_names::kMyLibSecret,
                                                                                std::make_shared<Scrambler>());
    platform::Registry::shared().registerInstance<platform::TrackerKitComponent>(
        platform::component_names::kAnalyticsTracker, std::make_shared<TrackerKit>());
    TrackerKit::tracker()->clear();
    setJailbroken(false);
  }
  void TearDown() override { PushMessage::waitForReports(); }

  void setJailbroken(bool jailbroken) {
    usage_ = std::make_shared<UsageClient>(jailbroken);
    platform::Registry::shared().registerInstance<platform::UsageAnalyticsComponent>(
        platform::component_names::kUsageAnalytics, usage_);
  }
  // A row in the driver's ledger, as the presentation writes it.
  static void recordShown(const QString& msgId, const QString& appId) {
    PushDataManager& ledger = PushMessage::shared().manager();
    ASSERT_TRUE(ledger.open());
    ZZAppPushMessage shown;
    shown.msgID = msgId;
    shown.appID = appId;
    ledger.saveToMessageData(shown);
  }
  void serveMessages(const nlohmann::json& messages) {
    fixture.services().state().change([&](services::ServiceData& d) { d.messages = messages; });
  }
  // One fetch as the host runs it, on a thread of its own; returns when it is done and its
  // activation report has ended.
  static void fetch() {
    std::thread host([] { PushMessage::getPushedMessageByAppID(ServiceEndpoints::storeAppId()); });
    host.join();
    PushMessage::waitForReports();
  }
  // The messages handed to the presentation since the test began.
  static QList<ZZAppPushMessage> presented() { return TrackerKit::tracker()->received(); }
  // The tracker-kit reports since the test began: category, action, label, value.
  static QList<QStringList> reports() { return TrackerKit::tracker()->events.all(); }
  QList<QStringList> usageEvents() const { return usage_->events.all(); }

  services::ReferenceServicesFixture fixture;

 private:
  std::shared_ptr<UsageClient> usage_;
};

}  // namespace push_test
