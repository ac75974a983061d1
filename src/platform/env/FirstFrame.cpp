#include "platform/env/FirstFrame.h"

#include <QCoreApplication>
#include <mutex>
#include <vector>

#include "platform/env/DelayedPerform.h"

namespace platform {
namespace {

constexpr double kLongestHoldSeconds = 1;

struct Held {
  std::mutex mutex;
  bool holding = false;                     // guarded by mutex
  std::vector<std::function<void()>> work;  // guarded by mutex
};

// Never destroyed: work may be handed in from threads that run into static destruction.
Held& held() {
  static auto* state = new Held;
  return *state;
}

}  // namespace

void FirstFrame::hold() {
  {
    std::lock_guard lock(held().mutex);
    held().holding = true;
  }
  DelayedPerform::after(kLongestHoldSeconds, QCoreApplication::instance(), &FirstFrame::release);
}

void FirstFrame::release() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(held().mutex);
    held().holding = false;
    work.swap(held().work);
  }
  for (const std::function<void()>& fn : work) fn();
}

void FirstFrame::afterwards(std::function<void()> fn) {
  {
    std::lock_guard lock(held().mutex);
    if (held().holding) {
      held().work.push_back(std::move(fn));
      return;
    }
  }
  fn();
}

}  // namespace platform
