#include "platform/contacts/SystemAddressBookImpl.h"
// The book's own header first: GLib's headers must come before Qt's.

#include "platform/env/Log.h"

namespace platform {
namespace {

// A reconnection is tried this often per source when the service holding it stops; then
// its contacts stay as last read.
constexpr int kReconnections = 3;
// A source is read from the service's copy at once, without waiting for its backend to
// reach an online book (a CardDAV server, say; -1 is "do not wait"): what that brings
// comes as changes.
constexpr guint32 kConnectSeconds = static_cast<guint32>(-1);

using Impl = SystemAddressBook::Impl;

// What a callback of the library needs: the book and the source it was started for (the
// source may be gone by the time it runs).
struct SourceCall {
  Impl* impl;
  QString uid;
};

QString displayName(ESource* source) { return QString::fromUtf8(e_source_get_display_name(source)); }

bool isAddressBook(ESource* source) { return e_source_has_extension(source, E_SOURCE_EXTENSION_ADDRESS_BOOK); }

void sourceAppeared(ESourceRegistry* registry, ESource* source, gpointer data) {
  if (isAddressBook(source) && e_source_registry_check_enabled(registry, source))
    static_cast<Impl*>(data)->openSource(source);
}

void sourceWent(ESourceRegistry*, ESource* source, gpointer data) {
  if (!isAddressBook(source)) return;
  Impl* impl = static_cast<Impl*>(data);
  const QString uid = QString::fromUtf8(e_source_get_uid(source));
  if (!impl->sourceNamed(uid)) return;
  log(QStringLiteral("system address book: \"%1\" is gone (removed or switched off); its contacts are no longer shown")
          .arg(displayName(source)));
  impl->closeSource(uid, false);
}

void objectsAdded(EBookClientView*, const GSList* contacts, gpointer data) {
  SystemSource* source = static_cast<SystemSource*>(data);
  Impl* impl = static_cast<Impl*>(g_object_get_data(G_OBJECT(source->view), "nivora-impl"));
  impl->contactsChanged(*source, contacts);
}

void objectsRemoved(EBookClientView*, const GSList* uids, gpointer data) {
  SystemSource* source = static_cast<SystemSource*>(data);
  Impl* impl = static_cast<Impl*>(g_object_get_data(G_OBJECT(source->view), "nivora-impl"));
  impl->contactsRemoved(*source, uids);
}

void viewComplete(EBookClientView*, const GError* error, gpointer data) {
  SystemSource* source = static_cast<SystemSource*>(data);
  Impl* impl = static_cast<Impl*>(g_object_get_data(G_OBJECT(source->view), "nivora-impl"));
  if (error)
    log(QStringLiteral("system address book: reading \"%1\" ended early: %2; showing what was read")
            .arg(source->name, errorText(error)));
  if (source->settled) return;
  impl->dropUnseen(*source);
  impl->settle(*source);
}

void backendDied(EClient* client, gpointer data) {
  SystemSource* source = static_cast<SystemSource*>(data);
  Impl* impl = static_cast<Impl*>(g_object_get_data(G_OBJECT(client), "nivora-impl"));
  // Closing the source drops its hold on the client whose signal this is.
  g_object_ref(client);
  const QString uid = source->uid;
  const QString name = source->name;
  const int reconnections = source->reconnections + 1;
  ESource* esource = e_client_get_source(client);
  g_object_ref(esource);
  impl->closeSource(uid, true);
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  const bool busGone = !bus || g_dbus_connection_is_closed(bus);
  if (bus) g_object_unref(bus);
  if (busGone) {
    log(QStringLiteral("system address book: the session bus went away; the contacts of \"%1\" stay as last read")
            .arg(name));
  } else if (reconnections > kReconnections) {
    log(QStringLiteral("system address book: the service holding \"%1\" stopped again; its contacts stay as last read")
            .arg(name));
  } else {
    log(QStringLiteral("system address book: the service holding \"%1\" stopped; connecting again").arg(name));
    impl->openSource(esource);
    if (SystemSource* reopened = impl->sourceNamed(uid)) reopened->reconnections = reconnections;
  }
  g_object_unref(esource);
  g_object_unref(client);
}

void viewReady(GObject* object, GAsyncResult* result, gpointer data) {
  std::unique_ptr<SourceCall> call(static_cast<SourceCall*>(data));
  EBookClientView* view = nullptr;
  GError* error = nullptr;
  const bool made = e_book_client_get_view_finish(E_BOOK_CLIENT(object), result, &view, &error);
  SystemSource* source = call->impl->sourceNamed(call->uid);
  if (!source) {
    if (view) g_object_unref(view);
    g_clear_error(&error);
    return;
  }
  if (made) {
    source->view = view;
    g_object_set_data(G_OBJECT(view), "nivora-impl", call->impl);
    g_signal_connect(view, "objects-added", G_CALLBACK(objectsAdded), source);
    g_signal_connect(view, "objects-modified", G_CALLBACK(objectsAdded), source);
    g_signal_connect(view, "objects-removed", G_CALLBACK(objectsRemoved), source);
    g_signal_connect(view, "complete", G_CALLBACK(viewComplete), source);
    e_book_client_view_start(view, &error);
  }
  if (error) {
    log(QStringLiteral("system address book: cannot read \"%1\": %2; its contacts are left out")
            .arg(source->name, errorText(error)));
    g_clear_error(&error);
    call->impl->settle(*source);
  }
}

void clientReady(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<SourceCall> call(static_cast<SourceCall*>(data));
  GError* error = nullptr;
  EClient* client = e_book_client_connect_finish(result, &error);
  SystemSource* source = call->impl->sourceNamed(call->uid);
  if (!source) {
    if (client) g_object_unref(client);
    g_clear_error(&error);
    return;
  }
  if (!client) {
    log(QStringLiteral("system address book: cannot open \"%1\": %2; its contacts are left out")
            .arg(source->name, errorText(error)));
    g_clear_error(&error);
    call->impl->settle(*source);
    return;
  }
  source->client = E_BOOK_CLIENT(client);
  g_object_set_data(G_OBJECT(client), "nivora-impl", call->impl);
  g_signal_connect(client, "backend-died", G_CALLBACK(backendDied), source);
  EBookQuery* everyone = e_book_query_any_field_contains("");
  gchar* query = e_book_query_to_string(everyone);
  e_book_query_unref(everyone);
  e_book_client_get_view(source->client, query, source->cancellable, &viewReady, call.release());
  g_free(query);
}

}  // namespace

void Impl::connectRegistry() {
  GError* error = nullptr;
  QString problem;
  if (connectSessionBus(&problem)) {
    registry_ = e_source_registry_new_sync(nullptr, &error);
    if (!registry_) problem = QStringLiteral("no address book service on the session bus (%1)").arg(errorText(error));
    g_clear_error(&error);
  }
  if (!registry_) {
    log(QStringLiteral("system address book: %1; no contacts are shown").arg(problem));
    std::lock_guard lock(mutex_);
    connectionEnded_ = true;
    settledChanged_.notify_all();
    return;
  }
  g_signal_connect(registry_, "source-added", G_CALLBACK(sourceAppeared), this);
  g_signal_connect(registry_, "source-enabled", G_CALLBACK(sourceAppeared), this);
  g_signal_connect(registry_, "source-removed", G_CALLBACK(sourceWent), this);
  g_signal_connect(registry_, "source-disabled", G_CALLBACK(sourceWent), this);
  GList* sources = e_source_registry_list_enabled(registry_, E_SOURCE_EXTENSION_ADDRESS_BOOK);
  if (!sources) log(QStringLiteral("system address book: the service lists no enabled address book"));
  for (GList* item = sources; item; item = item->next) openSource(E_SOURCE(item->data));
  g_list_free_full(sources, g_object_unref);
  std::lock_guard lock(mutex_);
  connectionEnded_ = true;
  registryAnswered_ = true;
  if (unsettled_ == 0) firstReadingDone_ = true;
  settledChanged_.notify_all();
}

SystemSource* Impl::sourceNamed(const QString& uid) {
  const auto found = sources_.find(uid);
  return found == sources_.end() ? nullptr : found->second.get();
}

void Impl::openSource(ESource* esource) {
  const QString uid = QString::fromUtf8(e_source_get_uid(esource));
  if (sourceNamed(uid)) return;
  auto source = std::make_unique<SystemSource>();
  source->uid = uid;
  source->name = displayName(esource);
  source->cancellable = g_cancellable_new();
  GCancellable* cancellable = source->cancellable;
  sources_.emplace(uid, std::move(source));
  {
    std::lock_guard lock(mutex_);
    ++unsettled_;
  }
  e_book_client_connect(esource, kConnectSeconds, cancellable, &clientReady, new SourceCall{this, uid});
}

void Impl::closeSource(const QString& uid, bool keepContacts) {
  const auto found = sources_.find(uid);
  if (found == sources_.end()) return;
  std::unique_ptr<SystemSource> source = std::move(found->second);
  sources_.erase(found);
  g_cancellable_cancel(source->cancellable);
  if (source->view) {
    g_signal_handlers_disconnect_by_data(source->view, source.get());
    e_book_client_view_stop(source->view, nullptr);
  }
  if (source->client) g_signal_handlers_disconnect_by_data(source->client, source.get());
  g_clear_object(&source->view);
  g_clear_object(&source->client);
  g_clear_object(&source->cancellable);
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    bool changed = false;
    if (!keepContacts) {
      std::vector<QString> gone;
      for (const auto& [id, entry] : people_)
        if (entry.sourceUID == uid) gone.push_back(entry.contactUID);
      // The ids stay: a source switched off and on again shows its contacts under them.
      for (const QString& contact : gone) {
        people_.erase(byContact_.take(systemContactKey(uid, contact)));
        changed = true;
      }
    }
    if (!source->settled) {
      --unsettled_;
      if (unsettled_ == 0) firstReadingDone_ = true;
      settledChanged_.notify_all();
    }
    if (changed) noteChangeLocked(&handler);
  }
  if (handler) handler();
}

void Impl::settle(SystemSource& source) {
  source.settled = true;
  source.seen.clear();
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    --unsettled_;
    if (unsettled_ == 0 && !firstReadingDone_) {
      firstReadingDone_ = true;
    } else {
      // A source that came later (or came back): what it holds is news.
      noteChangeLocked(&handler);
    }
    settledChanged_.notify_all();
  }
  if (handler) handler();
}

bool Impl::storeLocked(const SystemSource& source, const QString& contactUID, const QByteArray& card) {
  const QString key = systemContactKey(source.uid, contactUID);
  const auto known = byContact_.constFind(key);
  if (known != byContact_.constEnd()) {
    const auto entry = people_.find(*known);
    if (entry != people_.end() && entry->second.card == card) return false;
  }
  AddressBookPerson person;
  if (!personFromCard(card, &person)) {
    log(QStringLiteral("system address book: a contact of \"%1\" is no vCard; left out").arg(source.name));
    return false;
  }
  person.recordID = ids_.idFor(source.uid, contactUID);
  byContact_.insert(key, person.recordID);
  people_[person.recordID] = Entry{source.uid, contactUID, card, std::move(person)};
  return true;
}

void Impl::removeLocked(const QString& sourceUID, const QString& contactUID, bool* changed) {
  const auto known = byContact_.find(systemContactKey(sourceUID, contactUID));
  if (known == byContact_.end()) return;
  people_.erase(*known);
  byContact_.erase(known);
  ids_.forget(sourceUID, contactUID);
  *changed = true;
}

void Impl::saveIDsLocked() {
  QString error;
  if (!ids_.save(&error)) log(QStringLiteral("system address book: record ids not kept: %1").arg(error));
}

void Impl::contactsChanged(SystemSource& source, const GSList* contacts) {
  std::function<void()> handler;
  int nameless = 0;
  int numberless = 0;
  {
    std::lock_guard lock(mutex_);
    ids_.refresh();
    bool changed = false;
    for (const GSList* item = contacts; item; item = item->next) {
      EContact* contact = E_CONTACT(item->data);
      const QString uid = QString::fromUtf8(static_cast<const char*>(e_contact_get_const(contact, E_CONTACT_UID)));
      gchar* text = e_vcard_to_string(E_VCARD(contact), EVC_FORMAT_VCARD_30);
      const QByteArray card(text);
      g_free(text);
      if (!source.settled) source.seen.insert(uid);
      if (!storeLocked(source, uid, card)) continue;
      changed = true;
      const AddressBookPerson& person = people_[byContact_.value(systemContactKey(source.uid, uid))].person;
      if (person.compositeName().isEmpty()) ++nameless;
      if (std::none_of(person.phones.begin(), person.phones.end(),
                       [](const AddressBookPhone& phone) { return !phone.value.isEmpty(); }))
        ++numberless;
    }
    saveIDsLocked();
    if (changed && source.settled) noteChangeLocked(&handler);
  }
  if (nameless > 0)
    log(QStringLiteral("system address book: %1 contact(s) of \"%2\" have no name; shown under none")
            .arg(nameless)
            .arg(source.name));
  if (numberless > 0)
    log(QStringLiteral("system address book: %1 contact(s) of \"%2\" have no phone number; no caller is named by them")
            .arg(numberless)
            .arg(source.name));
  if (handler) handler();
}

void Impl::contactsRemoved(SystemSource& source, const GSList* uids) {
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    bool changed = false;
    for (const GSList* item = uids; item; item = item->next)
      removeLocked(source.uid, QString::fromUtf8(static_cast<const char*>(item->data)), &changed);
    saveIDsLocked();
    if (changed && source.settled) noteChangeLocked(&handler);
  }
  if (handler) handler();
}

void Impl::dropUnseen(SystemSource& source) {
  // After a reconnection the view gives the source anew; what it no longer gives is gone.
  std::lock_guard lock(mutex_);
  std::vector<QString> gone;
  for (const auto& [id, entry] : people_)
    if (entry.sourceUID == source.uid && !source.seen.contains(entry.contactUID)) gone.push_back(entry.contactUID);
  bool changed = false;
  for (const QString& contact : gone) removeLocked(source.uid, contact, &changed);
  saveIDsLocked();
}

}  // namespace platform
