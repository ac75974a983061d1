#include "ZZPushMessage.h"

#include "ZZAppPushMessage.h"

#include "maker/LookedUpComponents.h"
#include "platform/env/Device.h"
#include "platform/env/Log.h"
#include "platform/env/Registry.h"
#include "tracking/MeasurementProtocolHit.h"
#include "tracking/MeasurementProtocolSender.h"

namespace {

namespace names = platform::component_names;

std::shared_ptr<platform::UsageAnalyticsComponent> usageAnalytics() {
  return platform::Registry::shared().lookUp<platform::UsageAnalyticsComponent>(names::kUsageAnalytics);
}

std::shared_ptr<platform::LookedUpObject> defaultTrackerOfTheKit() {
  const auto kit = platform::Registry::shared().lookUp<platform::TrackerKitComponent>(names::kAnalyticsTracker);
  return kit ? kit->defaultTracker() : nullptr;
}

}  // namespace

ZZPushMessage::TrackerKitTooOld::TrackerKitTooOld()
    : std::runtime_error("GA统计失败: the analytics tracker kit cannot build events; add version 3.0 or later") {}

ZZPushMessage::ZZPushMessage() : ga_(defaultTrackerOfTheKit()) {}

ZZPushMessage& ZZPushMessage::sharedInstance() {
  static ZZPushMessage instance;
  return instance;
}

void ZZPushMessage::trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                                           std::optional<qint64> value) const {
  if (!ga_) {
    platform::log(QStringLiteral("ZZPushMessage: no analytics tracker for the event %1/%2").arg(category, action));
    return;
  }
  auto* events = dynamic_cast<platform::EventTrackingOperation*>(ga_.get());
  if (!events) {
    platform::log(QStringLiteral("ZZPushMessage: the analytics tracker kit cannot build events"));
    throw TrackerKitTooOld();
  }
  events->trackEventWithCategory(category, action, label, value);
}

void ZZPushMessage::gaMPEventWithCategory(const QString& category, const QString& action, const QString& label,
                                          std::optional<qint64>) const {
  tracking::MeasurementProtocolSender::send(tracking::MeasurementProtocolHit::pushEvent(category, action, label),
                                            tracking::MeasurementProtocolSender::TransportErrors::Ignore);
}

void ZZPushMessage::reportPresentation(const QString& category, const QString& action,
                                       const ZZAppPushMessage& message) const {
  const QString label = QStringLiteral("%1|%2|%3").arg(message.title, message.msg, message.msgUrl);
  trackEventWithCategory(category, action, label, std::nullopt);
  gaMPEventWithCategory(category, action, label, std::nullopt);
}

bool ZZPushMessage::isJailbroken() {
  const auto client = usageAnalytics();
  return client && client->isJailbroken();
}

std::optional<QString> ZZPushMessage::EncodingString(const QString& text) {
  const auto scrambler = platform::Registry::shared().lookUp<platform::ScramblerComponent>(names::kMyLibSecret);
  if (!scrambler) {
    displayAlert(QStringLiteral("获取MyLib_Secret失败"), QStringLiteral("请添加MyLib_Secret.a"));
    return std::nullopt;
  }
  return scrambler->EncodingString(text);
}

QString ZZPushMessage::uniqueMacDeviceIdentifier() { return QLatin1String(""); }

QString ZZPushMessage::uniqueOpenUDID() { return platform::Device::crossApplicationIdentifier(); }

void ZZPushMessage::event(const QString& eventId) {
  if (const auto client = usageAnalytics()) client->event(eventId);
}

void ZZPushMessage::event(const QString& eventId, const QString& label) {
  if (const auto client = usageAnalytics()) client->event(eventId, label);
}

void ZZPushMessage::displayAlert(const QString& title, const QString& message) {
  if (const auto presenter =
          platform::Registry::shared().lookUp<platform::AlertPresenterComponent>(names::kAlertPresenter)) {
    presenter->displayAlert(title, message, QStringLiteral("确定"));
    return;
  }
  platform::log(QStringLiteral("ZZPushMessage: no alert presenter for the alert \"%1\": %2").arg(title, message));
}
