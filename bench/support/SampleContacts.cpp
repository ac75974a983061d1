#include "SampleContacts.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

#include "platform/contacts/AddressBookDatabase.h"
#include "platform/contacts/VCard.h"

namespace bench {

std::vector<platform::AddressBookPerson> sampleContacts(int count, const std::function<QString(int)>& mobile) {
  std::vector<platform::AddressBookPerson> people;
  const QString family = QStringLiteral("王李张刘陈杨黄赵吴周");
  for (int i = 0; i < count; ++i) {
    platform::AddressBookPerson person;
    person.recordID = i + 1;
    person.lastName = family.at(i % family.size());
    person.firstName = QStringLiteral("联系人%1").arg(i);
    person.phones = {{platform::AddressBookLabel::mobile, mobile(i), {}},
                     {platform::AddressBookLabel::work, QStringLiteral("(023) 6%1").arg(1000000 + i), {}}};
    people.push_back(person);
  }
  return people;
}

void writeContacts(int count, const std::function<QString(int)>& mobile) {
  const std::vector<platform::AddressBookPerson> people = sampleContacts(count, mobile);
  const QString path = platform::AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(platform::vcard::write(people)) < 0 || !file.commit()) {
    qFatal("cannot write the contacts to %s", qPrintable(path));
  }
}

}  // namespace bench
