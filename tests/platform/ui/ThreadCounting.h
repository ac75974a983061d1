#pragma once

#include <functional>

#include "platform/env/Environment.h"

// An environment that counts the threads started through it and starts them as the one
// below does. Install it with platform::Environment::install() and take it back after.
class ThreadCounting : public platform::ForwardingEnvironment {
 public:
  ThreadCounting() : ForwardingEnvironment(platform::Environment::current()) {}
  void startThread(std::function<void()> fn) override {
    ++started;
    ForwardingEnvironment::startThread(std::move(fn));
  }
  int started = 0;
};
