// The library's reports: measurement-protocol hits it posts itself, and the tracker kit
// and the usage-analytics client when the application has them.
#include "AdFirstLunchDownloader.h"

#include "platform/env/Log.h"
#include "platform/env/Registry.h"
#include "tracking/MeasurementProtocolHit.h"
#include "tracking/MeasurementProtocolSender.h"

namespace {

std::shared_ptr<platform::UsageAnalyticsComponent> usageAnalytics() {
  return platform::Registry::shared().lookUp<platform::UsageAnalyticsComponent>(
      platform::component_names::kUsageAnalytics);
}

void post(const QByteArray& body) {
  tracking::MeasurementProtocolSender::send(body, tracking::MeasurementProtocolSender::TransportErrors::Log);
}

}  // namespace

void AdFirstLunchDownloader::protocolGAWithTid(const QString& tid, const QString& category, const QString& ea,
                                               const QString& ev, const QString& el) {
  tracking::HitSource source = tracking::HitSource::launchAdLibrary();
  source.trackingId = tid;
  post(tracking::MeasurementProtocolHit::event(source, tracking::MeasurementProtocolHit::launchAdTemplate(el, ev),
                                               category, ea, el, ev));
}

void AdFirstLunchDownloader::protocolViewWithCategory(const QString& screenName) {
  post(tracking::MeasurementProtocolHit::screenView(tracking::HitSource::launchAdLibrary(), screenName));
}

void AdFirstLunchDownloader::trackEventWithCategory(const QString& category, const QString& action,
                                                    const QString& label, std::optional<qint64> value) {
  if (!ga_) return;
  auto* events = dynamic_cast<platform::EventTrackingOperation*>(ga_.get());
  if (!events) {
    platform::log(QStringLiteral("开屏广告: 跟踪器不支持事件 (GAIDictionaryBuilder)"));
    return;
  }
  events->trackEventWithCategory(category, action, label, value);
}

void AdFirstLunchDownloader::sendView(const QString& screenName) {
  if (auto* views = dynamic_cast<platform::ScreenViewTrackingOperation*>(ga_.get())) views->sendView(screenName);
}

void AdFirstLunchDownloader::event(const QString& eventId) {
  if (const auto client = usageAnalytics()) client->event(eventId);
}

void AdFirstLunchDownloader::event(const QString& eventId, const QString& label) {
  if (const auto client = usageAnalytics()) client->event(eventId, label);
}
