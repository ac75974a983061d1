// GLib's headers before Qt's: Qt's "signals" keyword would break them.
#include <libebook/libebook.h>
// clang-format off
#include "support/SystemAddressBookService.h"
// clang-format on

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>

namespace testing_support {
namespace {

QString failureText(GError* error) {
  const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
  g_clear_error(&error);
  return text;
}

// The bus daemon, ended with this process (also one killed at its time limit); its pid, or -1.
// Started by fork rather than QProcess: QProcess starts programs by clone() with a shared
// address space, which ThreadSanitizer's clone interceptor counts twice, leaving it blind to
// every later lock of the main thread (each then reported as a race with the book's thread).
pid_t startBus(const QByteArray& address) {
  const QByteArray addressArgument = "--address=" + address;
  const char* const arguments[] = {"dbus-daemon", "--session", "--nofork", "--nosyslog", addressArgument.constData(),
                                   nullptr};
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  ::execvp(arguments[0], const_cast<char* const*>(arguments));
  ::_exit(127);
}

}  // namespace

struct SystemAddressBookService::Library {
  ESourceRegistry* registry = nullptr;

  ~Library() { g_clear_object(&registry); }

  // A new connection each time: the test changes the source as another program would.
  EBookClient* connect(const QString& uid) {
    ESource* source = e_source_registry_ref_source(registry, uid.toUtf8().constData());
    if (!source) {
      ADD_FAILURE() << "no source " << uid.toStdString();
      return nullptr;
    }
    // A source just made reaches the service's address book factory a moment after the
    // registry lists it ("No such source for UID"): asked again until it does, within 5 s.
    GError* error = nullptr;
    EClient* client = nullptr;
    for (int attempt = 0; attempt < 50 && !client; ++attempt) {
      if (attempt > 0) {
        g_clear_error(&error);
        QThread::msleep(100);
      }
      client = e_book_client_connect_sync(source, static_cast<guint32>(-1), nullptr, &error);
    }
    g_object_unref(source);
    if (!client) ADD_FAILURE() << "cannot open " << uid.toStdString() << ": " << failureText(error).toStdString();
    return client ? E_BOOK_CLIENT(client) : nullptr;
  }
};

SystemAddressBookService::SystemAddressBookService() : library_(std::make_unique<Library>()) {
  const QString root = folder_.path();
  const QStringList folders{"home", "home/.config", "home/.local/share", "home/.cache", "runtime"};
  for (const QString& folder : folders) QDir().mkpath(root + u'/' + folder);
  QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("HOME", (root + "/home").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (root + "/home/.local/share").toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (root + "/home/.cache").toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit());
  // The suite pins the address book to the file, since a bare private bus would run the
  // service in the real HOME; here it runs in a HOME of its own, and the app may choose it.
  qunsetenv("NIVORA_ADDRESS_BOOK");
  // The service's settings stay in memory (no settings daemon on this bus).
  qputenv("GSETTINGS_BACKEND", "memory");
  const QString address = QStringLiteral("unix:path=%1/runtime/bus").arg(root);
  bus_ = startBus(address.toLocal8Bit());
  if (bus_ < 0) {
    ADD_FAILURE() << "cannot start dbus-daemon";
    return;
  }
  for (int i = 0; i < 200 && !QFile::exists(root + "/runtime/bus"); ++i) QThread::msleep(10);
  qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
  GError* error = nullptr;
  library_->registry = e_source_registry_new_sync(nullptr, &error);
  if (!library_->registry) ADD_FAILURE() << "no address book service: " << failureText(error).toStdString();
}

SystemAddressBookService::~SystemAddressBookService() {
  library_.reset();
  // The service's programs end with the bus they were started on.
  if (bus_ > 0) {
    ::kill(bus_, SIGTERM);
    ::waitpid(bus_, nullptr, 0);
  }
}

QString SystemAddressBookService::card(const QString& fullName, const QStringList& numbers) {
  QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
  if (!fullName.isEmpty()) text += QStringLiteral("FN:%1\r\n").arg(fullName);
  for (const QString& number : numbers) text += QStringLiteral("TEL;TYPE=CELL:%1\r\n").arg(number);
  return text + QStringLiteral("END:VCARD\r\n");
}

QString SystemAddressBookService::addContact(const QString& card, const QString& source) {
  EBookClient* client = library_->connect(source);
  if (!client) return {};
  EContact* contact = e_contact_new_from_vcard(card.toUtf8().constData());
  gchar* uid = nullptr;
  GError* error = nullptr;
  QString added;
  if (e_book_client_add_contact_sync(client, contact, E_BOOK_OPERATION_FLAG_NONE, &uid, nullptr, &error))
    added = QString::fromUtf8(uid);
  else
    ADD_FAILURE() << "contact not added: " << failureText(error).toStdString();
  g_free(uid);
  g_object_unref(contact);
  g_object_unref(client);
  return added;
}

bool SystemAddressBookService::addContacts(const QStringList& cards, const QString& source) {
  EBookClient* client = library_->connect(source);
  if (!client) return false;
  GSList* contacts = nullptr;
  for (const QString& card : cards)
    contacts = g_slist_prepend(contacts, e_contact_new_from_vcard(card.toUtf8().constData()));
  GError* error = nullptr;
  const bool added =
      e_book_client_add_contacts_sync(client, contacts, E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
  if (!added) ADD_FAILURE() << "contacts not added: " << failureText(error).toStdString();
  g_slist_free_full(contacts, g_object_unref);
  g_object_unref(client);
  return added;
}

bool SystemAddressBookService::changeContact(const QString& uid, const QString& card, const QString& source) {
  EBookClient* client = library_->connect(source);
  if (!client) return false;
  EContact* contact = e_contact_new_from_vcard_with_uid(card.toUtf8().constData(), uid.toUtf8().constData());
  GError* error = nullptr;
  const bool changed = e_book_client_modify_contact_sync(client, contact, E_BOOK_OPERATION_FLAG_NONE, nullptr, &error);
  if (!changed) ADD_FAILURE() << "contact not changed: " << failureText(error).toStdString();
  g_object_unref(contact);
  g_object_unref(client);
  return changed;
}

QString SystemAddressBookService::addSource(const QString& name) {
  GError* error = nullptr;
  ESource* source = e_source_new(nullptr, nullptr, &error);
  e_source_set_display_name(source, name.toUtf8().constData());
  e_source_set_parent(source, "local-stub");
  e_source_backend_set_backend_name(E_SOURCE_BACKEND(e_source_get_extension(source, E_SOURCE_EXTENSION_ADDRESS_BOOK)),
                                    "local");
  QString uid;
  if (e_source_registry_commit_source_sync(library_->registry, source, nullptr, &error))
    uid = QString::fromUtf8(e_source_get_uid(source));
  else
    ADD_FAILURE() << "source not added: " << failureText(error).toStdString();
  g_object_unref(source);
  // The registry tells of the new source asynchronously; wait until it knows it.
  for (int i = 0; i < 500 && !uid.isEmpty(); ++i) {
    ESource* known = e_source_registry_ref_source(library_->registry, uid.toUtf8().constData());
    if (known) {
      g_object_unref(known);
      break;
    }
    g_main_context_iteration(nullptr, FALSE);
    QThread::msleep(10);
  }
  return uid;
}

bool SystemAddressBookService::removeSource(const QString& uid) {
  ESource* source = e_source_registry_ref_source(library_->registry, uid.toUtf8().constData());
  if (!source) return false;
  GError* error = nullptr;
  const bool removed = e_source_remove_sync(source, nullptr, &error);
  if (!removed) ADD_FAILURE() << "source not removed: " << failureText(error).toStdString();
  g_object_unref(source);
  return removed;
}

bool SystemAddressBookService::disableSource(const QString& uid) {
  ESource* source = e_source_registry_ref_source(library_->registry, uid.toUtf8().constData());
  if (!source) return false;
  e_source_set_enabled(source, FALSE);
  GError* error = nullptr;
  const bool written = e_source_write_sync(source, nullptr, &error);
  if (!written) ADD_FAILURE() << "source not switched off: " << failureText(error).toStdString();
  g_object_unref(source);
  return written;
}

QStringList SystemAddressBookService::fullNames(const QString& source) {
  EBookClient* client = library_->connect(source);
  if (!client) return {};
  GSList* contacts = nullptr;
  GError* error = nullptr;
  EBookQuery* everyone = e_book_query_any_field_contains("");
  gchar* query = e_book_query_to_string(everyone);
  e_book_query_unref(everyone);
  QStringList names;
  if (e_book_client_get_contacts_sync(client, query, &contacts, nullptr, &error)) {
    for (GSList* item = contacts; item; item = item->next)
      names << QString::fromUtf8(
          static_cast<const char*>(e_contact_get_const(E_CONTACT(item->data), E_CONTACT_FULL_NAME)));
  } else {
    ADD_FAILURE() << "contacts not read: " << failureText(error).toStdString();
  }
  g_free(query);
  g_slist_free_full(contacts, g_object_unref);
  g_object_unref(client);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support

// Under AddressSanitizer: the service's client library keeps what its registry's thread made
// for the process's life. LeakSanitizer sees through the uninstrumented GLib frames only
// with the slow unwinder, which only these tests pay for.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libedataserver-1.2.so\n"; }
