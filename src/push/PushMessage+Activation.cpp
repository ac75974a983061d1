#include <condition_variable>
#include <mutex>

#include "PushMessage.h"
#include "ZZPushMessage.h"
#include "config/ServiceEndpoints.h"
#include "platform/Device.h"
#include "platform/Dispatch.h"
#include "platform/Http.h"
#include "platform/Log.h"

namespace {

// The advertising identifier exists from this system version on.
constexpr double kAdvertisingIdSystemVersion = 6.0;

// Reports in flight, so tests and tools can wait for them to end.
struct ReportsInFlight {
  std::mutex mutex;
  std::condition_variable ended;
  int count = 0;  // guarded by mutex
};

ReportsInFlight& inFlight() {
  static ReportsInFlight* const reports = new ReportsInFlight;  // reports may end while statics go
  return *reports;
}

QString scrambled(const QString& text) { return ZZPushMessage::EncodingString(text).value_or(QString()); }

void sendActivationReport(const QString& appId) {
  const QString advertisingId = platform::Device::systemVersionNumber() >= kAdvertisingIdSystemVersion
                                    ? platform::Device::advertisingIdentifier()
                                    : QString();
  const QString url = ServiceEndpoints::extendActive(
      appId, ServiceEndpoints::shortVersion(), scrambled(ZZPushMessage::uniqueMacDeviceIdentifier()),
      scrambled(advertisingId), scrambled(ZZPushMessage::uniqueOpenUDID()));
  const platform::HttpResponse response = platform::Http::get(url);
  if (response.ok())
    platform::log(QStringLiteral("push analytics susscce! "));
  else
    platform::log(QStringLiteral("push analytics failed: %1 %2").arg(response.error).arg(response.errorText));
}

}  // namespace

void PushMessage::asyncAnalyticsPush(const QString& appId) {
  {
    std::lock_guard lock(inFlight().mutex);
    ++inFlight().count;
  }
  platform::Dispatch::globalAsync([appId] {
    sendActivationReport(appId);
    std::lock_guard lock(inFlight().mutex);
    if (--inFlight().count == 0) inFlight().ended.notify_all();
  });
}

void PushMessage::waitForReports() {
  std::unique_lock lock(inFlight().mutex);
  inFlight().ended.wait(lock, [] { return inFlight().count == 0; });
}
