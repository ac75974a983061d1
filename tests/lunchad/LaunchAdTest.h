#pragma once

#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "lunchad/AdFirstLunchDownloader.h"
#include "maker/LookedUpComponents.h"
#include "platform/env/Environment.h"
#include "platform/env/Http.h"
#include "services/ReferenceServicesFixture.h"
#include "support/AppDriver.h"

namespace ui {
class Window;
}

namespace launchad_test {

// What the application's tracker kit would have received.
class RecordingTracker : public platform::LookedUpObject,
                         public platform::EventTrackingOperation,
                         public platform::ScreenViewTrackingOperation {
 public:
  void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                              std::optional<qint64> value) override {
    events << category + QLatin1Char('|') + action + QLatin1Char('|') + label +
                  (value ? QLatin1Char('|') + QString::number(*value) : QString());
    if (journal) *journal << QStringLiteral("tracker event ") + events.last();
  }
  void sendView(const QString& screenName) override {
    views << screenName;
    if (journal) *journal << QStringLiteral("tracker view ") + screenName;
  }

  QStringList events;  // "category|action|label"
  QStringList views;
  QStringList* journal = nullptr;  // every channel's reports in the order they were made
};

class RecordingTrackerKit : public platform::TrackerKitComponent {
 public:
  std::shared_ptr<platform::LookedUpObject> defaultTracker() const override { return tracker; }
  std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
};

class RecordingUsageAnalytics : public platform::UsageAnalyticsComponent {
 public:
  void event(const QString& eventId) override { record(eventId); }
  void event(const QString& eventId, const QString& label) override { record(eventId + QLatin1Char('|') + label); }
  bool isJailbroken() const override { return false; }

  QStringList events;  // "id" or "id|label"
  QStringList* journal = nullptr;

 private:
  void record(const QString& event) {
    events << event;
    if (journal) *journal << QStringLiteral("usage ") + event;
  }
};

class RecordingPromotion : public platform::PromotionComponent, public platform::PromotionInstance {
 public:
  std::shared_ptr<platform::PromotionInstance> sendMessage() const override {
    return instanceAvailable ? self.lock() : nullptr;
  }
  void LunchADGotoDownLoad(const QString& appId, const QString& url) override {
    taps << appId + QLatin1Char('|') + url;
    if (journal) *journal << QStringLiteral("promotion ") + taps.last();
  }

  std::weak_ptr<RecordingPromotion> self;
  bool instanceAvailable = true;
  QStringList taps;  // "appId|url"
  QStringList* journal = nullptr;
};

// Lets a test act while the launch ad's own requests (those of the main thread) block it.
class MainThreadRequestHook : public platform::ForwardingEnvironment {
 public:
  using ForwardingEnvironment::ForwardingEnvironment;
  platform::HttpResponse transfer(const platform::HttpRequest& request) override;

  // Set before the launch ad starts; runs on the main thread, before the request goes out.
  std::function<void(const platform::HttpRequest&)> beforeRequest;
};

// The launch ad on its own: a shown screen window of `screen`'s size (animations off),
// the reference services in-process over real HTTP with an empty scenario, a hand-moved
// clock, and recording stand-ins for the tracker kit, the usage-analytics client and
// ZOVGetMAC in the Registry.
class LaunchAdTest : public ::testing::Test, protected AppDriver {
 protected:
  LaunchAdTest();
  ~LaunchAdTest() override;
  void SetUp() override;
  void TearDown() override;

  // The ads the service answers, "{base}" standing for its address.
  void serveAds(const nlohmann::json& ads);
  // Plans a misbehaviour: {"path", "mode", ...} as the admin API takes it.
  void misbehave(const nlohmann::json& plan);
  // Shows the window (at the first call), starts the launch ad as the application does and
  // lets the event loop run until its fetch has ended.
  void start();

  // The measurement-protocol hits the collection endpoint received so far (after every
  // hit started has been sent), each as "t|cd" or "t|ec|ea|el|ev" with only the fields
  // present; every hit is checked to come from the launch-ad library.
  QStringList hits();
  size_t requestsTo(const std::string& pathPrefix);
  // The launch ad's view in the window, if it is still there.
  ui::Button* adView() const;

  services::ReferenceServicesFixture services;
  QSize screen{320, 568};
  std::unique_ptr<ui::Window> window;
  std::shared_ptr<AdFirstLunchDownloader> downloader;
  std::shared_ptr<RecordingTrackerKit> trackerKit = std::make_shared<RecordingTrackerKit>();
  std::shared_ptr<RecordingUsageAnalytics> usageAnalytics = std::make_shared<RecordingUsageAnalytics>();
  std::shared_ptr<RecordingPromotion> promotion = std::make_shared<RecordingPromotion>();
  int finished = 0;  // "LunchADFinishedNotification" posts
  // The reports of the tracker kit, the usage-analytics client and ZOVGetMAC and the posts of
  // "LunchADFinishedNotification" ("finished"), in the order they came.
  QStringList journal;
  std::unique_ptr<MainThreadRequestHook> requestHook;
};

}  // namespace launchad_test
