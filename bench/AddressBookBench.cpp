// The address book on the vCard file at 10,000 contacts (two numbers each, mostly Chinese
// names): opening a handle (reading the vCard file), and a whole load of the three look-up
// tables by the address-book component, with a handle given (as the change callback does)
// and without; the read of one card with a long quoted-printable value; the read of a
// 5,000-contact file; the look-up of a caller's name.
// With NIVORA_BENCH_ADDRESS_BOOK=system, the same contacts (5,000) in the desktop's address
// book service, on a session bus of the benchmark's own with a temporary HOME: the first
// read of the book (connecting, every contact through the book view) and the look-up.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "account/AddressBookPeration.h"
#include "platform/contacts/AddressBook.h"
#include "platform/contacts/AddressBookStore.h"
#include "platform/contacts/VCard.h"
#include "platform/env/Environment.h"
#include "platform/notify/NotificationCenter.h"
#include "support/SampleContacts.h"
#include "support/SystemAddressBookService.h"

namespace {

constexpr int kContacts = 10000;
constexpr int kSystemContacts = 5000;

QString sampleMobile(int i) { return QStringLiteral("+86 139-%1").arg(10000000 + i); }

// Moves three seconds on at every reading, so no load is held back by the 2-second throttle.
class SteppingClock : public platform::ForwardingEnvironment {
 public:
  SteppingClock() : ForwardingEnvironment(platform::Environment::current()) {}
  QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(1413777600 + 3 * ++steps_, Qt::UTC); }

 private:
  mutable std::atomic<qint64> steps_{0};
};

AddressBookPeration& loadedComponent() {
  static AddressBookPeration* component = [] {
    platform::AddressBook::setAccessPromptHandler([] { return true; });
    bool loaded = false;
    int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(&observer, "LoadOverContactAddressBookPeration",
                                                              [&](const platform::Notification&) { loaded = true; });
    AddressBookPeration* created = &AddressBookPeration::sharedInspector();
    while (!loaded) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    return created;
  }();
  return *component;
}

void BM_OpenAddressBook10kContacts(benchmark::State& state) {
  loadedComponent();
  std::size_t people = 0;
  for (auto _ : state) people = platform::AddressBook::create()->allPeople().size();
  state.counters["contacts"] = static_cast<double>(people);
}

void loadContacts(benchmark::State& state, bool ownHandle) {
  AddressBookPeration& component = loadedComponent();
  const std::unique_ptr<platform::AddressBook> handle = platform::AddressBook::create();
  for (auto _ : state) {
    component.LoadContacts(ownHandle ? nullptr : handle.get());
    state.PauseTiming();
    QCoreApplication::processEvents();  // the load's notification, posted to the main thread
    state.ResumeTiming();
  }
  state.counters["numbers"] = static_cast<double>(component.allPeopleForPhone()->size());
}

void BM_LoadContacts10kWithHandle(benchmark::State& state) { loadContacts(state, false); }

void BM_LoadContacts10kOpeningItsOwnHandle(benchmark::State& state) { loadContacts(state, true); }

// A card whose note is a 5 MB quoted-printable value in 76-octet physical lines, as phones
// export long notes: the time to read it grows with the value, not with its square.
void BM_ReadQuotedPrintableValue5MB(benchmark::State& state) {
  QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:;Note;;;\r\nNOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
  const QByteArray line = QByteArray("=E9=87=8D=E5=BA=86").repeated(4) + "=\r\n";
  while (card.size() < 5 * 1024 * 1024) card += line;
  card += "=E9=87=8D\r\nTEL:13912345678\r\nEND:VCARD\r\n";
  std::size_t people = 0;
  for (auto _ : state) people = platform::vcard::read(card).size();
  state.counters["contacts"] = static_cast<double>(people);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * card.size());
}

void BM_ReadVCardFile5kContacts(benchmark::State& state) {
  const QByteArray file = platform::vcard::write(bench::sampleContacts(kSystemContacts, &sampleMobile));
  std::size_t people = 0;
  for (auto _ : state) people = platform::vcard::read(file).size();
  state.counters["contacts"] = static_cast<double>(people);
}

// The records screen's look-up of a caller: the number as stored, then normalised.
void BM_LookUpACallersName(benchmark::State& state) {
  AddressBookPeration& component = loadedComponent();
  const QString caller = QStringLiteral("0086 139 1000 4321");
  QString name;
  for (auto _ : state) {
    const auto phones = component.allPeopleForPhone();
    auto found = phones->constFind(caller);
    if (found == phones->constEnd()) found = phones->constFind(component.normalizedPhoneNumber(caller));
    name = found == phones->constEnd() ? QString() : found->name;
    benchmark::DoNotOptimize(name);
  }
  if (name.isEmpty()) state.SkipWithError("the caller has no name");
}

// Once per process: a later read is of the book kept in memory.
void BM_SystemAddressBookFirstRead5kContacts(benchmark::State& state) {
  std::size_t people = 0;
  for (auto _ : state) people = platform::AddressBookStore::read().size();
  state.counters["contacts"] = static_cast<double>(people);
}

// The sample contacts in the service's default address book; the benchmarks' book.
void fillSystemAddressBook(testing_support::SystemAddressBookService& service) {
  QStringList cards;
  for (platform::AddressBookPerson& person : bench::sampleContacts(kSystemContacts, &sampleMobile)) {
    person.recordID = platform::kABRecordInvalidID;
    cards << QString::fromUtf8(platform::vcard::write({person}));
  }
  if (!service.addContacts(cards)) qFatal("cannot fill the address book service");
  platform::AddressBookStore::request(platform::AddressBookKind::System);
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("NIVORA_HOME", home.path().toLocal8Bit());
  QCoreApplication app(argc, argv);
  SteppingClock clock;
  platform::Environment::install(&clock);
  std::unique_ptr<testing_support::SystemAddressBookService> service;
  if (qEnvironmentVariable("NIVORA_BENCH_ADDRESS_BOOK") == QLatin1String("system")) {
    service = std::make_unique<testing_support::SystemAddressBookService>();
    fillSystemAddressBook(*service);
    benchmark::RegisterBenchmark("BM_SystemAddressBookFirstRead5kContacts", &BM_SystemAddressBookFirstRead5kContacts)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  } else {
    bench::writeContacts(kContacts, &sampleMobile);
    benchmark::RegisterBenchmark("BM_OpenAddressBook10kContacts", &BM_OpenAddressBook10kContacts)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadContacts10kWithHandle", &BM_LoadContacts10kWithHandle)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadContacts10kOpeningItsOwnHandle", &BM_LoadContacts10kOpeningItsOwnHandle)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadQuotedPrintableValue5MB", &BM_ReadQuotedPrintableValue5MB)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadVCardFile5kContacts", &BM_ReadVCardFile5kContacts)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_LookUpACallersName", &BM_LookUpACallersName);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::Environment::install(nullptr);
  return 0;
}
