#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace platform {

class OperationQueue;

// Transport error codes the callers tell apart (the handset platform's values).
enum HttpError : int {
  HttpOk = 0,
  HttpUnknownError = -1,
  HttpBadUrl = -1000,  // an address holding a NUL character
  HttpTimedOut = -1001,
  HttpUnsupportedUrl = -1002,  // no scheme, or one other than http and https, also as a redirect target
  HttpCannotFindHost = -1003,
  HttpCannotConnectToHost = -1004,
  HttpNetworkConnectionLost = -1005,
  HttpNotConnectedToInternet = -1009,
  HttpDataLengthExceedsMaximum = -1103,  // the answer body is larger than the request allows
};

// Bound on an answer body unless the request names its own: far above any answer of the
// maker's services or any picture they point at, far below what would stall the app.
inline constexpr qint64 kDefaultMaximumBodyBytes = 4 * 1024 * 1024;

struct HttpRequest {
  QString method = QStringLiteral("GET");
  QString url;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
  // Seconds; 0 means the platform default (60 s).
  double timeoutSeconds = 0;
  // A longer answer body ends the exchange with HttpDataLengthExceedsMaximum.
  qint64 maximumBodyBytes = kDefaultMaximumBodyBytes;
};

struct HttpResponse {
  int error = HttpOk;  // one of HttpError; status and body are meaningful only when HttpOk
  int status = 0;
  QByteArray body;
  QString errorText;

  bool ok() const { return error == HttpOk; }
  // An answer with a 2xx status: only its body is what was asked for, not an error page.
  bool succeeded() const { return ok() && status / 100 == 2; }
};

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
