#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "config/ServiceEndpoints.h"
#include "platform/LookedUpComponents.h"
#include "platform/Registry.h"
#include "promotion/MyLib_Secret.h"
#include "push/PushMessage.h"
#include "services/ReferenceServicesFixture.h"

// The push driver against the reference services over real HTTP, with the real scrambler
// registered by name, a usage-analytics client whose jailbreak answer the test chooses, and
// a presentation that notes what it was handed.
namespace push_test {

class Scrambler : public platform::ScramblerComponent {
 public:
  QString EncodingString(const QString& text) const override { return MyLib_Secret::EncodingString(text); }
  std::optional<QString> DecodeString(const QString& text) const override { return MyLib_Secret::DecodeString(text); }
};

class UsageClient : public platform::UsageAnalyticsComponent {
 public:
  explicit UsageClient(bool jailbroken) : jailbroken_(jailbroken) {}
  void event(const QString&) override {}
  void event(const QString&, const QString&) override {}
  bool isJailbroken() const override { return jailbroken_; }

 private:
  const bool jailbroken_;
};

struct Presented {
  std::mutex mutex;
  QList<ZZAppPushMessage> messages;  // guarded by mutex
};

class PushFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::shared().registerInstance<platform::ScramblerComponent>(platform::component_names::kMyLibSecret,
                                                                                std::make_shared<Scrambler>());
    setJailbroken(false);
    PushMessage::shared().setPresentation([presented = presented_](const ZZAppPushMessage& message) {
      std::lock_guard lock(presented->mutex);
      presented->messages.append(message);
    });
  }
  void TearDown() override { PushMessage::waitForReports(); }

  static void setJailbroken(bool jailbroken) {
    platform::Registry::shared().registerInstance<platform::UsageAnalyticsComponent>(
        platform::component_names::kUsageAnalytics, std::make_shared<UsageClient>(jailbroken));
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
  QList<ZZAppPushMessage> presented() {
    std::lock_guard lock(presented_->mutex);
    return presented_->messages;
  }

  services::ReferenceServicesFixture fixture;

 private:
  std::shared_ptr<Presented> presented_ = std::make_shared<Presented>();
};

}  // namespace push_test
