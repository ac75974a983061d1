#include "AddressBookOption.h"

#include "platform/contacts/AddressBookStore.h"

namespace tool {

std::optional<QString> useAddressBook(const Arguments& given) {
  // The choice reads the installation's setting: the home comes first.
  if (std::optional<QString> problem = useInstallationHome(given)) return problem;
  // Standard error is for the command's own lines.
  platform::AddressBookStore::keepChoiceUnlogged();
  if (!given.options.contains(addressBookOption)) return std::nullopt;
  const QString name = given.options.value(addressBookOption);
  const std::optional<platform::AddressBookKind> kind = platform::AddressBookStore::kindNamed(name);
  if (!kind) return QStringLiteral("--address-book must be system or file, not \"%1\"").arg(name);
  platform::AddressBookStore::request(*kind);
  return std::nullopt;
}

}  // namespace tool
