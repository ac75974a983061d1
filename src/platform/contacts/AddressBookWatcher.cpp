#include "platform/contacts/AddressBookWatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <future>

#include "platform/contacts/AddressBookDatabase.h"
#include "platform/contacts/AddressBookStore.h"
#include "platform/contacts/SystemAddressBook.h"

namespace platform {
namespace {

// How long the file must stay unchanged before a change is reported.
constexpr int kQuietMilliseconds = 50;

}  // namespace

AddressBookWatcher& AddressBookWatcher::shared() {
  // Never destroyed: its thread is stopped with the application object (stopAtExit).
  static AddressBookWatcher* watcher = new AddressBookWatcher;
  return *watcher;
}

void AddressBookWatcher::add(AddressBook* book, AddressBook::ExternalChangeCallback callback, void* context) {
  std::lock_guard lock(mutex_);
  registrations_.push_back(Registration{book, book->serial(), callback, context});
  if (!started_ && !stopped_) startLocked();
}

void AddressBookWatcher::remove(AddressBook* book, AddressBook::ExternalChangeCallback callback, void* context) {
  std::lock_guard delivery(deliveryMutex_);
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [&](const Registration& r) {
    return r.book == book && r.callback == callback && r.context == context;
  });
}

void AddressBookWatcher::removeAll(AddressBook* book) {
  {
    // A handle that never registered need not wait for a delivery to end (it may be
    // destroyed under a lock that a running callback is waiting for).
    std::lock_guard lock(mutex_);
    if (std::none_of(registrations_.begin(), registrations_.end(),
                     [&](const Registration& r) { return r.book == book; }))
      return;
  }
  std::lock_guard delivery(deliveryMutex_);
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [&](const Registration& r) { return r.book == book; });
}

void AddressBookWatcher::bookSaved(quint64 saverSerial) {
  std::lock_guard lock(mutex_);
  if (!started_ || stopped_) return;
  thread_.perform([this, saverSerial] { deliver(saverSerial); });
}

void AddressBookWatcher::startLocked() {
  started_ = true;
  thread_.start();
  thread_.perform([this] {
    fileWatcher_ = new QFileSystemWatcher;
    quietTimer_ = new QTimer;
    quietTimer_->setSingleShot(true);
    quietTimer_->setInterval(kQuietMilliseconds);
    auto changed = [this] {
      watchFile();
      quietTimer_->start();
    };
    QObject::connect(quietTimer_, &QTimer::timeout, quietTimer_, [this] {
      if (AddressBookStore::takeUnreportedChange()) deliver(0);
    });
    if (AddressBookStore::kind() == AddressBookKind::System) {
      // The system's book views tell of changes, on the book's own thread.
      SystemAddressBook::shared().setChangeHandler([this] {
        std::lock_guard lock(mutex_);
        if (!stopped_) thread_.perform([this] { quietTimer_->start(); });
      });
    } else {
      QObject::connect(fileWatcher_, &QFileSystemWatcher::fileChanged, quietTimer_, changed);
      QObject::connect(fileWatcher_, &QFileSystemWatcher::directoryChanged, quietTimer_, changed);
      watchFile();
    }
    // The file may have changed between the registering handle's reading and now.
    quietTimer_->start();
  });
  qAddPostRoutine(&AddressBookWatcher::stopAtExit);
}

void AddressBookWatcher::watchFile() {
  const QString file = AddressBookDatabase::contactsFilePath();
  const QString folder = QFileInfo(file).absolutePath();
  QDir().mkpath(folder);
  if (!fileWatcher_->directories().contains(folder)) fileWatcher_->addPath(folder);
  // A program that replaces the file ends the watch on the old one.
  if (QFileInfo::exists(file) && !fileWatcher_->files().contains(file)) fileWatcher_->addPath(file);
}

void AddressBookWatcher::deliver(quint64 exceptSerial) {
  std::lock_guard delivery(deliveryMutex_);
  std::vector<Registration> targets;
  {
    std::lock_guard lock(mutex_);
    targets = registrations_;
  }
  QSet<AddressBook*> reverted;
  for (const Registration& target : targets) {
    if (target.serial == exceptSerial) continue;
    {
      // A callback run earlier in this round may have removed this registration.
      std::lock_guard lock(mutex_);
      const bool registered = std::any_of(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
        return r.book == target.book && r.serial == target.serial && r.callback == target.callback &&
               r.context == target.context;
      });
      if (!registered) continue;
    }
    if (!reverted.contains(target.book)) {
      target.book->revert();
      reverted.insert(target.book);
    }
    target.callback(target.book, QVariantMap(), target.context);
  }
}

void AddressBookWatcher::stopAtExit() {
  AddressBookWatcher& watcher = shared();
  {
    std::lock_guard lock(watcher.mutex_);
    if (!watcher.started_ || watcher.stopped_) return;
    watcher.stopped_ = true;
  }
  std::promise<void> cleared;
  watcher.thread_.perform([&watcher, &cleared] {
    delete watcher.fileWatcher_;
    delete watcher.quietTimer_;
    watcher.fileWatcher_ = nullptr;
    watcher.quietTimer_ = nullptr;
    cleared.set_value();
  });
  cleared.get_future().wait();
  watcher.thread_.stop();
}

}  // namespace platform
