#include "Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {

QString ensured(const QString& path) {
  QDir().mkpath(path);
  return path;
}

}  // namespace

QString Paths::home() {
  const QByteArray fromEnvironment = qgetenv("NIVORA_HOME");
  if (!fromEnvironment.isEmpty()) return ensured(QDir(QString::fromLocal8Bit(fromEnvironment)).absolutePath());
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
  return ensured(base + QStringLiteral("/nivora"));
}

QString Paths::documentsDirectory() { return ensured(home() + QStringLiteral("/Documents")); }

QString Paths::cachesDirectory() { return ensured(home() + QStringLiteral("/Library/Caches")); }

QString Paths::preferencesDirectory() { return ensured(home() + QStringLiteral("/Library/Preferences")); }

}  // namespace platform
