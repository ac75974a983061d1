#pragma once

#include <QString>
#include <functional>

// An address book at the sizes users reach, mostly Chinese names.
namespace bench {

// Writes `count` contacts into the installation's address book, replacing it: contact i
// has a family name of ten in turn, the given name "联系人i", the mobile number
// mobile(i) and a work number of its own. Stops the program when the file cannot be written.
void writeContacts(int count, const std::function<QString(int)>& mobile);

}  // namespace bench
