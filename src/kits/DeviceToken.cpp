#include "DeviceToken.h"

#include <QRandomGenerator>
#include <mutex>

#include "platform/env/KeptFile.h"
#include "platform/env/Log.h"
#include "platform/env/Paths.h"

namespace kits {
namespace {

QString tokenFile() { return platform::Paths::home() + QStringLiteral("/Library/push/device-token"); }

bool isTokenText(const QString& text) {
  const QByteArray hex = text.toLatin1();
  const QByteArray token = QByteArray::fromHex(hex);
  // fromHex skips what is not a hex digit; a damaged file must not yield a short token.
  return text.size() == 2 * DeviceToken::kLength && token.size() == DeviceToken::kLength &&
         token.toHex() == hex.toLower();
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
  bool saved = false;
  const QString hex = platform::keptText(
      path, isTokenText, [] { return QString::fromLatin1(newToken().toHex()); }, &saved);
  if (!saved) platform::log(QStringLiteral("DeviceToken: could not keep the device token in %1").arg(path));
  return QByteArray::fromHex(hex.toLatin1());
}

}  // namespace kits
