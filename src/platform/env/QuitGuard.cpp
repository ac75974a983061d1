#include "QuitGuard.h"

#include <QCoreApplication>
#include <mutex>

namespace platform {
namespace {

struct QuitState {
  // Recursive: a step may end another piece of work (a report that makes room drops the
  // oldest waiting one), whose last step is guarded too.
  std::recursive_mutex mutex;
  bool watching = false;  // guarded by mutex
  bool quitting = false;  // guarded by mutex
};

// Never destroyed: work may end while static objects go.
QuitState& state() {
  static auto* const shared = new QuitState;
  return *shared;
}

}  // namespace

void QuitGuard::watch() {
  QuitState& quit = state();
  std::lock_guard lock(quit.mutex);
  QCoreApplication* application = QCoreApplication::instance();
  if (quit.watching || !application) return;
  quit.watching = true;
  QObject::connect(application, &QCoreApplication::aboutToQuit, application, [&quit] {
    std::lock_guard quitLock(quit.mutex);
    quit.quitting = true;
  });
}

bool QuitGuard::hasBegun() {
  QuitState& quit = state();
  std::lock_guard lock(quit.mutex);
  return quit.quitting || QCoreApplication::closingDown();
}

bool QuitGuard::unlessQuitting(const std::function<void()>& step) {
  QuitState& quit = state();
  std::lock_guard lock(quit.mutex);
  if (quit.quitting || QCoreApplication::closingDown()) return false;
  step();
  return true;
}

}  // namespace platform
