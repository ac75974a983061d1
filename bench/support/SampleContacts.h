#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/contacts/AddressBookPerson.h"

// An address book at the sizes users reach, mostly Chinese names.
namespace bench {

// `count` contacts: contact i has a family name of ten in turn, the given name "联系人i",
// the mobile number mobile(i) and a work number of its own; record ids 1 to count.
std::vector<platform::AddressBookPerson> sampleContacts(int count, const std::function<QString(int)>& mobile);

// Writes sampleContacts() into the installation's vCard file, replacing it. Stops the
// program when the file cannot be written.
void writeContacts(int count, const std::function<QString(int)>& mobile);

}  // namespace bench
