#include "CurlTransport.h"

#include <curl/curl.h>

#include <cerrno>
#include <memory>

#include "Http.h"

namespace platform {
namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size * count));
  return size * count;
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
    default:
      return HttpUnknownError;
  }
}

}  // namespace

HttpResponse curlTransfer(const HttpRequest& request) {
  static CurlGlobal global;
  HttpResponse response;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    response.error = HttpUnknownError;
    response.errorText = QStringLiteral("curl_easy_init failed");
    return response;
  }
  const QByteArray url = request.url.toUtf8();
  const double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 60.0;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &appendBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  // Proxies from the environment would send loopback traffic elsewhere.
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");

  struct curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).constData());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);
  if (headers) curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);

  if (request.method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0) {
    curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  } else if (request.method.compare(QLatin1String("GET"), Qt::CaseInsensitive) != 0) {
    const QByteArray method = request.method.toUtf8();
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.constData());
  }

  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) {
    long osErrno = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_OS_ERRNO, &osErrno);
    response.error = mapError(code, osErrno);
    response.errorText = QString::fromUtf8(curl_easy_strerror(code));
    response.body.clear();
    return response;
  }
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  return response;
}

}  // namespace platform
