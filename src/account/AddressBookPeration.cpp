#include "AddressBookPeration.h"

#include "AccountKeys.h"
#include "BuildSettings.h"
#include "PhoneNumber.h"
#include "platform/env/BackgroundThreads.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Environment.h"
#include "platform/env/FirstFrame.h"
#include "platform/env/Log.h"
#include "platform/notify/NotificationCenter.h"

namespace {

const QString kServiceContactName = QStringLiteral("Nivora");
const QString kActivationLabel = QStringLiteral("激活提醒功能");
const QString kDeactivationLabel = QStringLiteral("关闭提醒功能");
const QString kErasureString = QStringLiteral("##62#");
constexpr qint64 kThrottleMilliseconds = 2000;

}  // namespace

AddressBookPeration& AddressBookPeration::sharedInspector() {
  static AddressBookPeration instance;
  return instance;
}

AddressBookPeration::AddressBookPeration() : tables_(std::make_shared<const Tables>()) {
  // A handle reads the whole book, long with many contacts: never on the creator's thread
  // (the launch's), and not before the first frame, so the first screen does not wait for
  // the contacts.
  platform::FirstFrame::afterwards([this] {
    platform::Dispatch::performInBackground([this] { watchChanges(); });
    platform::AddressBook::requestAccess([this](bool granted) {
      platform::NotificationCenter::defaultCenter().postNotificationName(
          AccountKeys::addressBookAuthorizationNotification, granted);
      if (!granted) return;
      AccountKeys::needLoadContactAddressBook.setValue(true);
      {
        std::lock_guard lock(mutex_);
        lastTime_.reset();
      }
      platform::Dispatch::performInBackground([this] { LoadContacts(nullptr); });
    });
  });
}

void AddressBookPeration::watchChanges() {
  std::call_once(watching_, [this] {
    changeHandle_ = platform::AddressBook::create();
    changeHandle_->registerExternalChangeCallback(&AddressBookPeration::addressBookChanged, this);
  });
}

void AddressBookPeration::addressBookChanged(platform::AddressBook* addressBook, const QVariantMap&, void* context) {
  if (context) static_cast<AddressBookPeration*>(context)->LoadContacts(addressBook);
}

void AddressBookPeration::LoadContacts(platform::AddressBook* addressBook) {
  if (platform::AddressBook::authorizationStatus() != platform::AddressBookAuthorizationStatus::Authorized) return;
  if (!AccountKeys::needLoadContactAddressBook.value()) return;
  // Changes after this load are seen.
  watchChanges();
  std::lock_guard load(loadMutex_);
  {
    std::lock_guard lock(mutex_);
    const QDateTime now = platform::Environment::current().now();
    if (lastTime_ && lastTime_->msecsTo(now) < kThrottleMilliseconds) return;
    lastTime_ = now;
  }
  std::unique_ptr<platform::AddressBook> own;
  if (!addressBook) {
    own = platform::AddressBook::create();
    addressBook = own.get();
  }
  auto tables = std::make_shared<Tables>();
  for (const platform::AddressBook::ConstPersonRef& person : addressBook->allPeople()) {
    // The program is ending: half a table must not be published, nor the service contact
    // created from one.
    if (platform::BackgroundThreads::stopRequested()) {
      std::lock_guard lock(mutex_);
      lastTime_.reset();
      return;
    }
    const QString name = person->compositeName();
    const QString id = QString::number(person->recordID);
    QStringList phones;
    for (const platform::AddressBookPhone& phone : person->phones) {
      if (phone.value.isEmpty()) continue;
      const QString number = normalizedPhoneNumber(phone.value);
      phones << number;
      tables->forPhone.insert(number, PersonForPhone{name, id});
    }
    tables->forName.insert(name, PersonForName{phones, id});
    tables->forRID.insert(id, PersonForRID{phones, name});
  }
  const auto service = tables->forName.constFind(kServiceContactName);
  const bool found = service != tables->forName.constEnd();
  const QString serviceID = found ? service->recordID : QString();
  publish(std::move(tables));

  if (found) {
    tmpPersonID_ = serviceID.toInt();
    platform::Dispatch::mainAsync([] {
      platform::NotificationCenter::defaultCenter().postNotificationName(AccountKeys::addressBookLoadedNotification);
    });
    return;
  }
  AccountKeys::needLoadContactAddressBook.setValue(true);
  {
    std::lock_guard lock(mutex_);
    lastTime_.reset();
  }
  tmpPersonID_ = addPersonBYName(kServiceContactName,
                                 QStringLiteral("**62*") + QString::fromLatin1(build_settings::ForwardingNumber) + u'#',
                                 kErasureString);
}

qint32 AddressBookPeration::addPersonBYName(const QString& name, const QString& OpenPhoneNumber,
                                            const QString& andClosePhoneLabel) {
  const std::unique_ptr<platform::AddressBook> book = platform::AddressBook::create();
  auto person = std::make_shared<platform::AddressBookPerson>();
  person->firstName = name;
  person->phones = {{kActivationLabel, OpenPhoneNumber, {}}, {kDeactivationLabel, andClosePhoneLabel, {}}};
  book->addRecord(person);
  QString error;
  if (!book->save(&error)) {
    platform::log(QStringLiteral("添加联系人失败----ABAddressBook: %1").arg(error));
    return platform::kABRecordInvalidID;
  }
  return person->recordID;
}

bool AddressBookPeration::removeContactWithRecordID(qint32 recordID) {
  if (recordID == platform::kABRecordInvalidID) {
    platform::log(QStringLiteral("ID 错误----ABAddressBook"));
    return false;
  }
  const std::unique_ptr<platform::AddressBook> book = platform::AddressBook::create();
  if (!book->removeRecord(recordID)) {
    platform::log(QStringLiteral("删除失败----ABAddressBook"));
    return false;
  }
  QString error;
  if (!book->save(&error)) {
    platform::log(QStringLiteral("删除失败----ABAddressBook: %1").arg(error));
    return false;
  }
  if (allPeopleForRID()->size() < 2) publish(std::make_shared<const Tables>());
  return true;
}

platform::AddressBook::ConstPersonRef AddressBookPeration::ObtainASingleContact(qint32 recordID) {
  return platform::AddressBook::create()->personWithRecordID(recordID);
}

QString AddressBookPeration::normalizedPhoneNumber(const QString& phoneNumber) const {
  return PhoneNumber::normalizedPhoneNumber(phoneNumber);
}

QString AddressBookPeration::delete86(const QString& phoneNumber) const { return PhoneNumber::delete86(phoneNumber); }

std::shared_ptr<const AddressBookPeration::Tables> AddressBookPeration::tables() const {
  std::lock_guard lock(mutex_);
  return tables_;
}

void AddressBookPeration::publish(std::shared_ptr<const Tables> tables) {
  std::lock_guard lock(mutex_);
  tables_ = std::move(tables);
}

std::shared_ptr<const AddressBookPeration::PhoneTable> AddressBookPeration::allPeopleForPhone() const {
  const std::shared_ptr<const Tables> current = tables();
  return {current, &current->forPhone};
}

std::shared_ptr<const AddressBookPeration::NameTable> AddressBookPeration::allPeopleForName() const {
  const std::shared_ptr<const Tables> current = tables();
  return {current, &current->forName};
}

std::shared_ptr<const AddressBookPeration::RIDTable> AddressBookPeration::allPeopleForRID() const {
  const std::shared_ptr<const Tables> current = tables();
  return {current, &current->forRID};
}

std::optional<QDateTime> AddressBookPeration::lastTime() const {
  std::lock_guard lock(mutex_);
  return lastTime_;
}
