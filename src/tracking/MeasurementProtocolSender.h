#pragma once

#include <QByteArray>
#include <functional>

#include "platform/env/Http.h"

namespace tracking {

// Posts measurement-protocol hits to the analytics collection endpoint
// (ServiceEndpoints::analyticsCollectUrl): one POST per hit with the form content type,
// 10 seconds time-out, sent off the calling thread among the background reports
// (platform::BackgroundReports, in the order sent) and never waited for. A hit that does
// not get through is lost: there is no retry. The body is written to the debug log before
// it goes out.
class MeasurementProtocolSender {
 public:
  enum class TransportErrors {
    Log,     // the launch-ad library: "post ga protocol error!---" with the error and the endpoint
    Ignore,  // the push library
  };

  // Returns at once. `done`, when given, runs on the reports' thread with the outcome; not
  // for a hit dropped unsent (also every hit sent once the quit has begun, logged).
  static void send(const QByteArray& body, TransportErrors transportErrors,
                   std::function<void(const platform::HttpResponse&)> done = {});

  // Waits until every hit sent so far has ended or was dropped. For tests and tools.
  static void waitForHits();
};

}  // namespace tracking
