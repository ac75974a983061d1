#include "platform/env/Device.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>
#include <mutex>

#include "platform/env/Environment.h"
#include "platform/env/KeptFile.h"
#include "platform/env/Paths.h"

namespace platform {
namespace {

// Reads a value kept in a file, or creates it with `make` when missing or malformed.
QString keptValue(const QString& path, const QRegularExpression& form, const std::function<QString()>& make) {
  return keptText(
      path, [&form](const QString& text) { return form.match(text).hasMatch(); }, make);
}

}  // namespace

QString Device::systemVersion() { return Environment::current().systemVersion(); }

double Device::systemVersionNumber() {
  static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
  const QRegularExpressionMatch match = leadingNumber.match(systemVersion());
  return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

QSize Device::mainScreenSize() { return Environment::current().mainScreenSize(); }

bool Device::isTablet() {
  const QSize screen = mainScreenSize();
  return qMin(screen.width(), screen.height()) >= 768;
}

QString Device::advertisingIdentifier() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  static const QRegularExpression form(
      QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  return keptValue(Paths::home() + QStringLiteral("/Library/advertising-identifier"), form,
                   [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); });
}

QString Device::crossApplicationIdentifierFile() { return Environment::current().crossApplicationIdentifierFile(); }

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
