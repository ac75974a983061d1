#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/contacts/AddressBook.h"

// The address-book component: three look-up tables built from the address book (by
// normalised number, by composite name, by record id), and the service contact "Nivora"
// whose two phone entries turn call forwarding to the service on and off.
// Created on first use: it asks the user for access (posting
// "AssressBookAuthorizationSuccess" with a bool object on the main thread) and, once
// granted, loads the contacts on a new thread and again after every change of the book.
// In a launching program all this waits for the first frame (platform::FirstFrame).
// Creating it reads nothing on the creator's thread: until the first load the tables are
// empty (a caller shows a number where the name will be).
// Safe from any thread. A load builds new tables and swaps them in whole, so a reader
// always sees a complete table (the last one published).
class AddressBookPeration {
 public:
  struct PersonForPhone {
    QString name;      // composite name, "" when none
    QString recordID;  // decimal
  };
  struct PersonForName {
    QStringList phoneArray;  // the contact's normalised numbers
    QString recordID;
  };
  struct PersonForRID {
    QStringList phoneArray;
    QString name;
  };
  using PhoneTable = QHash<QString, PersonForPhone>;
  using NameTable = QHash<QString, PersonForName>;
  using RIDTable = QHash<QString, PersonForRID>;

  static AddressBookPeration& sharedInspector();

  // Rebuilds the tables from the handle (a new one when null), unless access was not
  // granted, "NeedLoadContactAddressBook" is not set, or the last load passed less than
  // 2 seconds ago. Creates the service contact when no contact is named "Nivora", else
  // posts "LoadOverContactAddressBookPeration" on the main thread. One load at a time.
  void LoadContacts(platform::AddressBook* addressBook);

  // Creates a contact with only a first name and two phone entries, labelled
  // "激活提醒功能" and "关闭提醒功能"; its record id, or -1 when it could not be saved.
  qint32 addPersonBYName(const QString& name, const QString& OpenPhoneNumber, const QString& andClosePhoneLabel);
  // False (and a line in the debug log) for -1, an unknown id or a failed save.
  bool removeContactWithRecordID(qint32 recordID);
  // The contact as the book holds it now; null when there is none.
  static platform::AddressBook::ConstPersonRef ObtainASingleContact(qint32 recordID);

  QString normalizedPhoneNumber(const QString& phoneNumber) const;
  QString delete86(const QString& phoneNumber) const;

  // Snapshots of the current tables; a later load never changes a snapshot.
  std::shared_ptr<const PhoneTable> allPeopleForPhone() const;
  std::shared_ptr<const NameTable> allPeopleForName() const;
  std::shared_ptr<const RIDTable> allPeopleForRID() const;
  std::optional<QDateTime> lastTime() const;
  qint32 tmpPersonID() const { return tmpPersonID_.load(); }

 private:
  struct Tables {
    PhoneTable forPhone;
    NameTable forName;
    RIDTable forRID;
  };

  AddressBookPeration();
  std::shared_ptr<const Tables> tables() const;
  void publish(std::shared_ptr<const Tables> tables);
  // Makes the change handle, once (it reads the whole book); returns when it is made.
  void watchChanges();
  static void addressBookChanged(platform::AddressBook* addressBook, const QVariantMap& info, void* context);

  mutable std::mutex mutex_;
  std::shared_ptr<const Tables> tables_;  // guarded by mutex_
  std::optional<QDateTime> lastTime_;     // guarded by mutex_
  std::atomic<qint32> tmpPersonID_{platform::kABRecordInvalidID};
  // Held for a whole load: two loads at once could each miss the service contact and
  // create it twice.
  std::mutex loadMutex_;
  // Carries the change callback; made once by watchChanges() (never on the creator's
  // thread), then open for the life of the process.
  std::once_flag watching_;
  std::unique_ptr<platform::AddressBook> changeHandle_;
};
