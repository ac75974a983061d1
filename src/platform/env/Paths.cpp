#include "platform/env/Paths.h"

#include <QDir>
#include <atomic>

#include "platform/env/Environment.h"

namespace platform {
namespace {

std::atomic<bool> createsFolders{true};

QString ensured(const QString& path) {
  if (createsFolders) QDir().mkpath(path);
  return path;
}

}  // namespace

QString Paths::home() { return ensured(Environment::current().home()); }

QString Paths::documentsDirectory() { return ensured(home() + QStringLiteral("/Documents")); }

QString Paths::cachesDirectory() { return ensured(home() + QStringLiteral("/Library/Caches")); }

QString Paths::preferencesDirectory() { return ensured(home() + QStringLiteral("/Library/Preferences")); }

void Paths::setCreatesFolders(bool creates) { createsFolders = creates; }

}  // namespace platform
