#include "platform/contacts/SystemAddressBookImpl.h"
// The book's own header first: GLib's headers must come before Qt's.

#include <QCoreApplication>
#include <QFileInfo>
#include <chrono>
#include <future>

#include "platform/contacts/VCard.h"
#include "platform/env/Log.h"

namespace platform {
namespace {

// How long a first read waits for every source to be read; a source still not read by then
// is left out of that reading (the log says so) and reported as a change once it is.
constexpr std::chrono::seconds kFirstReadingLimit{60};

// GLib looks for the session bus in DBUS_SESSION_BUS_ADDRESS, else at the user's runtime
// folder; without either it would try to start one (autolaunch), which a look must not do.
bool sessionBusNamed() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

gboolean runTask(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void deleteTask(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

bool connectSessionBus(QString* problem) {
  if (!sessionBusNamed()) {
    *problem = QStringLiteral("no session bus");
    return false;
  }
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    *problem = QStringLiteral("no session bus (%1)").arg(errorText(error));
    g_clear_error(&error);
    return false;
  }
  // GLib ends a program whose session bus goes away; the app keeps working without it.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  g_object_unref(bus);
  return true;
}

QString errorText(const GError* error) {
  return error && error->message ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
}

QString systemContactKey(const QString& sourceUID, const QString& contactUID) { return sourceUID + u'/' + contactUID; }

bool personFromCard(const QByteArray& card, AddressBookPerson* person) {
  std::vector<AddressBookPerson> people = vcard::read(card);
  if (people.empty()) return false;
  *person = std::move(people.front());
  return true;
}

EContact* contactForPerson(const AddressBookPerson& person) {
  AddressBookPerson stored = person;
  // The service names its contacts itself; a card exported from it would otherwise claim
  // the id (and revision) of the contact it was copied from.
  stored.recordID = kABRecordInvalidID;
  stored.otherProperties.removeIf([](const VCardProperty& property) {
    return property.name == QLatin1String("UID") || property.name == QLatin1String("REV");
  });
  return e_contact_new_from_vcard(vcard::write({stored}).constData());
}

SystemAddressBook::SystemAddressBook() : impl_(new Impl) {}

SystemAddressBook& SystemAddressBook::shared() {
  // Never destroyed: its thread is stopped with the application object (stopAtExit).
  static SystemAddressBook* book = new SystemAddressBook;
  return *book;
}

bool SystemAddressBook::available(QString* reason) {
  if (!connectSessionBus(reason)) return false;
  // A context of its own, so nothing the registry queues is left for the caller's loop.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
  bool found = false;
  if (!registry) {
    *reason = QStringLiteral("no address book service on the session bus (%1)").arg(errorText(error));
    g_clear_error(&error);
  } else {
    GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
    const guint count = g_list_length(sources);
    g_list_free_full(sources, g_object_unref);
    g_object_unref(registry);
    found = count > 0;
    *reason =
        found
            ? QStringLiteral("the address book service on the session bus lists %1 enabled address book(s)").arg(count)
            : QStringLiteral("the address book service on the session bus lists no enabled address book");
  }
  while (g_main_context_iteration(context, FALSE)) {
  }
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return found;
}

bool SystemAddressBook::Impl::readableLocked() const {
  return connectionEnded_ && (!registryAnswered_ || unsettled_ == 0);
}

std::vector<AddressBookPerson> SystemAddressBook::Impl::snapshotLocked() const {
  std::vector<AddressBookPerson> people;
  people.reserve(people_.size());
  for (const auto& [id, entry] : people_) people.push_back(entry.person);
  return people;
}

void SystemAddressBook::Impl::noteChangeLocked(std::function<void()>* handler) {
  if (!firstReadingDone_) return;
  unreported_ = true;
  *handler = changeHandler_;
}

std::vector<AddressBookPerson> SystemAddressBook::read() {
  std::unique_lock lock(impl_->mutex_);
  if (!impl_->started_) impl_->start();
  if (!impl_->settledChanged_.wait_for(lock, kFirstReadingLimit, [this] { return impl_->readableLocked(); }))
    log(QStringLiteral("system address book: not every address book was read within %1 s; showing what was")
            .arg(kFirstReadingLimit.count()));
  return impl_->snapshotLocked();
}

bool SystemAddressBook::commit(const QSet<qint32>& removals, std::vector<AddressBookPerson>& additions,
                               std::vector<AddressBookPerson>* after, QString* error) {
  read();  // connected, and every contact known by its record id
  {
    std::lock_guard lock(impl_->mutex_);
    if (!impl_->registryAnswered_ || impl_->stopped_) {
      *error = QStringLiteral("the address book service is not there");
      return false;
    }
  }
  bool written = false;
  impl_->runOnThread([&] { written = impl_->commitHere(removals, additions, error); });
  std::lock_guard lock(impl_->mutex_);
  *after = impl_->snapshotLocked();
  return written;
}

bool SystemAddressBook::takeUnreportedChange() {
  std::lock_guard lock(impl_->mutex_);
  return std::exchange(impl_->unreported_, false);
}

void SystemAddressBook::setChangeHandler(std::function<void()> handler) {
  std::lock_guard lock(impl_->mutex_);
  impl_->changeHandler_ = std::move(handler);
}

void SystemAddressBook::Impl::start() {
  started_ = true;
  ids_.load();
  context_ = g_main_context_new();
  loop_ = g_main_loop_new(context_, FALSE);
  thread_ = std::thread([this] { run(); });
  if (QCoreApplication::instance()) qAddPostRoutine(&SystemAddressBook::stopAtExit);
}

void SystemAddressBook::Impl::run() {
  g_main_context_push_thread_default(context_);
  connectRegistry();
  g_main_loop_run(loop_);
  for (auto& [uid, source] : sources_) {
    if (source->view) g_signal_handlers_disconnect_by_data(source->view, source.get());
    if (source->client) g_signal_handlers_disconnect_by_data(source->client, source.get());
    g_cancellable_cancel(source->cancellable);
    g_clear_object(&source->view);
    g_clear_object(&source->client);
    g_clear_object(&source->cancellable);
  }
  sources_.clear();
  if (registry_) g_signal_handlers_disconnect_by_data(registry_, this);
  g_clear_object(&registry_);
  while (g_main_context_iteration(context_, FALSE)) {
  }
  g_main_context_pop_thread_default(context_);
}

void SystemAddressBook::Impl::runOnThread(std::function<void()> fn) {
  std::promise<void> done;
  auto* task = new std::function<void()>([&] {
    fn();
    done.set_value();
  });
  g_main_context_invoke_full(context_, G_PRIORITY_DEFAULT, &runTask, task, &deleteTask);
  done.get_future().wait();
}

void SystemAddressBook::Impl::stop() {
  {
    std::lock_guard lock(mutex_);
    if (!started_ || stopped_) return;
    stopped_ = true;
  }
  auto* task = new std::function<void()>([this] { g_main_loop_quit(loop_); });
  g_main_context_invoke_full(context_, G_PRIORITY_DEFAULT, &runTask, task, &deleteTask);
  thread_.join();
}

void SystemAddressBook::stopAtExit() { shared().impl_->stop(); }

}  // namespace platform
