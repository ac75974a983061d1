#include "Device.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <mutex>

#include "KeptFile.h"
#include "Paths.h"

namespace platform {
namespace {

struct DeviceState {
  std::mutex mutex;
  QString systemVersion = QStringLiteral("8.0");
  QSize screen{320, 568};
  QString crossApplicationFile;  // empty: the default location
};

DeviceState& state() {
  static DeviceState s;
  return s;
}

// Reads a value kept in a file, or creates it with `make` when missing or malformed.
QString keptValue(const QString& path, const QRegularExpression& form, const std::function<QString()>& make) {
  return keptText(path, [&form](const QString& text) { return form.match(text).hasMatch(); }, make);
}

}  // namespace

QString Device::systemVersion() {
  std::lock_guard lock(state().mutex);
  return state().systemVersion;
}

void Device::setSystemVersion(const QString& version) {
  std::lock_guard lock(state().mutex);
  state().systemVersion = version;
}

double Device::systemVersionNumber() {
  static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
  const QRegularExpressionMatch match = leadingNumber.match(systemVersion());
  return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

QSize Device::mainScreenSize() {
  std::lock_guard lock(state().mutex);
  return state().screen;
}

void Device::setMainScreenSize(const QSize& size) {
  std::lock_guard lock(state().mutex);
  state().screen = size;
}

QString Device::advertisingIdentifier() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  static const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  return keptValue(Paths::home() + QStringLiteral("/Library/advertising-identifier"), form,
                   [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); });
}

QString Device::crossApplicationIdentifierFile() {
  std::lock_guard lock(state().mutex);
  if (!state().crossApplicationFile.isEmpty()) return state().crossApplicationFile;
  const QByteArray dir = qgetenv("NIVORA_DEVICE_DIR");
  if (!dir.isEmpty()) return QString::fromLocal8Bit(dir) + QStringLiteral("/cross-application-identifier");
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/nivora-device/cross-application-identifier");
}

void Device::setCrossApplicationIdentifierFile(const QString& path) {
  std::lock_guard lock(state().mutex);
  state().crossApplicationFile = path;
}

QString Device::crossApplicationIdentifier() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  static const QRegularExpression form(QStringLiteral("^[0-9a-f]{40}$"));
  return keptValue(crossApplicationIdentifierFile(), form, [] {
    QByteArray bytes(20, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 5);
    return QString::fromLatin1(bytes.toHex());
  });
}

}  // namespace platform
