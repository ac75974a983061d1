#include "platform/env/Environment.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <atomic>

#include "platform/env/BackgroundThreads.h"
#include "platform/env/DelayedPerform.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/HttpExchange.h"

namespace platform {
namespace {

// The process environment as the program started with it. Read once: the environment is
// not safe to read while another thread changes it, and nothing should see it change.
const QProcessEnvironment& startupVariables() {
  static const QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  return variables;
}

// Never destroyed: work left running when the program ends (a request whose answer only a
// later launch reads) may still reach it while static objects go.
Environment& realEnvironment() {
  static auto* const real = [] {
    startupVariables();
    return new Environment;
  }();
  return *real;
}

std::atomic<Environment*> installed{nullptr};
std::atomic<Environment::PerformId> nextPerformId{1};

}  // namespace

QDateTime Environment::now() const { return QDateTime::currentDateTimeUtc(); }

HttpResponse Environment::transfer(const HttpRequest& request) { return curlTransfer(request); }

QString Environment::home() const {
  const QByteArray fromEnvironment = qgetenv("NIVORA_HOME");
  if (!fromEnvironment.isEmpty()) return QDir(QString::fromLocal8Bit(fromEnvironment)).absolutePath();
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
  return base + QStringLiteral("/nivora");
}

QString Environment::systemVersion() const { return QStringLiteral("8.0"); }

QSize Environment::mainScreenSize() const { return {320, 568}; }

QString Environment::crossApplicationIdentifierFile() const {
  const QByteArray dir = qgetenv("NIVORA_DEVICE_DIR");
  if (!dir.isEmpty()) return QString::fromLocal8Bit(dir) + QStringLiteral("/cross-application-identifier");
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/nivora-device/cross-application-identifier");
}

QString Environment::startupSetting(const QString& name) const { return startupVariables().value(name); }

Environment::PerformId Environment::performAfter(double seconds, QObject* context, std::function<void()> fn) {
  return startTimerPerform(seconds, context, std::move(fn));
}

void Environment::cancelPerform(PerformId id) { stopTimerPerform(id); }

void Environment::schedule(std::function<void()> fn) { QThreadPool::globalInstance()->start(std::move(fn)); }

void Environment::startThread(std::function<void()> fn) { BackgroundThreads::start(std::move(fn)); }

std::unique_ptr<QThread> Environment::startOwnedThread(std::function<void()> fn) {
  std::unique_ptr<QThread> thread(QThread::create(std::move(fn)));
  thread->start();
  return thread;
}

Environment& Environment::current() {
  Environment* environment = installed.load(std::memory_order_acquire);
  return environment ? *environment : realEnvironment();
}

void Environment::install(Environment* environment) { installed.store(environment, std::memory_order_release); }

Environment::PerformId Environment::newPerformId() { return nextPerformId.fetch_add(1); }

QDateTime ForwardingEnvironment::now() const { return target_.now(); }

HttpResponse ForwardingEnvironment::transfer(const HttpRequest& request) { return target_.transfer(request); }

QString ForwardingEnvironment::home() const { return target_.home(); }

QString ForwardingEnvironment::systemVersion() const { return target_.systemVersion(); }

QSize ForwardingEnvironment::mainScreenSize() const { return target_.mainScreenSize(); }

QString ForwardingEnvironment::crossApplicationIdentifierFile() const {
  return target_.crossApplicationIdentifierFile();
}

QString ForwardingEnvironment::startupSetting(const QString& name) const { return target_.startupSetting(name); }

Environment::PerformId ForwardingEnvironment::performAfter(double seconds, QObject* context, std::function<void()> fn) {
  return target_.performAfter(seconds, context, std::move(fn));
}

void ForwardingEnvironment::cancelPerform(PerformId id) { target_.cancelPerform(id); }

void ForwardingEnvironment::schedule(std::function<void()> fn) { target_.schedule(std::move(fn)); }

void ForwardingEnvironment::startThread(std::function<void()> fn) { target_.startThread(std::move(fn)); }

std::unique_ptr<QThread> ForwardingEnvironment::startOwnedThread(std::function<void()> fn) {
  return target_.startOwnedThread(std::move(fn));
}

}  // namespace platform
