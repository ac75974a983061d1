#include "Http.h"

#include "Dispatch.h"
#include "Environment.h"
#include "OperationQueue.h"

namespace platform {
HttpResponse Http::get(const QString& url, double timeoutSeconds) {
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = timeoutSeconds;
  return sendSynchronous(request);
}

HttpResponse Http::sendSynchronous(const HttpRequest& request) {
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
