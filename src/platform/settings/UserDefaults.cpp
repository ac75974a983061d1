#include "platform/settings/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <atomic>

#include "platform/env/KeptFile.h"
#include "platform/env/Log.h"
#include "platform/env/Paths.h"
#include "platform/net/Json.h"
#include "platform/settings/UserDefaultsFile.h"

namespace platform {
namespace {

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

std::atomic<UserDefaults::Access> standardAccess{UserDefaults::Access::ReadWrite};

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
  static UserDefaults defaults(Paths::preferencesDirectory() + QStringLiteral("/defaults.json"), standardAccess);
  return defaults;
}

void UserDefaults::setStandardAccess(Access access) { standardAccess = access; }

UserDefaults::UserDefaults(QString filePath, Access access) : filePath_(std::move(filePath)), access_(access) {
  std::lock_guard lock(mutex_);
  load();
}

void UserDefaults::load() {
  QFile file(filePath_);
  if (!file.exists()) return;
  const bool opened = file.open(QIODevice::ReadOnly);
  const UserDefaultsFile contents = UserDefaultsFile::read(opened ? file.readAll() : QByteArray());
  file.close();
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
  if (!contents.readable) {
    if (access_ == Access::ReadOnly) {
      log(QStringLiteral("UserDefaults: unreadable settings file %1 left as it is; read as empty").arg(filePath_));
      return;
    }
    // Keep the unreadable file for inspection and start from empty settings.
    setCorruptFileAside(filePath_, QStringLiteral("UserDefaults"), QStringLiteral("settings file"));
    return;
  }
  stored_ = contents.values;
  if (contents.unreadable.isEmpty()) return;
  if (access_ == Access::ReadOnly) {
    log(QStringLiteral("UserDefaults: unreadable entries %1 left as they are in %2")
            .arg(QStringList(contents.unreadable.keys()).join(QStringLiteral(", ")), filePath_));
    return;
  }
  // One entry the app cannot read must not cost the others (the registered number among
  // them): the unreadable ones go to a file beside, the rest stay.
  const QString aside = filePath_ + QStringLiteral(".unreadable-") + stamp;
  QSaveFile asideFile(aside);
  const bool setAside = asideFile.open(QIODevice::WriteOnly) &&
                        asideFile.write(QJsonDocument(contents.unreadable).toJson(QJsonDocument::Indented)) >= 0 &&
                        asideFile.commit();
  const QString keys = QStringList(contents.unreadable.keys()).join(QStringLiteral(", "));
  if (!setAside) {
    log(QStringLiteral("UserDefaults: unreadable entries %1 kept in %2 (could not write %3)")
            .arg(keys, filePath_, aside));
    return;
  }
  log(QStringLiteral("UserDefaults: unreadable entries %1 moved to %2").arg(keys, aside));
  writeOrSayWhyNot();
}

void UserDefaults::writeOrSayWhyNot() {
  const bool written = writeLocked();
  if (!written && !toldUnwritable_)
    log(QStringLiteral("UserDefaults: could not write %1; later changes stay in memory until a write succeeds")
            .arg(filePath_));
  toldUnwritable_ = !written;
}

bool UserDefaults::writeLocked() const {
  if (access_ == Access::ReadOnly) return false;
  QDir().mkpath(QFileInfo(filePath_).absolutePath());
  QSaveFile file(filePath_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(UserDefaultsFile::write(stored_));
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
  writeOrSayWhyNot();
}

void UserDefaults::removeObjectForKey(const QString& key) {
  std::lock_guard lock(mutex_);
  if (stored_.remove(key)) writeOrSayWhyNot();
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
