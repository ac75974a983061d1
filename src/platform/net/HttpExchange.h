#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What one HTTP exchange is: the request, the answer and the transport's error codes. The
// transport below the environment and every caller above it share these.
namespace platform {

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

}  // namespace platform
