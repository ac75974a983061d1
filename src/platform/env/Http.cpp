#include "platform/env/Http.h"

#include <optional>

#include "platform/env/Dispatch.h"
#include "platform/env/Environment.h"
#include "platform/env/OperationQueue.h"

namespace platform {
namespace {

// The transport would not fetch the address it is given: it ends the address at a NUL,
// and takes one without a scheme for a guessed http:// address.
std::optional<HttpResponse> refusal(const QString& url) {
  HttpResponse refused;
  if (url.contains(QChar(u'\0'))) {
    refused.error = HttpBadUrl;
    refused.errorText = QStringLiteral("bad URL: the address holds a NUL character");
    return refused;
  }
  if (!url.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) &&
      !url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
    refused.error = HttpUnsupportedUrl;
    refused.errorText = QStringLiteral("unsupported URL: the address has no http or https scheme");
    return refused;
  }
  return std::nullopt;
}

}  // namespace

HttpResponse Http::get(const QString& url, double timeoutSeconds) {
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = timeoutSeconds;
  return sendSynchronous(request);
}

HttpResponse Http::sendSynchronous(const HttpRequest& request) {
  if (std::optional<HttpResponse> refused = refusal(request.url)) return *refused;
  return Environment::current().transfer(request);
}

void Http::sendAsynchronous(const HttpRequest& request, std::function<void(const HttpResponse&)> completion,
                            OperationQueue* queue) {
  auto work = [request, completion = std::move(completion)] { completion(sendSynchronous(request)); };
  if (queue)
    queue->addOperation(std::move(work));
  else
    Dispatch::globalAsync(std::move(work));
}

}  // namespace platform
