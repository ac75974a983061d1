#include "Paths.h"

#include <QDir>

#include "Environment.h"

namespace platform {
namespace {

QString ensured(const QString& path) {
  QDir().mkpath(path);
  return path;
}

}  // namespace

QString Paths::home() { return ensured(Environment::current().home()); }

QString Paths::documentsDirectory() { return ensured(home() + QStringLiteral("/Documents")); }

QString Paths::cachesDirectory() { return ensured(home() + QStringLiteral("/Library/Caches")); }

QString Paths::preferencesDirectory() { return ensured(home() + QStringLiteral("/Library/Preferences")); }

}  // namespace platform
