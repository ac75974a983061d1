#include "PushMessage.h"
#include "ZZPushMessage.h"
#include "config/ServiceEndpoints.h"
#include "platform/env/BackgroundReports.h"
#include "platform/env/Device.h"
#include "platform/env/Http.h"
#include "platform/env/Log.h"

namespace {

// The advertising identifier exists from this system version on.
constexpr double kAdvertisingIdSystemVersion = 6.0;

platform::BackgroundReports& reports() {
  static auto* const shared = new platform::BackgroundReports;  // reports may end while statics go
  return *shared;
}

QString scrambled(const QString& text) { return ZZPushMessage::EncodingString(text).value_or(QString()); }

void sendActivationReport(const QString& appId) {
  const QString advertisingId = platform::Device::systemVersionNumber() >= kAdvertisingIdSystemVersion
                                    ? platform::Device::advertisingIdentifier()
                                    : QString();
  const QString url = ServiceEndpoints::extendActive(
      appId, ServiceEndpoints::shortVersion(), scrambled(ZZPushMessage::uniqueMacDeviceIdentifier()),
      scrambled(advertisingId), scrambled(ZZPushMessage::uniqueOpenUDID()));
  const platform::HttpResponse response = platform::Http::get(url, platform::BackgroundReports::kTimeoutSeconds);
  if (response.ok())
    platform::log(QStringLiteral("push analytics susscce! "));
  else
    platform::log(QStringLiteral("push analytics failed: %1 %2").arg(response.error).arg(response.errorText));
}

}  // namespace

void PushMessage::asyncAnalyticsPush(const QString& appId) {
  reports().run([appId] { sendActivationReport(appId); });
}

void PushMessage::waitForReports() { reports().waitUntilAllEnded(); }
