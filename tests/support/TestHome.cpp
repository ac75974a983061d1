#include "support/TestHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "platform/env/HandsetEnvironment.h"
#include "platform/testing/ManualClock.h"

namespace testing_support {
namespace {

QTemporaryDir& home() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/nivora-test-XXXXXX"));
  return dir;
}

// Handsets stay alive for the whole run: an environment a test installed over one may
// still forward to it.
std::deque<std::unique_ptr<platform::HandsetEnvironment>>& handsets() {
  static std::deque<std::unique_ptr<platform::HandsetEnvironment>> all;
  return all;
}

std::unique_ptr<platform::ManualClock>& runningClock() {
  static std::unique_ptr<platform::ManualClock> clock;
  return clock;
}

// Stopped clocks that another environment installed over them still forwards to.
std::deque<std::unique_ptr<platform::ManualClock>>& coveredClocks() {
  static std::deque<std::unique_ptr<platform::ManualClock>> all;
  return all;
}

}  // namespace

QString testHome() { return home().path(); }

platform::HandsetEnvironment& handset() {
  for (platform::Environment* link = &platform::Environment::current(); link;) {
    if (auto* found = dynamic_cast<platform::HandsetEnvironment*>(link)) return *found;
    auto* forwarding = dynamic_cast<platform::ForwardingEnvironment*>(link);
    link = forwarding ? &forwarding->target() : nullptr;
  }
  handsets().push_back(std::make_unique<platform::HandsetEnvironment>(platform::Environment::current()));
  platform::Environment::install(handsets().back().get());
  return *handsets().back();
}

platform::ManualClock& startManualClock(const QDateTime& start) {
  stopManualClock();
  runningClock() = std::make_unique<platform::ManualClock>(platform::Environment::current(), start);
  platform::Environment::install(runningClock().get());
  return *runningClock();
}

void stopManualClock() {
  std::unique_ptr<platform::ManualClock>& clock = runningClock();
  if (!clock) return;
  if (&platform::Environment::current() == clock.get()) {
    platform::Environment::install(&clock->target());
    clock.reset();
  } else {
    coveredClocks().push_back(std::move(clock));
  }
}

platform::ManualClock& manualClock() {
  Q_ASSERT(runningClock());
  return *runningClock();
}

}  // namespace testing_support
