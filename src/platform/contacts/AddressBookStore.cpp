#include "platform/contacts/AddressBookStore.h"

#include <mutex>

#include "platform/contacts/AddressBookDatabase.h"
#include "platform/contacts/SystemAddressBook.h"
#include "platform/env/Log.h"
#include "platform/settings/UserDefaults.h"

namespace platform {
namespace {

std::mutex choiceMutex;
std::optional<AddressBookKind> requested;  // guarded by choiceMutex
std::optional<AddressBookKind> chosen;     // guarded by choiceMutex
bool choiceLogged = true;                  // guarded by choiceMutex

void logChoice(const QString& text) {
  if (choiceLogged) log(text);
}

AddressBookKind decide() {
  if (requested) {
    logChoice(
        QStringLiteral("address book: %1, as the program was started with").arg(AddressBookStore::nameOf(*requested)));
    return *requested;
  }
  const QString variable = qEnvironmentVariable("NIVORA_ADDRESS_BOOK");
  if (const std::optional<AddressBookKind> given = AddressBookStore::kindNamed(variable)) {
    logChoice(QStringLiteral("address book: %1, as NIVORA_ADDRESS_BOOK says").arg(AddressBookStore::nameOf(*given)));
    return *given;
  }
  if (!variable.isEmpty())
    logChoice(
        QStringLiteral("address book: NIVORA_ADDRESS_BOOK is \"%1\", neither system nor file; ignored").arg(variable));
  const QString setting = UserDefaults::standardUserDefaults().stringForKey(AddressBookStore::settingKey);
  if (const std::optional<AddressBookKind> set = AddressBookStore::kindNamed(setting)) {
    logChoice(QStringLiteral("address book: %1, as the setting %2 says")
                  .arg(AddressBookStore::nameOf(*set), AddressBookStore::settingKey));
    return *set;
  }
  if (!setting.isEmpty())
    logChoice(QStringLiteral("address book: the setting %1 is \"%2\", neither system nor file; ignored")
                  .arg(AddressBookStore::settingKey, setting));
  QString reason;
  const AddressBookKind found = SystemAddressBook::available(&reason) ? AddressBookKind::System : AddressBookKind::File;
  logChoice(QStringLiteral("address book: %1, since %2").arg(AddressBookStore::nameOf(found), reason));
  return found;
}

}  // namespace

std::optional<AddressBookKind> AddressBookStore::kindNamed(const QString& name) {
  if (name == QLatin1String("system")) return AddressBookKind::System;
  if (name == QLatin1String("file")) return AddressBookKind::File;
  return std::nullopt;
}

QString AddressBookStore::nameOf(AddressBookKind kind) {
  return kind == AddressBookKind::System ? QStringLiteral("system") : QStringLiteral("file");
}

void AddressBookStore::request(AddressBookKind kind) {
  std::lock_guard lock(choiceMutex);
  requested = kind;
}

void AddressBookStore::keepChoiceUnlogged() {
  std::lock_guard lock(choiceMutex);
  choiceLogged = false;
}

AddressBookKind AddressBookStore::kind() {
  std::lock_guard lock(choiceMutex);
  if (!chosen) chosen = decide();
  return *chosen;
}

std::vector<AddressBookPerson> AddressBookStore::read() {
  if (kind() == AddressBookKind::System) return SystemAddressBook::shared().read();
  return AddressBookDatabase::shared().read().people;
}

bool AddressBookStore::commit(const QSet<qint32>& removals, std::vector<AddressBookPerson>& additions,
                              std::vector<AddressBookPerson>* after, QString* error) {
  if (kind() == AddressBookKind::System) return SystemAddressBook::shared().commit(removals, additions, after, error);
  AddressBookDatabase::Contents contents;
  if (!AddressBookDatabase::shared().commit(removals, additions, &contents, error)) return false;
  *after = std::move(contents.people);
  return true;
}

bool AddressBookStore::takeUnreportedChange() {
  if (kind() == AddressBookKind::System) return SystemAddressBook::shared().takeUnreportedChange();
  return AddressBookDatabase::shared().takeUnreportedChange();
}

}  // namespace platform
