#include "Http.h"

#include <atomic>

#include "Dispatch.h"
#include "Environment.h"
#include "OperationQueue.h"

namespace platform {
namespace {

std::atomic<bool> offline{false};

}  // namespace

HttpResponse Http::get(const QString& url, double timeoutSeconds) {
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = timeoutSeconds;
  return sendSynchronous(request);
}

HttpResponse Http::sendSynchronous(const HttpRequest& request) {
  if (offline.load()) {
    HttpResponse response;
    response.error = HttpNotConnectedToInternet;
    response.errorText = QStringLiteral("The Internet connection appears to be offline.");
    return response;
  }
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

void Http::setOfflineForTesting(bool value) { offline.store(value); }

bool Http::offlineForTesting() { return offline.load(); }

}  // namespace platform
