#pragma once

#include <QDateTime>

namespace platform {

struct HttpRequest;
struct HttpResponse;

// The one way shared instances reach the outside world (the clock, the network).
// Start-up uses the real environment; a test installs a replacement, usually a
// ForwardingEnvironment that overrides a single call, before anything else runs.
class Environment {
 public:
  virtual ~Environment() = default;

  virtual QDateTime now() const;
  // One blocking HTTP exchange; failures come back as HttpResponse::error codes.
  virtual HttpResponse transfer(const HttpRequest& request);

  static Environment& current();
  // Not owned; must outlive its use. nullptr restores the real environment.
  static void install(Environment* environment);
};

// Passes every call on to a target, so a test overrides only what it needs.
class ForwardingEnvironment : public Environment {
 public:
  explicit ForwardingEnvironment(Environment& target) : target_(target) {}
  QDateTime now() const override;
  HttpResponse transfer(const HttpRequest& request) override;

 private:
  Environment& target_;
};

}  // namespace platform
