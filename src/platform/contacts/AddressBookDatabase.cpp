#include "platform/contacts/AddressBookDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "platform/contacts/VCard.h"
#include "platform/env/Environment.h"
#include "platform/env/Log.h"
#include "platform/env/Paths.h"

namespace platform {
namespace {

QString folder() { return Paths::home() + QStringLiteral("/Library/AddressBook"); }

QString stateFilePath() { return folder() + QStringLiteral("/AddressBookState.json"); }

bool writeAtomically(const QString& path, const QByteArray& content, QString* error) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit()) return true;
  *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
  return false;
}

const char* statusText(AddressBookAuthorizationStatus status) {
  switch (status) {
    case AddressBookAuthorizationStatus::Authorized:
      return "authorized";
    case AddressBookAuthorizationStatus::Denied:
      return "denied";
    case AddressBookAuthorizationStatus::NotDetermined:
      break;
  }
  return "notDetermined";
}

}  // namespace

AddressBookDatabase& AddressBookDatabase::shared() {
  static AddressBookDatabase database;
  return database;
}

QString AddressBookDatabase::contactsFilePath() { return folder() + QStringLiteral("/Contacts.vcf"); }

QByteArray AddressBookDatabase::readFileLocked(QByteArray* fingerprint, QString* openError) {
  QFile file(contactsFilePath());
  const bool opened = file.open(QIODevice::ReadOnly);
  if (!opened && file.exists() && openError)
    *openError = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
  const QByteArray content = opened ? file.readAll() : QByteArray();
  *fingerprint = QCryptographicHash::hash(content, QCryptographicHash::Sha1);
  if (!reportedKnown_) {
    reportedKnown_ = true;
    reported_ = *fingerprint;
  }
  return content;
}

std::vector<AddressBookPerson> AddressBookDatabase::parseLocked(const QByteArray& content,
                                                                const QByteArray& fingerprint) {
  if (parsedFingerprint_.isEmpty() || parsedFingerprint_ != fingerprint) {
    parsedPeople_ = vcard::read(content, &parsedProblems_);
    parsedFingerprint_ = fingerprint;
  }
  return parsedPeople_;
}

AddressBookDatabase::State AddressBookDatabase::loadStateLocked() {
  State state;
  QFile file(stateFilePath());
  if (!file.open(QIODevice::ReadOnly)) return state;
  const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
  state.nextRecordID = std::max(1, object.value(QStringLiteral("nextRecordID")).toInt(1));
  const QString authorization = object.value(QStringLiteral("authorization")).toString();
  if (authorization == QLatin1String("authorized"))
    state.authorization = AddressBookAuthorizationStatus::Authorized;
  else if (authorization == QLatin1String("denied"))
    state.authorization = AddressBookAuthorizationStatus::Denied;
  return state;
}

bool AddressBookDatabase::saveStateLocked(const State& state, QString* error) {
  const QJsonObject object{{QStringLiteral("nextRecordID"), state.nextRecordID},
                           {QStringLiteral("authorization"), QString::fromLatin1(statusText(state.authorization))}};
  return writeAtomically(stateFilePath(), QJsonDocument(object).toJson(), error);
}

bool AddressBookDatabase::assignMissingIdsLocked(std::vector<AddressBookPerson>& people, State& state) {
  QSet<qint32> seen;
  for (const AddressBookPerson& person : people) state.nextRecordID = std::max(state.nextRecordID, person.recordID + 1);
  bool assigned = false;
  for (AddressBookPerson& person : people) {
    // A copied card (same id twice) becomes a contact of its own.
    if (person.recordID == kABRecordInvalidID || seen.contains(person.recordID)) {
      person.recordID = state.nextRecordID++;
      assigned = true;
    }
    seen.insert(person.recordID);
  }
  return assigned;
}

bool AddressBookDatabase::setAsideIfIncompleteLocked(const QByteArray& content, const QByteArray& fingerprint,
                                                     QString* error) {
  if (parsedProblems_.isEmpty() || setAsideFingerprint_ == fingerprint) return true;
  const QString stem = contactsFilePath() + QStringLiteral(".unreadable-") +
                       Environment::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString path = stem;
  for (int copy = 2; QFileInfo::exists(path); ++copy) path = stem + u'-' + QString::number(copy);
  if (!writeAtomically(path, content, error)) return false;
  setAsideFingerprint_ = fingerprint;
  QStringList shown = parsedProblems_.mid(0, 3);
  if (parsedProblems_.size() > shown.size())
    shown << QStringLiteral("%1 more").arg(parsedProblems_.size() - shown.size());
  log(QStringLiteral("address book: %1 was not read completely (%2); the original is kept as %3")
          .arg(contactsFilePath(), shown.join(QStringLiteral("; ")), path));
  return true;
}

bool AddressBookDatabase::writeFileLocked(const QByteArray& content, QString* error) {
  return writeAtomically(contactsFilePath(), content, error);
}

void AddressBookDatabase::noteWrittenLocked(const QByteArray& before, const QByteArray& after) {
  // When the content we replaced had not been reported yet, observers must still hear of it.
  if (reported_ == before) reported_ = after;
}

AddressBookDatabase::Contents AddressBookDatabase::read() {
  std::lock_guard lock(mutex_);
  Contents contents;
  QString error;
  const QByteArray content = readFileLocked(&contents.fingerprint, &error);
  if (!error.isEmpty()) {
    log(QStringLiteral("address book: %1").arg(error));
    return contents;
  }
  contents.people = parseLocked(content, contents.fingerprint);
  std::lock_guard stateLock(stateMutex_);
  State state = loadStateLocked();
  if (assignMissingIdsLocked(contents.people, state)) {
    const QByteArray written = vcard::write(contents.people);
    if (setAsideIfIncompleteLocked(content, contents.fingerprint, &error) && saveStateLocked(state, &error) &&
        writeFileLocked(written, &error)) {
      const QByteArray fingerprint = QCryptographicHash::hash(written, QCryptographicHash::Sha1);
      noteWrittenLocked(contents.fingerprint, fingerprint);
      contents.fingerprint = fingerprint;
    } else {
      log(QStringLiteral("address book: record ids not kept: %1").arg(error));
    }
  }
  return contents;
}

bool AddressBookDatabase::commit(const QSet<qint32>& removals, std::vector<AddressBookPerson>& additions,
                                 Contents* after, QString* error) {
  std::lock_guard lock(mutex_);
  QByteArray before;
  QString openError;
  const QByteArray content = readFileLocked(&before, &openError);
  if (!openError.isEmpty()) {
    *error = openError;
    return false;
  }
  std::vector<AddressBookPerson> people = parseLocked(content, before);
  std::lock_guard stateLock(stateMutex_);
  State state = loadStateLocked();
  assignMissingIdsLocked(people, state);
  std::erase_if(people, [&](const AddressBookPerson& person) { return removals.contains(person.recordID); });
  std::vector<AddressBookPerson> added = additions;
  for (AddressBookPerson& person : added) {
    person.recordID = state.nextRecordID++;
    people.push_back(person);
  }
  const QByteArray written = vcard::write(people);
  if (!setAsideIfIncompleteLocked(content, before, error) || !saveStateLocked(state, error) ||
      !writeFileLocked(written, error))
    return false;
  additions = std::move(added);
  after->fingerprint = QCryptographicHash::hash(written, QCryptographicHash::Sha1);
  noteWrittenLocked(before, after->fingerprint);
  after->people = std::move(people);
  return true;
}

bool AddressBookDatabase::takeUnreportedChange() {
  std::lock_guard lock(mutex_);
  QByteArray fingerprint;
  readFileLocked(&fingerprint);
  if (fingerprint == reported_) return false;
  reported_ = fingerprint;
  return true;
}

AddressBookAuthorizationStatus AddressBookDatabase::authorizationStatus() {
  std::lock_guard lock(stateMutex_);
  return loadStateLocked().authorization;
}

void AddressBookDatabase::setAuthorizationStatus(AddressBookAuthorizationStatus status) {
  std::lock_guard lock(stateMutex_);
  State state = loadStateLocked();
  state.authorization = status;
  QString error;
  if (!saveStateLocked(state, &error)) log(QStringLiteral("address book: access answer not kept: %1").arg(error));
}

}  // namespace platform
