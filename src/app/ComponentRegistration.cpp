#include "ComponentRegistration.h"

#include <QApplication>

#include "config/ServiceEndpoints.h"
#include "kits/AnalyticsTracker.h"
#include "kits/TrackerHit.h"
#include "kits/UsageAnalytics.h"
#include "maker/LookedUpComponents.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Registry.h"
#include "platform/handoff/StoreProductViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/StoreProductSheet.h"
#include "promotion/MyLib_Secret.h"
#include "promotion/ZOVGetMAC.h"

namespace {

// The kit's trackers live as long as the kit, which is never destroyed.
class TrackerObject : public platform::LookedUpObject,
                      public platform::EventTrackingOperation,
                      public platform::ScreenViewTrackingOperation {
 public:
  explicit TrackerObject(kits::Tracker* tracker) : tracker_(tracker) {}
  void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                              std::optional<qint64> value) override {
    tracker_->send(kits::TrackerHitBuilder::createEventWithCategory(category, action, label, value));
  }
  void sendView(const QString& screenName) override {
    tracker_->set(QStringLiteral("cd"), screenName);
    tracker_->send(kits::TrackerHitBuilder::createAppView());
  }

 private:
  kits::Tracker* const tracker_;
};

class TrackerKit : public platform::TrackerKitComponent {
 public:
  std::shared_ptr<platform::LookedUpObject> defaultTracker() const override {
    kits::Tracker* tracker = kits::AnalyticsTracker::sharedInstance().defaultTracker();
    return tracker ? std::make_shared<TrackerObject>(tracker) : nullptr;
  }
};

class UsageAnalyticsClient : public platform::UsageAnalyticsComponent {
 public:
  void event(const QString& eventId) override { kits::UsageAnalytics::sharedInstance().event(eventId); }
  void event(const QString& eventId, const QString& label) override {
    kits::UsageAnalytics::sharedInstance().event(eventId, label);
  }
  bool isJailbroken() const override { return kits::UsageAnalytics::sharedInstance().isJailbroken(); }
};

class Scrambler : public platform::ScramblerComponent {
 public:
  QString EncodingString(const QString& text) const override { return MyLib_Secret::EncodingString(text); }
  std::optional<QString> DecodeString(const QString& text) const override { return MyLib_Secret::DecodeString(text); }
};

// No delegate: the alert only informs, and goes away with its button.
class AlertPresenter : public platform::AlertPresenterComponent {
 public:
  void displayAlert(const QString& title, const QString& message, const QString& buttonTitle) override {
    platform::Dispatch::mainAsync(
        [title, message, buttonTitle] { (new ui::AlertView(title, message, nullptr, buttonTitle))->show(); });
  }
};

// ZOVGetMAC's shared instance lives for the whole run.
class Promotion : public platform::PromotionComponent, public platform::PromotionInstance {
 public:
  std::shared_ptr<platform::PromotionInstance> sendMessage() const override { return std::make_shared<Promotion>(); }
  void LunchADGotoDownLoad(const QString& appId, const QString& url) override {
    ZOVGetMAC::sendMessage().LunchADGotoDownLoad(appId, url);
  }
};

}  // namespace

void registerLookedUpComponents() {
  namespace names = platform::component_names;
  platform::Registry& registry = platform::Registry::shared();
  registry.registerInstance<platform::TrackerKitComponent>(names::kAnalyticsTracker, std::make_shared<TrackerKit>());
  registry.registerInstance<platform::UsageAnalyticsComponent>(names::kUsageAnalytics,
                                                               std::make_shared<UsageAnalyticsClient>());
  registry.registerInstance<platform::ScramblerComponent>(names::kMyLibSecret, std::make_shared<Scrambler>());
  registry.registerInstance<platform::AlertPresenterComponent>(names::kAlertPresenter,
                                                               std::make_shared<AlertPresenter>());
  registry.registerInstance<platform::PromotionComponent>(names::kZOVGetMAC, std::make_shared<Promotion>());
}

void installStoreSheet() {
  // Only a program with screens shows sheets (the offscreen platform counts); without
  // one, store links open in the system.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  platform::StoreProductViewController::setFactory(
      [] { return std::make_unique<ui::StoreProductSheet>(&ServiceEndpoints::storeLookup); });
}
