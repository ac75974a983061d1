#pragma once

#include <mutex>
#include <vector>

#include "platform/contacts/AddressBook.h"
#include "platform/env/RunLoopThread.h"

class QFileSystemWatcher;
class QTimer;

namespace platform {

// Delivers the address book's external-change callbacks. Watches the contacts file (and
// its folder, since programs replace the file rather than rewrite it) from a thread of
// its own with an event loop, started by the first registration and stopped when the
// application object goes away. Changes are delivered once the file has been quiet for a
// moment, so a program writing in steps is reported once. Safe from any thread.
class AddressBookWatcher {
 public:
  static AddressBookWatcher& shared();

  void add(AddressBook* book, AddressBook::ExternalChangeCallback callback, void* context);
  void remove(AddressBook* book, AddressBook::ExternalChangeCallback callback, void* context);
  // Waits for a delivery in progress on another thread when the book has registrations,
  // so a registered handle must not be destroyed under a lock its callback takes.
  void removeAll(AddressBook* book);
  // A handle saved: every other registered handle hears of it.
  void bookSaved(quint64 saverSerial);

 private:
  struct Registration {
    AddressBook* book;
    quint64 serial;
    AddressBook::ExternalChangeCallback callback;
    void* context;
  };
  AddressBookWatcher() = default;
  void startLocked();                  // REQUIRES: mutex_ held
  void watchFile();                    // on the watcher thread
  void deliver(quint64 exceptSerial);  // on the watcher thread
  static void stopAtExit();

  std::mutex mutex_;
  std::recursive_mutex deliveryMutex_;       // held while callbacks run, so removal waits for them
  std::vector<Registration> registrations_;  // guarded by mutex_
  bool started_ = false;                     // guarded by mutex_
  bool stopped_ = false;                     // guarded by mutex_
  RunLoopThread thread_;
  QFileSystemWatcher* fileWatcher_ = nullptr;  // lives on thread_
  QTimer* quietTimer_ = nullptr;               // lives on thread_
};

}  // namespace platform
