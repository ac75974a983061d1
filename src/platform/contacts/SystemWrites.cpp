#include "platform/contacts/SystemAddressBookImpl.h"
// The book's own header first: GLib's headers must come before Qt's.

namespace platform {
namespace {

using Impl = SystemAddressBook::Impl;

// The card the service stored under that id, as its views give it (so the view's own report
// of this write reads as no change), or null.
QByteArray storedCard(EBookClient* client, const char* uid) {
  EContact* contact = nullptr;
  if (!e_book_client_get_contact_sync(client, uid, &contact, nullptr, nullptr)) return {};
  gchar* text = e_vcard_to_string(E_VCARD(contact), EVC_FORMAT_VCARD_30);
  const QByteArray card(text);
  g_free(text);
  g_object_unref(contact);
  return card;
}

}  // namespace

bool Impl::commitHere(const QSet<qint32>& removals, std::vector<AddressBookPerson>& additions, QString* error) {
  for (const qint32 id : removals) {
    Entry entry;
    {
      std::lock_guard lock(mutex_);
      const auto found = people_.find(id);
      if (found == people_.end()) continue;
      entry = found->second;
    }
    SystemSource* source = sourceNamed(entry.sourceUID);
    if (!source || !source->client) {
      *error = QStringLiteral("the address book holding the contact is not open");
      return false;
    }
    GError* failure = nullptr;
    if (!e_book_client_remove_contact_by_uid_sync(source->client, entry.contactUID.toUtf8().constData(),
                                                  E_BOOK_OPERATION_FLAG_NONE, nullptr, &failure)) {
      *error = QStringLiteral("\"%1\" refused to remove a contact: %2").arg(source->name, errorText(failure));
      g_clear_error(&failure);
      return false;
    }
    std::lock_guard lock(mutex_);
    bool changed = false;
    removeLocked(entry.sourceUID, entry.contactUID, &changed);
  }
  if (additions.empty()) {
    std::lock_guard lock(mutex_);
    saveIDsLocked();
    return true;
  }

  ESource* defaultSource = e_source_registry_ref_default_address_book(registry_);
  const QString defaultUID = QString::fromUtf8(e_source_get_uid(defaultSource));
  const QString defaultName = QString::fromUtf8(e_source_get_display_name(defaultSource));
  g_object_unref(defaultSource);
  SystemSource* target = sourceNamed(defaultUID);
  if (!target || !target->client) {
    *error = QStringLiteral("the default address book \"%1\" is not open").arg(defaultName);
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    ids_.refresh();
  }
  std::vector<AddressBookPerson> added = additions;
  for (AddressBookPerson& person : added) {
    EContact* contact = contactForPerson(person);
    gchar* uid = nullptr;
    GError* failure = nullptr;
    const bool stored =
        e_book_client_add_contact_sync(target->client, contact, E_BOOK_OPERATION_FLAG_NONE, &uid, nullptr, &failure);
    g_object_unref(contact);
    if (!stored) {
      *error = QStringLiteral("\"%1\" refused to add \"%2\": %3")
                   .arg(target->name, person.compositeName(), errorText(failure));
      g_clear_error(&failure);
      return false;
    }
    QByteArray card = storedCard(target->client, uid);
    std::lock_guard lock(mutex_);
    if (card.isEmpty()) {
      // Not read back: the view's report of it will bring the card.
      person.recordID = ids_.idFor(target->uid, QString::fromUtf8(uid));
    } else {
      storeLocked(*target, QString::fromUtf8(uid), card);
      person.recordID = byContact_.value(systemContactKey(target->uid, QString::fromUtf8(uid)), kABRecordInvalidID);
    }
    g_free(uid);
  }
  std::lock_guard lock(mutex_);
  saveIDsLocked();
  additions = std::move(added);
  return true;
}

}  // namespace platform
