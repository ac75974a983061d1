#include "platform/application/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/env/Log.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t quitting = 0;

// Only async-signal-safe calls here.
void onSignal(int signal) {
  if (quitting) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(signal, &byDefault, nullptr);
    // Delivered once this handler returns, with the default action: the process ends.
    raise(signal);
    return;
  }
  quitting = 1;
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  // A full pipe already holds a quit.
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

void quitOnSignal() {
  unsigned char byte = 0;
  while (read(signalPipe[0], &byte, 1) == 1) {
    platform::log(QStringLiteral("quitting on SIG%1").arg(QString::fromLocal8Bit(sigabbrev_np(byte))));
  }
  // As the window's close does: the platform closes the windows, then the loop ends.
  QCoreApplication::quit();
}

}  // namespace

void TerminationSignals::install() {
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    platform::log(QStringLiteral("signals end the program at once: no pipe (%1)")
                      .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return;
  }
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, &quitOnSignal);
  struct sigaction action {};
  action.sa_handler = &onSignal;
  sigemptyset(&action.sa_mask);
  // A read or wait that the signal interrupts goes on.
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}
