#pragma once

// The system address book's inner workings, for its own sources only. GLib's headers come
// before Qt's here: Qt's "signals" keyword would break them.
#include <libebook/libebook.h>

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/contacts/SystemAddressBook.h"
#include "platform/contacts/SystemContactIDs.h"

namespace platform {

// One enabled address book source: its connection and its view. Lives on the book thread.
struct SystemSource {
  QString uid;
  QString name;
  EBookClient* client = nullptr;
  EBookClientView* view = nullptr;
  GCancellable* cancellable = nullptr;
  bool settled = false;   // its view has given all it holds (or opening it failed)
  QSet<QString> seen;     // contacts its view gave before it settled
  int reconnections = 0;  // after the service that holds it stopped
};

struct SystemAddressBook::Impl {
  struct Entry {
    QString sourceUID;
    QString contactUID;
    QByteArray card;  // as the service gave it: a change is a different card
    AddressBookPerson person;
  };

  // --- any thread, under mutex_ ---
  std::mutex mutex_;
  std::condition_variable settledChanged_;
  bool started_ = false;
  bool stopped_ = false;
  bool registryAnswered_ = false;  // false also while connecting
  bool connectionEnded_ = false;   // the registry answered, or never will
  int unsettled_ = 0;              // sources whose reading has not ended yet
  bool firstReadingDone_ = false;  // every source was read once: what changes now is news
  bool unreported_ = false;
  std::map<qint32, Entry> people_;    // by record id
  QHash<QString, qint32> byContact_;  // "source/contact" → record id
  SystemContactIDs ids_;
  std::function<void()> changeHandler_;

  // --- the book thread only ---
  std::thread thread_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  ESourceRegistry* registry_ = nullptr;
  std::map<QString, std::unique_ptr<SystemSource>> sources_;

  // REQUIRES: mutex_ held.
  bool readableLocked() const;
  std::vector<AddressBookPerson> snapshotLocked() const;
  void noteChangeLocked(std::function<void()>* handler);

  void start();  // REQUIRES: mutex_ held
  void run();
  // Runs fn on the book thread and waits for it. REQUIRES: not on the book thread; started.
  void runOnThread(std::function<void()> fn);
  void stop();

  // The book thread, for all below (SystemSources.cpp).
  void connectRegistry();
  void openSource(ESource* source);
  void closeSource(const QString& uid, bool keepContacts);
  void settle(SystemSource& source);
  void contactsChanged(SystemSource& source, const GSList* contacts);
  void contactsRemoved(SystemSource& source, const GSList* uids);
  void dropUnseen(SystemSource& source);
  SystemSource* sourceNamed(const QString& uid);
  // Stores one contact under mutex_; true when what read() gives changed.
  bool storeLocked(const SystemSource& source, const QString& contactUID, const QByteArray& card);
  void removeLocked(const QString& sourceUID, const QString& contactUID, bool* changed);
  void saveIDsLocked();

  // commit() on the book thread (SystemWrites.cpp).
  bool commitHere(const QSet<qint32>& removals, std::vector<AddressBookPerson>& additions, QString* error);
};

// "source/contact": the key of byContact_.
QString systemContactKey(const QString& sourceUID, const QString& contactUID);
// A contact card as the service gives it, read as the vCard file's cards are.
bool personFromCard(const QByteArray& card, AddressBookPerson* person);
// The contact the service is to store for a person: a new one (no id of the service's).
EContact* contactForPerson(const AddressBookPerson& person);
// Connects this process to the session bus, which stays when the bus goes away; false,
// with *problem, when there is none.
bool connectSessionBus(QString* problem);
// A GError's message, or "unknown error".
QString errorText(const GError* error);

}  // namespace platform
