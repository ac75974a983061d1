// nivora-services [--port N] [--scenario FILE|demo] [--host 127.0.0.1]
// Prints "listening on http://HOST:PORT" once it serves, one log line per request on
// stderr, and stops cleanly on SIGINT or SIGTERM.
#include <pthread.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "ReferenceServices.h"
#include "platform/env/Log.h"

namespace {

// Exit codes: 1 when the address cannot be bound, 2 for options or a scenario that do not fit.
constexpr int kExitCannotListen = 1;
constexpr int kExitBadArguments = 2;

const char* const kUsage = "usage: nivora-services [--port N] [--scenario FILE|demo] [--host 127.0.0.1]\n";

int fail(const QString& message, int code) {
  std::fprintf(stderr, "nivora-services: %s\n", qPrintable(message));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Blocked before any thread exists, so every thread inherits the mask and only the
  // sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("nivora-services"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Local reference implementation of the Nivora services."));
  const QCommandLineOption helpOption = parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                      QStringLiteral("N"), QString::number(NIVORA_DEFAULT_PORT));
  const QCommandLineOption scenarioOption(QStringLiteral("scenario"),
                                          QStringLiteral("Starting state: a scenario file, or a built-in name (demo)."),
                                          QStringLiteral("FILE|demo"), QStringLiteral("demo"));
  const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                      QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
  parser.addOptions({portOption, scenarioOption, hostOption});
  // Not process(): it exits with 1 by itself on an option that does not fit.
  if (!parser.parse(QCoreApplication::arguments())) {
    const int code = fail(parser.errorText(), kExitBadArguments);
    std::fputs(kUsage, stderr);
    return code;
  }
  if (parser.isSet(helpOption)) parser.showHelp(0);

  bool portValid = false;
  const int port = parser.value(portOption).toInt(&portValid);
  if (!portValid || port < 0 || port > 65535)
    return fail(QStringLiteral("--port must be 0 to 65535"), kExitBadArguments);

  QString error;
  const std::optional<QByteArray> scenario = services::scenario::read(parser.value(scenarioOption), &error);
  services::ReferenceServices services;
  if (!scenario || !services.loadScenario(*scenario, &error))
    return fail(QStringLiteral("scenario %1: %2").arg(parser.value(scenarioOption), error), kExitBadArguments);
  services.setRequestLogger([](const QString& line) { platform::log(line); });
  if (!services.start(parser.value(hostOption), port)) return fail(services.errorText(), kExitCannotListen);

  std::printf("listening on %s\n", qPrintable(services.baseUrl()));
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  services.stop();
  return 0;
}
