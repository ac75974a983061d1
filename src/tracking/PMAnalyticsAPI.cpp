#include "PMAnalyticsAPI.h"

#include "platform/env/Log.h"
#include "platform/env/Registry.h"

namespace {

namespace names = platform::component_names;

std::shared_ptr<platform::LookedUpObject> defaultTrackerOfTheKit() {
  const auto kit = platform::Registry::shared().lookUp<platform::TrackerKitComponent>(names::kAnalyticsTracker);
  return kit ? kit->defaultTracker() : nullptr;
}

std::shared_ptr<platform::ScramblerComponent> scrambler() {
  auto found = platform::Registry::shared().lookUp<platform::ScramblerComponent>(names::kMyLibSecret);
  if (!found)
    PMAnalyticsAPI::displayAlert(QStringLiteral("获取MyLib_Secret失败"), QStringLiteral("请添加MyLib_Secret.a"));
  return found;
}

std::shared_ptr<platform::UsageAnalyticsComponent> usageAnalytics() {
  return platform::Registry::shared().lookUp<platform::UsageAnalyticsComponent>(names::kUsageAnalytics);
}

}  // namespace

PMAnalyticsAPI::PMAnalyticsAPI() : ga_(defaultTrackerOfTheKit()) {}

PMAnalyticsAPI& PMAnalyticsAPI::sharedInstance() {
  static PMAnalyticsAPI instance;
  return instance;
}

void PMAnalyticsAPI::trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                                            std::optional<qint64> value) const {
  if (auto* events = dynamic_cast<platform::EventTrackingOperation*>(ga_.get()))
    events->trackEventWithCategory(category, action, label, value);
}

void PMAnalyticsAPI::displayAlert(const QString& title, const QString& message) {
  const QString button = QStringLiteral("确定");
  if (const auto presenter =
          platform::Registry::shared().lookUp<platform::AlertPresenterComponent>(names::kAlertPresenter)) {
    presenter->displayAlert(title, message, button);
    return;
  }
  platform::log(QStringLiteral("PMAnalyticsAPI: no alert presenter for the alert \"%1\": %2").arg(title, message));
}

std::optional<QString> PMAnalyticsAPI::EncodingString(const QString& text) {
  const auto found = scrambler();
  if (!found) return std::nullopt;
  return found->EncodingString(text);
}

std::optional<QString> PMAnalyticsAPI::DecodeString(const QString& text) {
  const auto found = scrambler();
  if (!found) return std::nullopt;
  return found->DecodeString(text);
}

bool PMAnalyticsAPI::isJailbroken() {
  const auto client = usageAnalytics();
  return client && client->isJailbroken();
}

void PMAnalyticsAPI::event(const QString& eventId) {
  if (const auto client = usageAnalytics()) client->event(eventId);
}

void PMAnalyticsAPI::event(const QString& eventId, const QString& label) {
  if (const auto client = usageAnalytics()) client->event(eventId, label);
}
