#include "QuitGuard.h"

#include <QCoreApplication>
#include <mutex>

namespace platform {
namespace {

struct QuitState {
  std::mutex mutex;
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

bool QuitGuard::unlessQuitting(const std::function<void()>& step) {
  QuitState& quit = state();
  std::lock_guard lock(quit.mutex);
  if (quit.quitting || QCoreApplication::closingDown()) return false;
  step();
  return true;
}

}  // namespace platform
