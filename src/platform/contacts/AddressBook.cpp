#include "platform/contacts/AddressBook.h"

#include <atomic>

#include "platform/contacts/AddressBookStore.h"
#include "platform/contacts/AddressBookWatcher.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Log.h"

namespace platform {
namespace {

std::atomic<quint64> nextSerial{1};

std::mutex promptMutex;
std::function<bool()> promptHandler;  // guarded by promptMutex

// Main thread only: completions waiting for the prompt that is open (a dialog runs a
// nested event loop, in which another request may arrive; it must not open a second one).
bool prompting = false;
std::vector<std::function<void(bool)>> waitingForAnswer;

bool authorized() { return AddressBook::authorizationStatus() == AddressBookAuthorizationStatus::Authorized; }

}  // namespace

AddressBook::AddressBook() : serial_(nextSerial.fetch_add(1)) {}

std::unique_ptr<AddressBook> AddressBook::create() {
  std::unique_ptr<AddressBook> book(new AddressBook);
  book->revert();
  return book;
}

AddressBook::~AddressBook() { AddressBookWatcher::shared().removeAll(this); }

AddressBookAuthorizationStatus AddressBook::authorizationStatus() {
  return AddressBookDatabase::shared().authorizationStatus();
}

void AddressBook::requestAccess(std::function<void(bool granted)> completion) {
  Dispatch::mainAsync([completion = std::move(completion)] {
    AddressBookDatabase& database = AddressBookDatabase::shared();
    if (database.authorizationStatus() != AddressBookAuthorizationStatus::NotDetermined) {
      completion(authorized());
      return;
    }
    if (prompting) {
      waitingForAnswer.push_back(completion);
      return;
    }
    std::function<bool()> prompt;
    {
      std::lock_guard lock(promptMutex);
      prompt = promptHandler;
    }
    if (!prompt) {
      log(QStringLiteral("address book: nobody can answer the access request; refused this time"));
      completion(false);
      return;
    }
    prompting = true;
    const bool granted = prompt();
    prompting = false;
    database.setAuthorizationStatus(granted ? AddressBookAuthorizationStatus::Authorized
                                            : AddressBookAuthorizationStatus::Denied);
    std::vector<std::function<void(bool)>> waiting = std::move(waitingForAnswer);
    waitingForAnswer.clear();
    completion(granted);
    for (const auto& other : waiting) other(granted);
  });
}

void AddressBook::setAccessPromptHandler(std::function<bool()> handler) {
  std::lock_guard lock(promptMutex);
  promptHandler = std::move(handler);
}

void AddressBook::loadLocked(std::vector<AddressBookPerson> people) {
  people_.clear();
  people_.reserve(people.size());
  for (AddressBookPerson& person : people)
    people_.push_back(std::make_shared<const AddressBookPerson>(std::move(person)));
}

std::vector<AddressBook::ConstPersonRef> AddressBook::allPeople() const {
  std::lock_guard lock(mutex_);
  std::vector<ConstPersonRef> people;
  people.reserve(people_.size() + added_.size());
  for (const ConstPersonRef& person : people_)
    if (!removed_.contains(person->recordID)) people.push_back(person);
  people.insert(people.end(), added_.begin(), added_.end());
  return people;
}

AddressBook::ConstPersonRef AddressBook::personWithRecordID(qint32 recordID) const {
  std::lock_guard lock(mutex_);
  if (recordID == kABRecordInvalidID || removed_.contains(recordID)) return nullptr;
  for (const ConstPersonRef& person : people_)
    if (person->recordID == recordID) return person;
  return nullptr;
}

void AddressBook::addRecord(PersonRef person) {
  std::lock_guard lock(mutex_);
  added_.push_back(std::move(person));
}

bool AddressBook::removeRecord(qint32 recordID) {
  std::lock_guard lock(mutex_);
  if (recordID == kABRecordInvalidID || removed_.contains(recordID)) return false;
  for (const ConstPersonRef& person : people_) {
    if (person->recordID == recordID) {
      removed_.insert(recordID);
      return true;
    }
  }
  return false;
}

bool AddressBook::hasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return !added_.empty() || !removed_.isEmpty();
}

bool AddressBook::save(QString* error) {
  QString ignored;
  if (!error) error = &ignored;
  if (!authorized()) {
    *error = QStringLiteral("access to the address book has not been granted");
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    if (added_.empty() && removed_.isEmpty()) return true;
    std::vector<AddressBookPerson> additions;
    additions.reserve(added_.size());
    for (const PersonRef& person : added_) additions.push_back(*person);
    std::vector<AddressBookPerson> after;
    if (!AddressBookStore::commit(removed_, additions, &after, error)) return false;
    for (size_t i = 0; i < added_.size(); ++i) added_[i]->recordID = additions[i].recordID;
    added_.clear();
    removed_.clear();
    loadLocked(std::move(after));
  }
  AddressBookWatcher::shared().bookSaved(serial_);
  return true;
}

void AddressBook::revert() {
  std::vector<AddressBookPerson> people;
  if (authorized()) people = AddressBookStore::read();
  std::lock_guard lock(mutex_);
  added_.clear();
  removed_.clear();
  loadLocked(std::move(people));
}

void AddressBook::registerExternalChangeCallback(ExternalChangeCallback callback, void* context) {
  AddressBookWatcher::shared().add(this, callback, context);
}

void AddressBook::unregisterExternalChangeCallback(ExternalChangeCallback callback, void* context) {
  AddressBookWatcher::shared().remove(this, callback, context);
}

}  // namespace platform
