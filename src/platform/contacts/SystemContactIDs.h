#pragma once

#include <QHash>
#include <QString>

namespace platform {

// The record ids of the desktop address book's contacts, which have text ids of their own
// (a source's id and the contact's id within it): kept in
// Library/AddressBook/SystemContactIDs.json under the installation home, so a contact keeps
// its record id across starts. Ids are never reused. Not thread-safe: its owner guards it.
class SystemContactIDs {
 public:
  // Reads the file (a missing or unreadable one starts empty).
  void load();
  // Takes in the ids another program (nivora-tool beside the app) gave since and saved;
  // those of this one stay as they are.
  void refresh();
  // The contact's id, a new one when it has none yet.
  qint32 idFor(const QString& sourceUID, const QString& contactUID);
  // The contact is gone from its source: its id is dropped (and never given again).
  void forget(const QString& sourceUID, const QString& contactUID);
  // Writes the ids when they changed since the last save; false, with *error, when the file
  // cannot be written.
  bool save(QString* error);

 private:
  static QString key(const QString& sourceUID, const QString& contactUID);

  QHash<QString, qint32> ids_;
  qint32 nextRecordID_ = 1;
  bool changed_ = false;
};

}  // namespace platform
