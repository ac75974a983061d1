#include "platform/net/CurlTransport.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpExchange.h"

namespace platform {
namespace {

// Loopback peers are always reached directly, whatever proxy the environment names.
constexpr char kLoopback[] = "localhost,127.0.0.0/8,::1";

struct BodySink {
  QByteArray* body;
  qint64 maximum;
  bool overflowed = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<BodySink*>(target);
  const qint64 length = static_cast<qint64>(size * count);
  if (sink->body->size() + length > sink->maximum) {
    sink->overflowed = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  sink->body->append(data, static_cast<qsizetype>(length));
  return size * count;
}

// Setting CURLOPT_NOPROXY replaces the environment's no_proxy, so the user's list is
// carried over; curl reads "*" as "every host" only when it stands alone.
QByteArray noProxyList() {
  const QByteArray user = (qEnvironmentVariableIsSet("no_proxy") ? qgetenv("no_proxy") : qgetenv("NO_PROXY")).trimmed();
  if (user == "*") return user;
  return user.isEmpty() ? QByteArray(kLoopback) : QByteArray(kLoopback) + ',' + user;
}

int mapError(CURLcode code, long osErrno) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
      return HttpCannotFindHost;
    case CURLE_COULDNT_CONNECT:
      // A missing route is "not connected", a refused port is "cannot connect".
      if (osErrno == ENETUNREACH || osErrno == EHOSTUNREACH || osErrno == ENETDOWN) return HttpNotConnectedToInternet;
      return HttpCannotConnectToHost;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return HttpNetworkConnectionLost;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return HttpUnsupportedUrl;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpDataLengthExceedsMaximum;
    default:
      return HttpUnknownError;
  }
}

}  // namespace

HttpResponse curlTransfer(const HttpRequest& request) {
  HttpResponse response;
  const CurlLibrary* lib = CurlLibrary::shared(&response.errorText);
  if (!lib) {
    response.error = HttpUnknownError;
    return response;
  }
  std::unique_ptr<CURL, decltype(lib->easyCleanup)> curl(lib->easyInit(), lib->easyCleanup);
  if (!curl) {
    response.error = HttpUnknownError;
    response.errorText = QStringLiteral("curl_easy_init failed");
    return response;
  }
  const QByteArray url = request.url.toUtf8();
  const double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 60.0;
  lib->easySetopt(curl.get(), CURLOPT_URL, url.constData());
  lib->easySetopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  lib->easySetopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
  BodySink sink{&response.body, std::max<qint64>(request.maximumBodyBytes, 0)};
  lib->easySetopt(curl.get(), CURLOPT_WRITEFUNCTION, &appendBody);
  lib->easySetopt(curl.get(), CURLOPT_WRITEDATA, &sink);
  // An announced length over the bound is refused before any of the body is read.
  lib->easySetopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.maximum));
  // Addresses come from peers (pictures, links in messages): nothing but the web, also
  // after a redirect, so a peer cannot make the app read local files or other services.
  lib->easySetopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  lib->easySetopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->easySetopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  lib->easySetopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  const QByteArray noProxy = noProxyList();
  lib->easySetopt(curl.get(), CURLOPT_NOPROXY, noProxy.constData());

  struct curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers)
    headers = lib->slistAppend(headers, (name + ": " + value).constData());
  std::unique_ptr<curl_slist, decltype(lib->slistFreeAll)> headerList(headers, lib->slistFreeAll);
  if (headers) lib->easySetopt(curl.get(), CURLOPT_HTTPHEADER, headers);

  if (request.method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0) {
    lib->easySetopt(curl.get(), CURLOPT_POST, 1L);
    lib->easySetopt(curl.get(), CURLOPT_POSTFIELDS, request.body.constData());
    lib->easySetopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  } else if (request.method.compare(QLatin1String("GET"), Qt::CaseInsensitive) != 0) {
    const QByteArray method = request.method.toUtf8();
    lib->easySetopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.constData());
  }

  const CURLcode code = lib->easyPerform(curl.get());
  if (code != CURLE_OK) {
    long osErrno = 0;
    lib->easyGetinfo(curl.get(), CURLINFO_OS_ERRNO, &osErrno);
    response.error = sink.overflowed ? HttpDataLengthExceedsMaximum : mapError(code, osErrno);
    response.errorText = sink.overflowed || code == CURLE_FILESIZE_EXCEEDED
                             ? QStringLiteral("The answer is larger than %1 bytes.").arg(sink.maximum)
                             : QString::fromUtf8(lib->easyStrerror(code));
    response.body.clear();
    return response;
  }
  long status = 0;
  lib->easyGetinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  return response;
}

}  // namespace platform
