// Start-up as a person sees it: from starting the program to the first frame of its main
// screen, timed from outside, so process creation, loading the libraries, Qt's own start
// and the app's launch all count. nivora starts registered against the reference services
// (in this process, answering at once): with 10,000 stored calls and 5,000 contacts, with
// 100,000 calls and 50,000 contacts, with 10,000 calls and 50,000 contacts (the contacts
// load after the first frame: it should not see them), and with 10,000 / 5,000 and the
// remote switch open,
// so the launch ad's cover is the first frame. Beside it the floor: a bare Qt program
// showing one line of Chinese text in the app's font (and, for reference, an empty
// window), started the same way. Every program reports its first frame on standard
// output; "in_program_ms" is what it counts from its own main(), the rest of the wall time
// is the system starting the process and loading it. Every start after the first finds
// the caches of the one before, as a user's everyday start does. Offscreen unless
// QT_QPA_PLATFORM says otherwise. The installations are filled by this program run
// again as `StartupBench --fill HOME CALLS CONTACTS`, one process each. `--app=PATH` times
// another build of nivora (to compare builds side by side).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "config/ServiceEndpoints.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/StartupSettings.h"
#include "services/ReferenceServicesFixture.h"
#include "support/SampleContacts.h"
#include "support/StoredCalls.h"

namespace {

const QString kOwner = QStringLiteral("13912345678");
// A call every ten minutes: 10,000 calls reach back about ten weeks.
constexpr int kSecondsApart = 600;
constexpr int kTimeoutMs = 60000;
const QString kFillOption = QStringLiteral("--fill");
// The one line the floor shows: the records tab's title.
const QString kFloorText = QStringLiteral("来电提醒");

QString appPath = QStringLiteral(NIVORA_APP_PATH);
QString everydayHome;      // 10,000 calls, 5,000 contacts
QString heavyHome;         // 100,000 calls, 50,000 contacts
QString manyContactsHome;  // 10,000 calls, 50,000 contacts: the first frame should not see them
services::ReferenceServicesFixture* referenceServices = nullptr;

// The installation a registered user has after a while: the calls, the contacts (the
// first 500 are the calls' callers, so the list shows names), access to them granted.
// Runs in a process of its own, whose installation home is the environment's.
void fillInstallation(int calls, int contacts) {
  platform::UserDefaults::standardUserDefaults().setObject(kOwner, QStringLiteral("loginphonenumber"));
  bench::fillStore(kOwner, calls, kSecondsApart);
  bench::writeContacts(contacts, [](int i) { return bench::caller(i).insert(3, u'-'); });
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Authorized);
}

// A new installation home filled by this program in a process of its own; stops the
// benchmark program when that fails.
QString filledInstallation(QTemporaryDir& home, int calls, int contacts) {
  QProcess filler;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("NIVORA_HOME"), home.path());
  filler.setProcessEnvironment(environment);
  filler.setProcessChannelMode(QProcess::ForwardedChannels);
  filler.start(QCoreApplication::applicationFilePath(),
               {kFillOption, home.path(), QString::number(calls), QString::number(contacts)});
  if (!filler.waitForFinished(10 * kTimeoutMs) || filler.exitStatus() != QProcess::NormalExit || filler.exitCode() != 0)
    qFatal("cannot fill the installation %s", qPrintable(home.path()));
  return home.path();
}

QStringList nivoraArguments(const QString& home) {
  return {QStringLiteral("--home"), home, QStringLiteral("--exit-after-first-frame")};
}

void openSwitch(bool open) {
  referenceServices->services().state().change(
      [open](services::ServiceData& data) { data.switchByVersion[ServiceEndpoints::shortVersion()] = open; });
}

// Starts the program and waits for its report; the milliseconds it counted itself, or
// nothing (with the benchmark marked as failed) when it did not report.
std::optional<qint64> startToFirstFrame(benchmark::State& state, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Talks to the reference services of this process.
  process.setProcessEnvironment(platform::programEnvironment());
  process.start(program, arguments);
  QByteArray output;
  while (!output.contains('\n') && process.waitForReadyRead(kTimeoutMs)) output += process.readAllStandardOutput();
  state.PauseTiming();
  const QRegularExpressionMatch report =
      QRegularExpression(QStringLiteral("^first frame after (\\d+) ms\\n")).match(QString::fromUtf8(output));
  if (!process.waitForFinished(kTimeoutMs)) {
    process.kill();
    process.waitForFinished();
  }
  state.ResumeTiming();
  if (!report.hasMatch()) {
    state.SkipWithError(qPrintable(program + QStringLiteral(" reported no first frame")));
    return std::nullopt;
  }
  return report.captured(1).toLongLong();
}

void runStarts(benchmark::State& state, const QString& program, const QStringList& arguments) {
  qint64 inProgram = 0;
  for (auto _ : state) {
    const std::optional<qint64> counted = startToFirstFrame(state, program, arguments);
    if (!counted) break;
    inProgram += *counted;
  }
  state.counters["in_program_ms"] =
      benchmark::Counter(static_cast<double>(inProgram), benchmark::Counter::kAvgIterations);
}

void BM_NivoraStartToRecordsTabFirstFrame(benchmark::State& state) {
  runStarts(state, appPath, nivoraArguments(everydayHome));
}
BENCHMARK(BM_NivoraStartToRecordsTabFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_NivoraStartWith100kCallsAnd50kContacts(benchmark::State& state) {
  runStarts(state, appPath, nivoraArguments(heavyHome));
}
BENCHMARK(BM_NivoraStartWith100kCallsAnd50kContacts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_NivoraStartWith10kCallsAnd50kContacts(benchmark::State& state) {
  runStarts(state, appPath, nivoraArguments(manyContactsHome));
}
BENCHMARK(BM_NivoraStartWith10kCallsAnd50kContacts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The first frame is the launch ad's cover over the records tab.
void BM_NivoraStartWithLaunchAdCover(benchmark::State& state) {
  openSwitch(true);
  runStarts(state, appPath, nivoraArguments(everydayHome));
  openSwitch(false);
}
BENCHMARK(BM_NivoraStartWithLaunchAdCover)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The floor the app's start is held against.
void BM_BareQtWindowWithChineseLineStartToFirstFrame(benchmark::State& state) {
  runStarts(state, QStringLiteral(NIVORA_BARE_WINDOW_PATH), {QStringLiteral("--text"), kFloorText});
}
BENCHMARK(BM_BareQtWindowWithChineseLineStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

void BM_BareQtWindowStartToFirstFrame(benchmark::State& state) {
  runStarts(state, QStringLiteral(NIVORA_BARE_WINDOW_PATH), {});
}
BENCHMARK(BM_BareQtWindowStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && QString::fromLocal8Bit(argv[1]) == kFillOption) {
    QCoreApplication application(argc, argv);
    fillInstallation(QString::fromLocal8Bit(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]).toInt());
    return 0;
  }
  const QByteArray appOption = "--app=";
  if (argc > 1 && QByteArray(argv[argc - 1]).startsWith(appOption))
    appPath = QString::fromLocal8Bit(argv[--argc] + appOption.size());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication application(argc, argv);
  QTemporaryDir everyday;
  QTemporaryDir heavy;
  everydayHome = filledInstallation(everyday, 10000, 5000);
  QTemporaryDir manyContacts;
  heavyHome = filledInstallation(heavy, 100000, 50000);
  manyContactsHome = filledInstallation(manyContacts, 10000, 50000);
  services::ReferenceServicesFixture fixture;
  referenceServices = &fixture;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
