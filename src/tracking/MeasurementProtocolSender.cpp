#include "MeasurementProtocolSender.h"

#include "config/ServiceEndpoints.h"
#include "platform/env/BackgroundReports.h"
#include "platform/env/Log.h"
#include "platform/env/QuitGuard.h"

namespace tracking {
namespace {

constexpr double kTimeoutSeconds = 10;

platform::BackgroundReports& hits() {
  static auto* const shared = new platform::BackgroundReports;  // hits may end while statics go
  return *shared;
}

}  // namespace

void MeasurementProtocolSender::send(const QByteArray& body, TransportErrors transportErrors,
                                     std::function<void(const platform::HttpResponse&)> done) {
  // What the hit would read (the endpoints, the queue) may be going with the program.
  if (platform::QuitGuard::hasBegun()) {
    platform::log(QStringLiteral("measurement protocol hit after the quit began: dropped unsent"));
    return;
  }
  platform::QuitGuard::watch();
  platform::HttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = ServiceEndpoints::analyticsCollectUrl();
  // No header of our own: a POST body goes out as application/x-www-form-urlencoded.
  request.body = body;
  request.timeoutSeconds = kTimeoutSeconds;
  platform::log(QStringLiteral("measurement protocol hit: %1").arg(QString::fromUtf8(body)));
  hits().run([request, transportErrors, done = std::move(done)] {
    const platform::HttpResponse response = platform::Http::sendSynchronous(request);
    if (!response.ok() && transportErrors == TransportErrors::Log) {
      platform::log(QStringLiteral("post ga protocol error!---%1 (%2, %3)")
                        .arg(response.errorText)
                        .arg(response.error)
                        .arg(request.url));
    }
    if (done) done(response);
  });
}

void MeasurementProtocolSender::waitForHits() { hits().waitUntilAllEnded(); }

}  // namespace tracking
