#include "platform/env/HandsetEnvironment.h"

#include <QDir>

#include "platform/net/HttpExchange.h"

namespace platform {

void HandsetEnvironment::setHome(const QString& home) {
  std::lock_guard lock(mutex_);
  home_ = QDir(home).absolutePath();
}

void HandsetEnvironment::setSystemVersion(const QString& version) {
  std::lock_guard lock(mutex_);
  systemVersion_ = version;
}

void HandsetEnvironment::setMainScreenSize(const QSize& size) {
  std::lock_guard lock(mutex_);
  mainScreenSize_ = size;
}

void HandsetEnvironment::setCrossApplicationIdentifierFile(const QString& path) {
  std::lock_guard lock(mutex_);
  crossApplicationIdentifierFile_ = path;
}

void HandsetEnvironment::setOffline(bool offline) {
  std::lock_guard lock(mutex_);
  offline_ = offline;
}

bool HandsetEnvironment::offline() const {
  std::lock_guard lock(mutex_);
  return offline_;
}

QString HandsetEnvironment::home() const {
  std::unique_lock lock(mutex_);
  if (home_) return *home_;
  lock.unlock();
  return ForwardingEnvironment::home();
}

QString HandsetEnvironment::systemVersion() const {
  std::unique_lock lock(mutex_);
  if (systemVersion_) return *systemVersion_;
  lock.unlock();
  return ForwardingEnvironment::systemVersion();
}

QSize HandsetEnvironment::mainScreenSize() const {
  std::unique_lock lock(mutex_);
  if (mainScreenSize_) return *mainScreenSize_;
  lock.unlock();
  return ForwardingEnvironment::mainScreenSize();
}

QString HandsetEnvironment::crossApplicationIdentifierFile() const {
  std::unique_lock lock(mutex_);
  if (!crossApplicationIdentifierFile_.isEmpty()) return crossApplicationIdentifierFile_;
  lock.unlock();
  return ForwardingEnvironment::crossApplicationIdentifierFile();
}

HttpResponse HandsetEnvironment::transfer(const HttpRequest& request) {
  if (offline()) {
    HttpResponse response;
    response.error = HttpNotConnectedToInternet;
    response.errorText = QStringLiteral("The Internet connection appears to be offline.");
    return response;
  }
  return ForwardingEnvironment::transfer(request);
}

}  // namespace platform
