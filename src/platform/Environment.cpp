#include "Environment.h"

#include <atomic>

#include "Http.h"
#include "CurlTransport.h"

namespace platform {
namespace {

Environment& realEnvironment() {
  static Environment real;
  return real;
}

std::atomic<Environment*> installed{nullptr};

}  // namespace

QDateTime Environment::now() const { return QDateTime::currentDateTimeUtc(); }

HttpResponse Environment::transfer(const HttpRequest& request) { return curlTransfer(request); }

Environment& Environment::current() {
  Environment* environment = installed.load(std::memory_order_acquire);
  return environment ? *environment : realEnvironment();
}

void Environment::install(Environment* environment) { installed.store(environment, std::memory_order_release); }

QDateTime ForwardingEnvironment::now() const { return target_.now(); }

HttpResponse ForwardingEnvironment::transfer(const HttpRequest& request) { return target_.transfer(request); }

}  // namespace platform
