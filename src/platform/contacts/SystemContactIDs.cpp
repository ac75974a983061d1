#include "platform/contacts/SystemContactIDs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "platform/env/Paths.h"

namespace platform {
namespace {

QString filePath() { return Paths::home() + QStringLiteral("/Library/AddressBook/SystemContactIDs.json"); }

}  // namespace

QString SystemContactIDs::key(const QString& sourceUID, const QString& contactUID) {
  // A contact's id is unique within its source only.
  return sourceUID + u'/' + contactUID;
}

void SystemContactIDs::load() {
  ids_.clear();
  nextRecordID_ = 1;
  changed_ = false;
  refresh();
}

void SystemContactIDs::refresh() {
  QFile file(filePath());
  if (!file.open(QIODevice::ReadOnly)) return;
  const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
  const QJsonObject records = object.value(QStringLiteral("records")).toObject();
  for (auto it = records.begin(); it != records.end(); ++it) {
    const int id = it.value().toInt(0);
    if (id <= 0) continue;
    if (!ids_.contains(it.key())) ids_.insert(it.key(), id);
    nextRecordID_ = std::max(nextRecordID_, id + 1);
  }
  nextRecordID_ = std::max(nextRecordID_, object.value(QStringLiteral("nextRecordID")).toInt(1));
}

qint32 SystemContactIDs::idFor(const QString& sourceUID, const QString& contactUID) {
  const QString name = key(sourceUID, contactUID);
  const auto found = ids_.constFind(name);
  if (found != ids_.constEnd()) return *found;
  changed_ = true;
  const qint32 id = nextRecordID_++;
  ids_.insert(name, id);
  return id;
}

void SystemContactIDs::forget(const QString& sourceUID, const QString& contactUID) {
  if (ids_.remove(key(sourceUID, contactUID)) > 0) changed_ = true;
}

bool SystemContactIDs::save(QString* error) {
  if (!changed_) return true;
  QJsonObject records;
  for (auto it = ids_.constBegin(); it != ids_.constEnd(); ++it) records.insert(it.key(), it.value());
  const QJsonObject object{{QStringLiteral("nextRecordID"), nextRecordID_}, {QStringLiteral("records"), records}};
  const QByteArray content = QJsonDocument(object).toJson(QJsonDocument::Compact);
  const QString path = filePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  changed_ = false;
  return true;
}

}  // namespace platform
