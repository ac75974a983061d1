#include "DeviceToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <mutex>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace kits {
namespace {

QString tokenFile() { return platform::Paths::home() + QStringLiteral("/Library/push/device-token"); }

QByteArray readToken(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray hex = file.readAll().trimmed();
  const QByteArray token = QByteArray::fromHex(hex);
  // fromHex skips what is not a hex digit; a damaged file must not yield a short token.
  if (hex.size() != 2 * DeviceToken::kLength || token.size() != DeviceToken::kLength ||
      token.toHex() != hex.toLower())
    return {};
  return token;
}

QByteArray newToken() {
  QByteArray token(DeviceToken::kLength, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), DeviceToken::kLength / 4);
  return token;
}

}  // namespace

QByteArray DeviceToken::installationToken() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const QString path = tokenFile();
  QByteArray token = readToken(path);
  if (!token.isEmpty()) return token;
  token = newToken();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(token.toHex()) != 2 * kLength || !out.commit())
    platform::log(QStringLiteral("DeviceToken: could not keep the device token in %1").arg(path));
  return token;
}

}  // namespace kits
