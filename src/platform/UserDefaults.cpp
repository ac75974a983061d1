#include "UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "Json.h"
#include "Log.h"
#include "Paths.h"

namespace platform {
namespace {

// On disk every value carries its kind, so an integer never comes back as text.
QJsonObject encode(const QVariant& value) {
  QJsonObject entry;
  switch (value.typeId()) {
    case QMetaType::Bool:
      entry[QStringLiteral("bool")] = value.toBool();
      break;
    case QMetaType::QStringList:
      entry[QStringLiteral("strings")] = QJsonArray::fromStringList(value.toStringList());
      break;
    case QMetaType::QByteArray:
      entry[QStringLiteral("bytes")] = QString::fromLatin1(value.toByteArray().toBase64());
      break;
    case QMetaType::QString:
      entry[QStringLiteral("string")] = value.toString();
      break;
    default:
      // Integers as text: a JSON double would lose 64-bit precision.
      entry[QStringLiteral("integer")] = QString::number(value.toLongLong());
  }
  return entry;
}

QVariant decode(const QJsonObject& entry, bool* ok) {
  *ok = true;
  if (entry.contains(QStringLiteral("bool"))) return entry.value(QStringLiteral("bool")).toBool();
  if (entry.contains(QStringLiteral("string"))) return entry.value(QStringLiteral("string")).toString();
  if (entry.contains(QStringLiteral("integer"))) return entry.value(QStringLiteral("integer")).toString().toLongLong(ok);
  if (entry.contains(QStringLiteral("strings"))) {
    QStringList list;
    for (const QJsonValue& v : entry.value(QStringLiteral("strings")).toArray()) list << v.toString();
    return list;
  }
  if (entry.contains(QStringLiteral("bytes")))
    return QByteArray::fromBase64(entry.value(QStringLiteral("bytes")).toString().toLatin1());
  *ok = false;
  return {};
}

bool isStorable(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
      return true;
    default:
      return false;
  }
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
  static UserDefaults defaults(Paths::preferencesDirectory() + QStringLiteral("/defaults.json"));
  return defaults;
}

UserDefaults::UserDefaults(QString filePath) : filePath_(std::move(filePath)) { load(); }

void UserDefaults::load() {
  QFile file(filePath_);
  if (!file.exists()) return;
  bool good = file.open(QIODevice::ReadOnly);
  QJsonParseError error{};
  const QJsonDocument document = good ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
  file.close();
  good = good && error.error == QJsonParseError::NoError && document.isObject();
  QVariantMap values;
  if (good) {
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end() && good; ++it) {
      bool ok = false;
      const QVariant value = it.value().isObject() ? decode(it.value().toObject(), &ok) : QVariant();
      good = ok;
      values.insert(it.key(), value);
    }
  }
  if (good) {
    stored_ = values;
    return;
  }
  // Keep the unreadable file for inspection and start from empty settings.
  const QString kept = filePath_ + QStringLiteral(".corrupt-") +
                       QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
  QFile::rename(filePath_, kept);
  log(QStringLiteral("UserDefaults: unreadable settings file moved to %1").arg(kept));
}

bool UserDefaults::writeLocked() const {
  QJsonObject root;
  for (auto it = stored_.begin(); it != stored_.end(); ++it) root.insert(it.key(), encode(it.value()));
  QDir().mkpath(QFileInfo(filePath_).absolutePath());
  QSaveFile file(filePath_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
  return file.commit();
}

QVariant UserDefaults::objectForKey(const QString& key) const {
  std::lock_guard lock(mutex_);
  auto it = stored_.constFind(key);
  if (it != stored_.constEnd()) return *it;
  return registered_.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const {
  const QVariant value = objectForKey(key);
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::QString:
      return json::boolValue(value.toString());
    default:
      return value.canConvert<qint64>() && value.toLongLong() != 0;
  }
}

qint64 UserDefaults::integerForKey(const QString& key) const {
  const QVariant value = objectForKey(key);
  if (value.typeId() == QMetaType::QString) return json::integerValue(value.toString());
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
  return value.canConvert<qint64>() ? value.toLongLong() : 0;
}

QString UserDefaults::stringForKey(const QString& key) const {
  const QVariant value = objectForKey(key);
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return QString::number(value.toLongLong());
    default:
      return {};
  }
}

QStringList UserDefaults::stringArrayForKey(const QString& key) const {
  const QVariant value = objectForKey(key);
  return value.typeId() == QMetaType::QStringList ? value.toStringList() : QStringList();
}

QByteArray UserDefaults::dataForKey(const QString& key) const {
  const QVariant value = objectForKey(key);
  return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void UserDefaults::setBool(bool value, const QString& forKey) { setObject(QVariant(value), forKey); }

void UserDefaults::setInteger(qint64 value, const QString& forKey) { setObject(QVariant(value), forKey); }

void UserDefaults::setObject(const QVariant& value, const QString& forKey) {
  if (!value.isValid()) {
    removeObjectForKey(forKey);
    return;
  }
  if (!isStorable(value)) {
    log(QStringLiteral("UserDefaults: value of kind %1 for key %2 cannot be stored").arg(value.typeName(), forKey));
    return;
  }
  std::lock_guard lock(mutex_);
  stored_.insert(forKey, value);
  if (!writeLocked()) log(QStringLiteral("UserDefaults: could not write %1").arg(filePath_));
}

void UserDefaults::removeObjectForKey(const QString& key) {
  std::lock_guard lock(mutex_);
  if (stored_.remove(key) && !writeLocked()) log(QStringLiteral("UserDefaults: could not write %1").arg(filePath_));
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
  std::lock_guard lock(mutex_);
  for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_.insert(it.key(), it.value());
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  return writeLocked();
}

}  // namespace platform
