#pragma once

#include <QString>
#include <functional>

#include "platform/net/HttpExchange.h"

namespace platform {

class OperationQueue;

// There is no local cache: every request goes to the network (the installed environment's
// transfer, which a test or the screenshot tour may switch off). Only http and https
// addresses are fetched, exactly as given: one holding a NUL (HttpBadUrl) or without an
// http or https scheme (HttpUnsupportedUrl) fails at once, before the environment sees it.
// Proxies come from the usual environment (http_proxy, https_proxy, all_proxy, no_proxy);
// loopback addresses are always reached directly.
class Http {
 public:
  static HttpResponse get(const QString& url, double timeoutSeconds = 0);
  // REQUIRES: nothing; blocks the calling thread until the exchange ends or times out.
  static HttpResponse sendSynchronous(const HttpRequest& request);
  // The exchange and the completion both run on `queue` (the shared background queue when null).
  static void sendAsynchronous(const HttpRequest& request, std::function<void(const HttpResponse&)> completion,
                               OperationQueue* queue = nullptr);
};

}  // namespace platform
